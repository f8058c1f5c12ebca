// The page as the tests see it: a server for the built page and its test variants in
// every worker, and a `viewer` for each test that opens the page in a fresh browser page,
// keeps its console lines, and fails the test on any uncaught exception.
import {expect, test as baseTest} from '@playwright/test';
import {framesLater, pageDir, referenceClock, serve, variantsDir} from '../browser.js';

const VERSION_PREFIX = 'OpenGL ES 3.0 (WebGL 2.0';

class Viewer {
  constructor(page, origin, picturePinned) {
    this.page = page;
    this.origin = origin;
    this.picturePinned = picturePinned;
    this.consoleLines = []; // the texts of console.log, in order
    this.errors = [];
    this.requests = []; // what the page asked the server for, and the answers
    page.on('requestfinished', async (request) => {
      // A page closed at the test's end may not answer any more.
      const response = await request.response().catch(() => null);
      this.requests.push(`${response ? response.status() : '-'} ${request.url()}`);
    });
    page.on('requestfailed', (request) =>
      this.requests.push(`failed (${request.failure().errorText}) ${request.url()}`),
    );
    page.on('console', (message) => {
      if (message.type() === 'log') this.consoleLines.push(message.text());
    });
    page.on('pageerror', (error) => this.errors.push(error.message));
  }

  // Opens the page at `where` (a path on the server, e.g. '/?clock=1.2', or a whole URL)
  // and waits for a few frames drawn. Under Playwright the page counts as activated by the
  // user from its start, so the viewer is given the mouse as soon as it asks for it: it is
  // let go, as for a visitor who has not clicked yet.
  async open(where, {frames = true} = {}) {
    await this.page.goto(where.includes('://') ? where : this.origin + where);
    if (!frames) return;
    try {
      await this.page.waitForFunction(
        () => typeof viewerPage !== 'undefined' && viewerPage.frames > 2,
        null,
        {timeout: 30000},
      );
    } catch (e) {
      // Once seen on a fresh root: a page at "Loading the viewer…" that never asked for the
      // program. What it did ask for, and what it says, tell where it stopped.
      const status = await this.page
        .locator('#status')
        .textContent()
        .catch(() => '?');
      throw new Error(
        `no frames in 30 s; the page says "${status}"; its requests:\n` +
          this.requests.join('\n') +
          `\nits errors: ${this.errors.join('; ')}`,
      );
    }
    await this.pinPicture();
    await this.page.evaluate(() => document.exitPointerLock());
    await this.page.waitForFunction(() => document.pointerLockElement === null);
  }

  // Frames are compared with the references pixel for pixel: the picture is shown at its
  // drawing buffer's 800 x 600, unless a test looks at the layout itself.
  async pinPicture() {
    if (this.picturePinned)
      await this.page.evaluate(() =>
        document.getElementById('desk').style.setProperty('--picture-share', '800px'),
      );
  }

  // The pinned clock of the reference images.
  async openPinned(folder = '/') {
    await this.open(`${folder}?clock=${referenceClock}`);
  }

  // The canvas against tests/references/NAME.png, within the configuration's tolerance.
  // Given in an array the name is taken as it is; as a string its underscores would become
  // dashes.
  async expectFrame(name) {
    await this.pinPicture();
    await expect(this.canvas()).toHaveScreenshot([name + '.png']);
  }

  status() {
    return this.page.getByRole('status', {name: 'Viewer'});
  }

  canvas() {
    return this.page.getByRole('application', {name: /^The viewer/});
  }

  // The console panel's lines.
  async panelLines() {
    const text = await this.page.getByRole('log', {name: 'Console'}).textContent();
    return text.split('\n').slice(0, -1);
  }

  // The readout's rows, by name ('rendering type', 'mesh', ...).
  readoutRow(name) {
    return this.page
      .getByLabel('State')
      .getByRole('term')
      .filter({hasText: name})
      .locator('xpath=following-sibling::dd[1]');
  }

  async readout() {
    return this.page.getByLabel('State').getByRole('definition').allTextContents();
  }

  // Taps each key of `keys` (Playwright key names, e.g. 's', 'ArrowDown') in turn.
  async press(keys) {
    for (const key of keys) await this.page.keyboard.press(key);
  }

  // Returns after the page has shown `count` more animation frames.
  async framesLater(count = 3) {
    await framesLater(this.page, count);
  }

  // Escape as a keyboard sends it. Playwright's key events carry no native key code, and
  // the browser's own use of Escape, letting go of the mouse, looks at that code.
  async pressEscape() {
    if (!this.session) this.session = await this.page.context().newCDPSession(this.page);
    const key = {
      key: 'Escape',
      code: 'Escape',
      windowsVirtualKeyCode: 27,
      nativeVirtualKeyCode: 27,
    };
    await this.session.send('Input.dispatchKeyEvent', {type: 'rawKeyDown', ...key});
    await this.session.send('Input.dispatchKeyEvent', {type: 'keyUp', ...key});
  }

  async frameCount() {
    return this.page.evaluate(() => viewerPage.frames);
  }

  async canvasCentre() {
    const box = await this.canvas().boundingBox();
    return {x: box.x + box.width / 2, y: box.y + box.height / 2};
  }

  // One wheel event at (x, y) with the named modifier keys held as key presses, as a
  // person's fingers do. The wheel reaches the page on a path of its own, behind the keys:
  // they are let go only once the page has drawn after it.
  async wheel(x, y, deltaY, held = []) {
    await this.page.mouse.move(x, y);
    for (const key of held) await this.page.keyboard.down(key);
    await this.page.mouse.wheel(0, deltaY);
    await this.framesLater(2);
    for (const key of held.slice().reverse()) await this.page.keyboard.up(key);
  }

  // Two screenshots (PNG buffers) held against each other over the canvas's columns from..to
  // - 1 and its rows from `below` down, decoded by the page itself: the share of pixels that
  // differ by more than `slack` levels in any channel, and the mean absolute error (channels
  // as 0 to 1).
  async compareShots(before, after, {slack = 0, from = 0, to = null, below = 0} = {}) {
    return this.page.evaluate(
      async ([a, b, slack, from, to, below]) => {
        const pixels = async (base64) => {
          const image = new Image();
          image.src = 'data:image/png;base64,' + base64;
          await image.decode();
          const context = new OffscreenCanvas(image.width, image.height).getContext('2d');
          context.drawImage(image, 0, 0);
          return context.getImageData(0, 0, image.width, image.height);
        };
        const [first, second] = [await pixels(a), await pixels(b)];
        const end = to === null ? first.width : to;
        let changed = 0;
        let sum = 0;
        for (let y = below; y < first.height; y++)
          for (let x = from; x < end; x++) {
            const i = (y * first.width + x) * 4;
            let most = 0;
            for (let c = 0; c < 3; c++) {
              const d = Math.abs(first.data[i + c] - second.data[i + c]);
              most = Math.max(most, d);
              sum += d / 255;
            }
            changed += most > slack;
          }
        const count = (end - from) * (first.height - below);
        return {changedShare: changed / count, meanError: sum / (count * 3)};
      },
      [before.toString('base64'), after.toString('base64'), slack, from, to, below],
    );
  }

  async changedShare(before, after, slack) {
    return (await this.compareShots(before, after, {slack})).changedShare;
  }

  async meanError(before, after, from, to, below = 0) {
    return (await this.compareShots(before, after, {from, to, below})).meanError;
  }
}

const test = baseTest.extend({
  // One server a worker, on a port of its own: other runs may serve at the same time.
  origin: [
    async ({}, use) => {
      const server = await serve({'/': pageDir, '/variants/': variantsDir});
      await use(server.origin);
      await server.close();
    },
    {scope: 'worker'},
  ],

  // Whether the picture is shown at 800 x 600 whatever the layout's share of the width.
  picturePinned: [true, {option: true}],

  viewer: async ({page, origin, picturePinned}, use) => {
    const viewer = new Viewer(page, origin, picturePinned);
    await use(viewer);
    expect(viewer.errors, 'uncaught exceptions in the page').toEqual([]);
  },
});

export {test, expect, VERSION_PREFIX, pageDir};
