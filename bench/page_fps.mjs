// The page's frames a second in every rendering type on the cube and the sphere, in Debian's
// Chromium with software WebGL 2 (the browser tests' launch options, web/browser.js), from a
// local server. Each state is a fresh load of the built page with its type and mesh in the
// address, drawn for a while before its frames are counted. Beside the frames a second, the
// CPU time that the browser's processes spend a frame (SwiftShader draws in the GPU process
// on the CPU): the cost of a frame, which a loaded machine changes much less than the rate.
// Nothing is asserted.
//
// Usage: node bench/page_fps.mjs PAGE_DIR [FRAGMENT_SHADER...]   (tools/bench.sh --page)
// Each FRAGMENT_SHADER is a column beside the lesson's: its text replaces the lesson's in the
// page's fragment editor, and the state is counted once the page has rebuilt the pair with
// it. The columns of a state are counted one after the other, their order turning from one
// state to the next, so that a neighbour's load falls on all of them alike.
// QUORVALIGHT_BENCH_TYPES (for example "1 7 12") and QUORVALIGHT_BENCH_MESHES ("cube")
// narrow the states; QUORVALIGHT_BENCH_WARM_S and QUORVALIGHT_BENCH_COUNT_S set the seconds.
import fs from 'fs';
import {createRequire} from 'module';
import {launchOptions, serve} from '../web/browser.js';

// Playwright is the page's, installed in web/node_modules.
const require = createRequire(new URL('../web/package.json', import.meta.url));
const {chromium} = require('@playwright/test');

const [pageDir, ...fragmentPaths] = process.argv.slice(2);
if (!pageDir) {
  console.error('Usage: node bench/page_fps.mjs PAGE_DIR [FRAGMENT_SHADER...]');
  process.exit(2);
}
const words = (name, fallback) => (process.env[name] || fallback).split(/\s+/).filter(Boolean);
const types = words('QUORVALIGHT_BENCH_TYPES', '1 2 3 4 5 6 7 8 9 10 11 12').map(Number);
const meshes = words('QUORVALIGHT_BENCH_MESHES', 'cube sphere');
const warmSeconds = Number(process.env.QUORVALIGHT_BENCH_WARM_S || 2);
const countSeconds = Number(process.env.QUORVALIGHT_BENCH_COUNT_S || 4);

// Every process under this one (the browser's), from /proc.
function browserProcesses() {
  const parents = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
      parents.set(Number(name), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch (e) {
      // ended meanwhile
    }
  }
  const ours = new Set([process.pid]);
  for (let grown = true; grown;) {
    grown = false;
    for (const [pid, parent] of parents) {
      if (ours.has(parent) && !ours.has(pid)) {
        ours.add(pid);
        grown = true;
      }
    }
  }
  ours.delete(process.pid);
  return [...ours];
}

// User and system CPU time of the browser's processes, in ms.
function browserCpuMs() {
  const tick = 1000 / 100; // USER_HZ
  let total = 0;
  for (const pid of browserProcesses()) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      total += (Number(fields[11]) + Number(fields[12])) * tick;
    } catch (e) {
      // ended meanwhile
    }
  }
  return total;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function openState(page, origin, type, mesh) {
  await page.goto(`${origin}/?type=${type}&mesh=${mesh}`);
  await page.waitForFunction(
    () => typeof viewerPage !== 'undefined' && viewerPage.frames > 0,
    null,
    {polling: 20},
  );
}

// The candidate's text in the fragment editor, to the page's line about it: the pair
// rebuilt, or dropped (its trial frame too slow on a loaded machine, for one).
const rebuiltLine = 'Shader pair rebuilt';
async function pasteFragment(page, text) {
  await page.waitForFunction(() => viewerPage.editors !== null);
  const answer = page.waitForEvent('console', {
    predicate: (message) => message.text().startsWith('Shader pair '),
    timeout: 180000,
  });
  await page.evaluate((edited) => {
    const view = viewerPage.editors.fragment;
    view.dispatch({changes: {from: 0, to: view.state.doc.length, insert: edited}});
  }, text);
  return (await answer).text();
}

// Frames a second, and the browser's CPU ms a frame.
async function countFrames(page) {
  const count = async () => [
    ...(await page.evaluate(() => [viewerPage.frames, performance.now()])),
    browserCpuMs(),
  ];
  const start = await count();
  await sleep(countSeconds * 1000);
  const end = await count();
  const frames = end[0] - start[0];
  return {fps: (frames * 1000) / (end[1] - start[1]), cpuMs: (end[2] - start[2]) / frames};
}

// One state with the lesson (fragment null) or an edit, to its counts; null when the page
// dropped the edit.
async function countState(page, origin, type, mesh, fragment) {
  await openState(page, origin, type, mesh);
  if (fragment !== null) {
    const line = await pasteFragment(page, fragment);
    if (line !== rebuiltLine) {
      console.log(`${type} ${mesh}: ${line}`);
      return null;
    }
  }
  const state = await page.evaluate(() => viewerPage.state);
  if (!state.startsWith(`${type},`)) throw new Error(`the page shows ${state}`);
  await sleep(warmSeconds * 1000);
  return countFrames(page);
}

async function main() {
  const columns = [{name: 'lesson', fragment: null}].concat(
    fragmentPaths.map((name) => ({name, fragment: fs.readFileSync(name, 'utf8')})),
  );
  const server = await serve({'/': pageDir});
  const browser = await chromium.launch(launchOptions());
  try {
    const page = await browser.newPage({viewport: {width: 1280, height: 800}});
    columns.forEach((column, i) => console.log(`column ${i + 1}: ${column.name}`));
    console.log("frames a second, then the browser's CPU ms a frame, column by column");
    const heads = columns.map((c, i) => `${i + 1}`.padStart(6)).join('');
    console.log(`mesh   type  ${heads}  ${heads}`);
    let turn = 0;
    for (const mesh of meshes) {
      for (const type of types) {
        const counts = [];
        for (let k = 0; k < columns.length; k++) {
          const i = (k + turn) % columns.length;
          counts[i] = await countState(page, server.origin, type, mesh, columns[i].fragment);
        }
        turn++;
        const cell = (c, f) => (c === null ? '-' : f(c)).padStart(6);
        const fps = counts.map((c) => cell(c, (x) => x.fps.toFixed(1))).join('');
        const cpu = counts.map((c) => cell(c, (x) => x.cpuMs.toFixed(0))).join('');
        console.log(`${mesh.padEnd(6)} ${String(type).padStart(4)}  ${fps}  ${cpu}`);
      }
    }
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
