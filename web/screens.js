// Screenshots of the page at each size of window a learner has (tests/screens.js), with the
// browser's own scroll bars: the cube at type 7, its block brought into the editor's view.
// Chromium through Playwright; Firefox ESR by its own headless screenshot, which Playwright
// cannot drive. Usage: node screens.js PAGE_DIR OUT_DIR
import {spawn} from 'child_process';
import fs from 'fs';
import os from 'os';
import path from 'path';
import {chromium} from '@playwright/test';
import {framesLater, launchOptions, referenceClock, repoDir, serve} from './browser.js';
import {screens} from './tests/screens.js';

const [pageDir, outDir] = process.argv.slice(2).map((dir) => path.resolve(dir));
const query = `/?type=7&mesh=cube&clock=${referenceClock}`;
const server = await serve({'/': pageDir});
fs.mkdirSync(outDir, {recursive: true});

const options = launchOptions();
options.args = options.args.filter((flag) => flag !== '--hide-scrollbars');
options.ignoreDefaultArgs = ['--hide-scrollbars'];
const browser = await chromium.launch({...options, headless: true});
for (const size of screens) {
  const phone = size.width < 600;
  const page = await browser.newPage({viewport: size, isMobile: phone, hasTouch: phone});
  await page.goto(server.origin + query);
  await page.waitForFunction(() => typeof viewerPage !== 'undefined' && viewerPage.frames > 2);
  // On a phone the editor lies under the picture, which stays at the top.
  if (phone) await page.locator('#fragment-editor').scrollIntoViewIfNeeded();
  await page.waitForSelector('#fragment-editor .cm-typeBlock');
  await framesLater(page, 10);
  const file = path.join(outDir, `chromium-${size.width}x${size.height}.png`);
  await page.screenshot({path: file});
  console.log(file);
  await page.close();
}

// The lesson answering back, at a desk's size and a phone's: an exercise checked with its map
// of differences over the picture, and a pixel's breakdown.
const exercise = JSON.parse(
  fs.readFileSync(path.join(repoDir, 'assets', 'exercises', '02-diffuse-only.json'), 'utf8'),
);
for (const size of [screens[1], screens[screens.length - 1]]) {
  const phone = size.width < 600;
  const page = await browser.newPage({viewport: size, isMobile: phone, hasTouch: phone});
  await page.goto(server.origin + `/?clock=${referenceClock}`);
  await page.waitForFunction(() => typeof viewerPage !== 'undefined' && viewerPage.frames > 2);
  await page.evaluate(() => document.exitPointerLock());
  await page.locator('#exercises summary').click();
  await page.getByLabel('Exercise', {exact: true}).selectOption({label: exercise.title});
  await page.getByRole('button', {name: 'Check', exact: true}).click();
  await page
    .getByRole('status', {name: 'Check'})
    .getByText(/^Check not passed/)
    .waitFor();
  await page.getByRole('button', {name: 'Map of differences'}).click();
  await page.locator('#exercises').scrollIntoViewIfNeeded();
  await framesLater(page, 5);
  const checked = path.join(outDir, `chromium-exercise-${size.width}x${size.height}.png`);
  await page.screenshot({path: checked});
  console.log(checked);

  // The cube at type 7, its pixel in the middle of the picture asked why.
  await page.goto(server.origin + query);
  await page.waitForFunction(() => typeof viewerPage !== 'undefined' && viewerPage.frames > 2);
  await page.evaluate(() => document.exitPointerLock());
  await page.locator('#inspect-pixel').click();
  const box = await page.locator('#canvas').boundingBox();
  await page.locator('#canvas').click({position: {x: box.width * 0.5, y: box.height * 0.5}});
  await page
    .locator('#inspect')
    .getByRole('status')
    .getByText(/^Pixel \(/)
    .waitFor();
  await framesLater(page, 5);
  const inspected = path.join(outDir, `chromium-inspect-${size.width}x${size.height}.png`);
  await page.screenshot({path: inspected});
  console.log(inspected);
  await page.close();
}
await browser.close();

// Firefox takes its one screenshot at the page's load event, before the viewer has drawn:
// it shows the layout, not the picture. Its content sandbox cannot start as root here.
const firefoxEnvironment = {...process.env, MOZ_DISABLE_CONTENT_SANDBOX: '1'};
for (const size of screens) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvalight-firefox-'));
  const file = path.join(outDir, `firefox-${size.width}x${size.height}.png`);
  // Not spawnSync: the server that answers it runs in this process.
  const status = await new Promise((resolve) => {
    const run = spawn(
      'firefox-esr',
      [
        '--headless',
        '--no-remote',
        '--profile',
        profile,
        '--window-size',
        `${size.width},${size.height}`,
        '--screenshot',
        file,
        server.origin + query,
      ],
      {stdio: 'inherit', timeout: 60000, env: firefoxEnvironment},
    );
    run.on('close', resolve);
  });
  fs.rmSync(profile, {recursive: true, force: true});
  console.log(status === 0 ? file : `${file}: firefox-esr gave ${status}`);
}
await server.close();
