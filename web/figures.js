// The browser figures of bench/README.md, measured in Debian's Chromium with software
// WebGL 2 from a local server, and the README's screenshot of the page.
//
// Usage: node figures.js PAGE_DIR SCREENSHOT.png   (tools/web.sh --figures)
// Prints the figures; nothing is asserted.
import fs from 'fs';
import path from 'path';
import zlib from 'zlib';
import {chromium} from '@playwright/test';
import {framesLater, launchOptions, referenceClock, serve} from './browser.js';

const [pageDir, shotPath] = process.argv.slice(2);
const RUNS = 5;
const FPS_SECONDS = 5;

const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function downloadSize() {
  let raw = 0;
  let packed = 0;
  for (const name of fs.readdirSync(pageDir).sort()) {
    const data = fs.readFileSync(path.join(pageDir, name));
    const size = zlib.gzipSync(data, {level: 9}).length;
    console.log(
      `  ${name.padEnd(18)} ${data.length.toLocaleString('en').padStart(9)} B raw ` +
        `${size.toLocaleString('en').padStart(9)} B gzipped`,
    );
    raw += data.length;
    packed += size;
  }
  const mb = (bytes) => (bytes / 1e6).toFixed(2);
  console.log(`download: ${mb(raw)} MB raw, ${mb(packed)} MB gzipped`);
}

// When the page first called console.log (the GL version line): the program has its
// context there.
function noteFirstLine() {
  const log = console.log;
  console.log = function (...args) {
    if (window.firstLineAt === undefined) window.firstLineAt = performance.now();
    return log.apply(this, args);
  };
}

async function newPage(browser, viewport) {
  const page = await browser.newPage({viewport, deviceScaleFactor: 1});
  await page.addInitScript(noteFirstLine);
  return page;
}

async function openPage(page, url) {
  await page.goto(url);
  await page.waitForFunction(
    () => typeof viewerPage !== 'undefined' && viewerPage.frames > 0,
    null,
    {polling: 20},
  );
}

// Navigation start to the GL version line and to the first frame drawn, in ms: each time
// in a fresh browser (nothing cached), then reloaded in the same one (cached).
async function firstFrames(origin) {
  const runs = {'fresh browser': [], reload: []};
  for (let run = 0; run < RUNS; run++) {
    const browser = await chromium.launch(launchOptions());
    try {
      const page = await newPage(browser, {width: 1300, height: 900});
      for (const times of Object.values(runs)) {
        await openPage(page, origin + '/');
        times.push(await page.evaluate(() => [firstLineAt, viewerPage.firstFrameAt]));
      }
    } finally {
      await browser.close();
    }
  }
  for (const [label, times] of Object.entries(runs)) {
    console.log(
      `${label}: version line median ${median(times.map((t) => t[0])).toFixed(0)} ms, ` +
        `first frame median ${median(times.map((t) => t[1])).toFixed(0)} ms ` +
        `(of ${RUNS}: ${times.map((t) => t[1].toFixed(0)).join(', ')})`,
    );
  }
}

async function framesASecond(page, label) {
  const count = () => page.evaluate(() => [viewerPage.frames, performance.now()]);
  const start = await count();
  await sleep(FPS_SECONDS * 1000);
  const end = await count();
  console.log(
    `frames a second, ${label}: ` +
      `${(((end[0] - start[0]) * 1000) / (end[1] - start[1])).toFixed(1)}`,
  );
}

// The lesson's last line, where a pasted constant reaches the colour.
const lessonOutput = 'FragColor = vec4(color, 1.0);';
// Frames after the rebuild that the longest frame is looked for in: software WebGL draws
// the new program for the first time in its own process, and the page sees that frame late.
const framesAfterRebuild = 10;

// An edit pasted into the fragment editor, to the program rebuilt (its console line) and
// to the first frame drawn with it; and the longest frame while that happens against the
// median frame. Each edit is new code to the driver, so no cache hides the first draw: a
// constant that goes unused is dropped by the compiler, and the program is then one the
// driver has drawn before.
async function pasteToChangedCanvas(page) {
  await page.waitForFunction(() => viewerPage.editors !== null);
  const lesson = await page.evaluate(() => viewerPage.lesson.fragment);
  if (!lesson.includes(lessonOutput)) throw new Error(`the lesson has no "${lessonOutput}"`);
  const parallel = await page.evaluate(() =>
    document
      .getElementById('canvas')
      .getContext('webgl2')
      .getSupportedExtensions()
      .includes('KHR_parallel_shader_compile'),
  );
  console.log(`KHR_parallel_shader_compile: ${parallel ? 'offered' : 'not offered'}`);
  const rows = [];
  for (let run = 0; run < RUNS; run++) {
    const text = lesson
      .replace(
        'void main()',
        `const float pasted${run} = ${run}.${Date.now() % 1000};\nvoid main()`,
      )
      .replace(lessonOutput, `FragColor = vec4(color + pasted${run} * 1e-6, 1.0);`);
    rows.push(
      await page.evaluate(
        ([edited, framesAfterRebuild]) =>
          new Promise((resolve) => {
            const frames = [];
            let rebuiltAt = null;
            let drawnAt = null;
            let framesAfter = 0;
            const log = console.log;
            console.log = function (...args) {
              if (args[0] === 'Shader pair rebuilt') rebuiltAt = performance.now();
              return log.apply(this, args);
            };
            const pastedAt = performance.now();
            const frame = (time) => {
              frames.push(time);
              if (rebuiltAt !== null && ++framesAfter === 2) drawnAt = performance.now();
              if (framesAfter === framesAfterRebuild) {
                console.log = log;
                const gaps = frames
                  .slice(1)
                  .map((t, i) => t - frames[i])
                  .sort((a, b) => a - b);
                resolve([rebuiltAt - pastedAt, drawnAt - pastedAt, gaps[gaps.length - 1]]);
                return;
              }
              requestAnimationFrame(frame);
            };
            requestAnimationFrame(frame);
            const view = viewerPage.editors.fragment;
            view.dispatch({changes: {from: 0, to: view.state.doc.length, insert: edited}});
          }),
        [text, framesAfterRebuild],
      ),
    );
    await sleep(500);
  }
  const steady = await page.evaluate(
    () =>
      new Promise((resolve) => {
        const times = [];
        const frame = (t) => {
          times.push(t);
          if (times.length < 61) return requestAnimationFrame(frame);
          const gaps = times
            .slice(1)
            .map((x, i) => x - times[i])
            .sort((a, b) => a - b);
          resolve(gaps[30]);
        };
        requestAnimationFrame(frame);
      }),
  );
  const m = (i) => median(rows.map((r) => r[i])).toFixed(0);
  console.log(
    `paste to rebuilt: median ${m(0)} ms; to changed canvas: median ${m(1)} ms ` +
      `(of ${RUNS}, with the editor's 300 ms pause); longest frame from the paste to ` +
      `${framesAfterRebuild} frames after the rebuild: ` +
      `median ${m(2)} ms, against a median frame of ${steady.toFixed(0)} ms`,
  );
}

async function pressKeys(page, keys) {
  for (const key of keys) await page.keyboard.press(key);
}

async function main() {
  const server = await serve({'/': pageDir});
  try {
    downloadSize();
    await firstFrames(server.origin);
    const browser = await chromium.launch(launchOptions());
    try {
      const page = await newPage(browser, {width: 1280, height: 1000});
      await openPage(page, server.origin + '/');
      await framesASecond(page, 'start state');
      await pasteToChangedCanvas(page);
      await pressKeys(page, ['s', ...Array(11).fill('r')]);
      await framesASecond(page, 'cube, rendering type 12');

      // The screenshot: the cube at type 10 at the reference images' clock.
      await openPage(page, `${server.origin}/?clock=${referenceClock}`);
      await pressKeys(page, ['s', ...Array(9).fill('r')]);
      await page.waitForFunction(() => viewerPage.state.startsWith('10,1'));
      await framesLater(page);
      await page.screenshot({path: shotPath});
      console.log(`screenshot: ${shotPath}`);
    } finally {
      await browser.close();
    }
  } finally {
    await server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
