// The browser tests (web/tests/*.spec.js) on Debian's Chromium; tools/web.sh --test runs
// them after building the page and its test variants.
import os from 'os';
import path from 'path';
import {defineConfig} from '@playwright/test';
import {repoDir, launchOptions, firefoxPath, firefoxAvailable} from './browser.js';

const resultsDir =
  process.env.QUORVALIGHT_WEB_RESULTS_DIR || path.join(repoDir, 'build', 'web', 'test-results');

export default defineConfig({
  testDir: 'tests',
  // Frames are compared with the desktop's reference images themselves, which only
  // tools/update-references.sh writes: a run never writes them, not even a missing one.
  snapshotPathTemplate: path.join(repoDir, 'tests', 'references', '{arg}{ext}'),
  updateSnapshots: 'none',
  // A failing frame's actual and difference images, and each failure's trace of calls.
  outputDir: resultsDir,
  reporter: [['list', {printSteps: false}]],
  // Each worker's browser draws on the CPU.
  workers: Number(process.env.QUORVALIGHT_WEB_WORKERS) || Math.min(4, os.availableParallelism()),
  fullyParallel: true,
  forbidOnly: true,
  // No second tries: a retry hides exactly the faults a test is for. A page that never
  // draws says what it asked the server for and what it said (tests/viewer.js).
  retries: 0,
  timeout: 60000,
  expect: {
    timeout: 10000,
    toHaveScreenshot: {
      // SwiftShader and llvmpipe rasterise differently. A pixel counts as off when its
      // colour distance passes 0.03 (eight levels of grey; pixelmatch leaves out the
      // pixels it takes for anti-aliasing); at most 0.5 % may be. Measured over the frames
      // here: at most 0.09 % are (the wireframe's lines). A neighbouring state is off by far
      // more: type 7 against 8 by 15 %, 10 against 9 by 8 %. Playwright's default
      // threshold, 0.2, would let type 7 pass for 8.
      threshold: 0.03,
      maxDiffPixelRatio: 0.005,
    },
  },
  use: {
    viewport: {width: 1300, height: 900},
    deviceScaleFactor: 1,
    trace: 'retain-on-failure',
  },
  projects: [
    {
      name: 'chromium',
      use: {browserName: 'chromium', headless: true, launchOptions: launchOptions()},
    },
    // The tests tagged @firefox run in Firefox ESR as well: what a stranger's link may do to
    // the page. Firefox draws WebGL only on a display.
    ...(firefoxAvailable() && process.env.DISPLAY
      ? [
          {
            name: 'firefox',
            grep: /@firefox/,
            // One window at a time: the display is shared, and a window that opens under its
            // pointer gives another's canvas real mouse moves, which turn its camera.
            workers: 1,
            use: {
              browserName: 'firefox',
              channel: 'moz-firefox',
              headless: false,
              launchOptions: {executablePath: firefoxPath()},
            },
          },
        ]
      : []),
  ],
});
