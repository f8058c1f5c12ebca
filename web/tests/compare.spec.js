// The wipe and the clip as a visitor uses them: each side of a wiped frame against its
// type's own frame, the handle dragged by mouse, finger and keys with the address keeping
// the types and the line's place, and Record's clip holding frames of the canvas.
import {test, expect} from './viewer.js';
import {referenceClock} from '../browser.js';
import {screens} from './screens.js';

// The colour of one pixel of a screenshot, as [r, g, b].
async function pixel(page, png, x, y) {
  return page.evaluate(
    async ([base64, x, y]) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + base64;
      await image.decode();
      const context = new OffscreenCanvas(image.width, image.height).getContext('2d');
      context.drawImage(image, 0, 0);
      return Array.from(context.getImageData(x, y, 1, 1).data.slice(0, 3));
    },
    [png.toString('base64'), x, y],
  );
}

function addressParameters(page) {
  return page.evaluate(() => Object.fromEntries(new URLSearchParams(location.search)));
}

test("each side of the wipe is its type's own frame; F2 on the canvas toggles it too", async ({
  viewer,
  page,
}) => {
  const shot = async (query) => {
    await viewer.open(`/?clock=${referenceClock}&mesh=cube${query}`);
    await viewer.framesLater();
    return viewer.canvas().screenshot();
  };
  const type7 = await shot('&type=7');
  const type8 = await shot('&type=8');
  const type12 = await shot('&type=12');

  await viewer.open(`/?clock=${referenceClock}&mesh=cube`);
  const toggle = page.getByRole('button', {name: 'F2: wipe between two types'});
  await expect(toggle).toHaveAttribute('aria-pressed', 'false');
  await expect(page.getByRole('slider', {name: 'Wipe line'})).toBeHidden();
  await toggle.click();
  await expect(toggle).toHaveAttribute('aria-pressed', 'true');
  await viewer.framesLater();
  const wiped = await viewer.canvas().screenshot();
  // Under the two rows the labels may take ("TYPE 8 BLINN-PHONG" is a fifth of its side).
  const labelRows = 64;
  const left = await viewer.meanError(wiped, type7, 0, 400, labelRows);
  const right = await viewer.meanError(wiped, type8, 400, 800, labelRows);
  console.log(`wipe 7 | 8 on the page: MAE left ${left.toFixed(5)}, right ${right.toFixed(5)}`);
  expect(left).toBeLessThan(0.01);
  expect(right).toBeLessThan(0.01);
  // The line, light, at the middle.
  expect(await pixel(page, wiped, 399, 300)).toEqual([255, 255, 255]);
  expect(await addressParameters(page)).toMatchObject({wipe: 'on'});

  // Each side offers the types the program takes, 1 to 12, with the names the lesson gives.
  const names = {7: ': Phong', 8: ': Blinn-Phong'};
  const types = Array.from({length: 12}, (_, i) => 'type ' + (i + 1) + (names[i + 1] || ''));
  for (const side of ['Left of the line', 'Right of the line'])
    await expect(page.getByLabel(side).locator('option')).toHaveText(types);
  // Another type for the right side, from its list; a side not its type's would be far off.
  await page.getByLabel('Right of the line').selectOption('12');
  await viewer.framesLater();
  const toTwelve = await viewer.canvas().screenshot();
  expect(await viewer.meanError(toTwelve, type12, 400, 800, labelRows)).toBeLessThan(0.01);
  expect(await viewer.meanError(toTwelve, type8, 400, 800, labelRows)).toBeGreaterThan(0.02);
  expect(await addressParameters(page)).toMatchObject({wipe: 'on', right: '12'});

  // F2 on the canvas is the program's key: the page's toggle follows it.
  await viewer.canvas().focus();
  await page.keyboard.press('F2');
  await expect(toggle).toHaveAttribute('aria-pressed', 'false');
  await expect(page.getByRole('slider', {name: 'Wipe line'})).toBeHidden();
  expect(await addressParameters(page)).not.toHaveProperty('wipe');
});

test(
  'the handle moves the line by mouse, by finger and by keys; the address keeps both ' +
    'types and the line',
  async ({viewer, page}) => {
    await viewer.open(`/?clock=${referenceClock}&wipe=on&left=9&right=12&line=40`);
    const handle = page.getByRole('slider', {name: 'Wipe line'});
    await expect(handle).toHaveAttribute('aria-valuenow', '40');
    await expect(handle).toHaveAttribute('aria-valuemin', '5');
    await expect(handle).toHaveAttribute('aria-valuemax', '95');
    await expect(page.getByLabel('Left of the line')).toHaveValue('9');
    await expect(page.getByLabel('Right of the line')).toHaveValue('12');
    const box = await viewer.canvas().boundingBox();
    const grip = await handle.boundingBox();
    expect(grip.x + grip.width / 2).toBeCloseTo(box.x + box.width * 0.4, 0);

    // By mouse, to a quarter of the width.
    const y = box.y + box.height / 2;
    await page.mouse.move(grip.x + grip.width / 2, y);
    await page.mouse.down();
    await page.mouse.move(box.x + box.width * 0.3, y, {steps: 4});
    await page.mouse.move(box.x + box.width * 0.25, y, {steps: 4});
    await page.mouse.up();
    await expect(handle).toHaveAttribute('aria-valuenow', '25');

    // By finger: a touch's pointer events, to 70 %; past the right end it stops at 95.
    const touch = async (type, x) =>
      handle.dispatchEvent(type, {
        pointerId: 11,
        pointerType: 'touch',
        isPrimary: true,
        clientX: x,
        clientY: y,
        bubbles: true,
      });
    await touch('pointerdown', box.x + box.width * 0.25);
    await touch('pointermove', box.x + box.width * 0.5);
    await touch('pointermove', box.x + box.width * 0.7);
    await touch('pointerup', box.x + box.width * 0.7);
    await expect(handle).toHaveAttribute('aria-valuenow', '70');
    await viewer.framesLater();
    const frame = await viewer.canvas().screenshot();
    expect(await pixel(page, frame, 560, 300)).toEqual([255, 255, 255]);
    await touch('pointerdown', box.x + box.width * 0.7);
    await touch('pointermove', box.x + box.width * 1.2);
    await touch('pointerup', box.x + box.width * 1.2);
    await expect(handle).toHaveAttribute('aria-valuenow', '95');

    // By keys on the focused handle.
    await handle.focus();
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('PageDown');
    await expect(handle).toHaveAttribute('aria-valuenow', '89');
    await page.keyboard.press('Home');
    await expect(handle).toHaveAttribute('aria-valuenow', '5');
    await page.keyboard.press('ArrowRight');
    await expect(handle).toHaveAttribute('aria-valuenow', '6');

    await expect
      .poll(() => addressParameters(page))
      .toEqual({clock: String(referenceClock), wipe: 'on', left: '9', right: '12', line: '6'});
    // The address opens as it was left.
    await viewer.open(page.url());
    await expect(handle).toHaveAttribute('aria-valuenow', '6');
    await expect(page.getByLabel('Left of the line')).toHaveValue('9');
    await expect(page.getByLabel('Right of the line')).toHaveValue('12');
  },
);

test(
  'the wipe speaks for both sides: the readout, the unlit line and both blocks follow ' +
    'them, and R and the type field step the side last touched',
  {tag: '@firefox'},
  async ({viewer, page}) => {
    await viewer.openPinned();
    await page.waitForFunction(() => viewerPage.editors !== null);
    const row = viewer.readoutRow('rendering type');
    const where = page.locator('#where');
    const left = page.getByLabel('Left of the line');
    const right = page.getByLabel('Right of the line');
    await page.getByRole('button', {name: 'F2: wipe between two types'}).click();
    await expect(row).toHaveText('7 | 8: Phong | Blinn-Phong; R steps the left side');
    await expect(left.locator('option:checked')).toHaveText('type 7: Phong');
    await expect(right.locator('option:checked')).toHaveText('type 8: Blinn-Phong');
    await expect(right.locator('option[value="9"]')).toHaveText('type 9');
    await expect(where).toHaveText('');
    const blocks = page.locator('#fragment-editor .cm-typeBlock');
    await expect(blocks.filter({hasText: '// Type 7:'})).toHaveCount(1);
    await expect(blocks.filter({hasText: '// Type 8:'})).toHaveCount(1);
    await expect(
      page.getByText(/^Types 7 and 8 are worked out in lines \d+ to \d+ and/),
    ).toHaveCount(1);
    const typeText = page.locator('#type-text');
    await expect(typeText).toContainText('Type 7, Phong.');

    // R on the picture steps the left side, not the type the wipe hides.
    await viewer.canvas().focus();
    await viewer.press(['r']);
    await expect(row).toHaveText('8 | 8: Blinn-Phong | Blinn-Phong; R steps the left side');
    await expect(typeText).toContainText('Type 8, Blinn-Phong.');
    await expect
      .poll(() => addressParameters(page))
      .toEqual({clock: String(referenceClock), wipe: 'on', left: '8'});

    // A press on the picture right of the line touches that side. (Firefox scrolled the
    // page to centre the wipe's button when it was clicked.)
    await viewer.canvas().scrollIntoViewIfNeeded();
    const box = await viewer.canvas().boundingBox();
    await page.mouse.click(box.x + box.width * 0.8, box.y + box.height / 2);
    await page.evaluate(() => document.exitPointerLock());
    await expect(row).toHaveText(/; R steps the right side$/);
    await viewer.canvas().focus();
    await viewer.press(['r']);
    await expect(row).toHaveText(
      "8 | 9: Blinn-Phong | set 1's lighting maps; R steps the right side",
    );
    await expect(typeText).toContainText(/^Type 9\. /);

    // A picker touches its side, and an unlit side says so.
    await left.selectOption('2');
    await expect(row).toHaveText(
      "2 | 9: set 1's picture (the compass plate) | set 1's lighting maps; R steps the left side",
    );
    await expect(where).toHaveText(
      'Type 2, left of the line, is unlit: an edit to the lighting shows from type 4 on ' +
        '(R steps the left side).',
    );
    await expect(blocks.filter({hasText: '// Type 2:'})).toHaveCount(1);
    await viewer.canvas().focus();
    await viewer.press(['r']);
    await expect(row).toHaveText(/^3 \| 9: /);
    await expect(page.getByRole('button', {name: 'Go to type 3'})).toBeEnabled();

    // The scene's type field is the side R steps too, not the type the wipe hides.
    await page.locator('#scene-values summary', {hasText: /^Scene$/}).click();
    const field = page.getByLabel('Scene rendering type', {exact: true});
    await expect(field).toHaveValue('3');
    await field.focus();
    await viewer.press(['ArrowRight']);
    await expect(row).toHaveText(/^4 \| 9: .*; R steps the left side$/);
    await expect(left).toHaveValue('4');

    // Hidden, the wipe leaves the type it hid where it was.
    await viewer.canvas().focus();
    await viewer.press(['F2']);
    await expect(row).toHaveText(/^1: the vertex colours/);
    await expect(field).toHaveValue('1');
    await expect(typeText).toContainText(/^Type 1\. /);
    await expect(where).toHaveText(/^Type 1 is unlit: /);
    await expect(blocks.filter({hasText: '// Type 4:'})).toHaveCount(0);
  },
);

// The handle's centre, and what the page has there for a finger or a pointer.
async function handleHit(page) {
  const grip = await page.getByRole('slider', {name: 'Wipe line'}).boundingBox();
  const centre = {x: grip.x + grip.width / 2, y: grip.y + grip.height / 2};
  const hit = await page.evaluate(({x, y}) => document.elementFromPoint(x, y).id, centre);
  return {centre, hit};
}

test.describe('the handle above the picture', () => {
  test.use({picturePinned: false});

  for (const size of screens)
    test(
      `at ${size.width} x ${size.height} the handle is what lies at its centre, scrolled ` +
        "too, and Tab reaches it after the wipe's pickers",
      {tag: '@firefox'},
      async ({viewer, page}) => {
        await page.setViewportSize(size);
        await viewer.open(`/?clock=${referenceClock}&wipe=on&line=30`);
        // Scrolled a little: on a phone the picture stays at the top, elsewhere it moves up.
        for (const scrolled of [0, 100]) {
          await page.evaluate((y) => window.scrollTo(0, y), scrolled);
          await viewer.framesLater();
          const {centre, hit} = await handleHit(page);
          const box = await viewer.canvas().boundingBox();
          expect(hit, `scrolled by ${scrolled}`).toBe('wipe-handle');
          expect(centre.x).toBeCloseTo(box.x + box.width * 0.3, 0);
          expect(centre.y).toBeCloseTo(box.y + box.height / 2, 0);
        }
        await page.getByLabel('Right of the line').focus();
        await page.keyboard.press('Tab');
        await expect(page.getByRole('slider', {name: 'Wipe line'})).toBeFocused();
        await page.keyboard.press('Tab');
        await expect(page.getByRole('button', {name: 'Record', exact: true})).toBeFocused();
      },
    );
});

test.describe('on a phone', () => {
  test.use({viewport: {width: 390, height: 844}, isMobile: true, hasTouch: true});
  test.use({picturePinned: false});

  test('a finger drags the handle over the sticky picture, and the camera stays', async ({
    viewer,
    page,
  }) => {
    await viewer.open(`/?clock=${referenceClock}&mesh=cube&type=7&wipe=on`);
    // Scrolled, the picture stays at the top of the screen and the handle with it.
    await page.evaluate(() => window.scrollTo(0, 600));
    await viewer.framesLater();
    const box = await viewer.canvas().boundingBox();
    expect(box.y).toBeLessThan(20);
    const {centre, hit} = await handleHit(page);
    expect(hit).toBe('wipe-handle');

    // A real touch drag: the line follows, and the camera does not turn (left of both of the
    // line's places the frame is the same, the clock being pinned).
    const before = await viewer.canvas().screenshot();
    const session = await page.context().newCDPSession(page);
    const touch = (type, x) =>
      session.send('Input.dispatchTouchEvent', {
        type,
        touchPoints: type === 'touchEnd' ? [] : [{x, y: centre.y, id: 1}],
      });
    await touch('touchStart', centre.x);
    for (let step = 1; step <= 8; step++)
      await touch('touchMove', centre.x + (box.width * 0.25 * step) / 8);
    await touch('touchEnd');
    const handle = page.getByRole('slider', {name: 'Wipe line'});
    await expect(handle).toHaveAttribute('aria-valuenow', '75');
    await viewer.framesLater();
    const after = await viewer.canvas().screenshot();
    const leftOfBoth = Math.floor(box.width * 0.45);
    expect(await viewer.changedShare(before, after, 8)).toBeGreaterThan(0);
    expect(
      (await viewer.compareShots(before, after, {slack: 8, to: leftOfBoth})).changedShare,
    ).toBe(0);
  });
});

test("a wipe value out of range is refused on the console in the address's words", async ({
  viewer,
}) => {
  await viewer.open('/?wipe=yes&left=13&line=96');
  expect((await viewer.panelLines()).slice(1)).toEqual([
    'Address: wipe=yes ignored, wipe is off, on or pairs',
    'Address: left=13 ignored, left is 1 to 12',
    'Address: line=96 ignored, line is 5 to 95',
  ]);
});

// The program's own entry point, as the page calls it: a type of 0 or 13, or what is no number
// at all (which reaches it as 0), keeps the side's type; the pickers show what it reports.
test('the wipe keeps its sides against types out of range or not numbers', async ({
  viewer,
  page,
}) => {
  await viewer.open(`/?clock=${referenceClock}`);
  const left = page.getByLabel('Left of the line');
  const right = page.getByLabel('Right of the line');
  const setWipe = (...values) => page.evaluate((v) => window.Module._webSetWipe(...v), values);
  await setWipe(1, 0, 13, 50, -1);
  await expect(page.getByRole('button', {name: 'F2: wipe between two types'})).toHaveAttribute(
    'aria-pressed',
    'true',
  );
  await expect(left).toHaveValue('7');
  await expect(right).toHaveValue('8');
  await setWipe(1, 'seven', NaN, 'line', 1);
  await viewer.framesLater();
  await expect(left).toHaveValue('7');
  await expect(right).toHaveValue('8');
  await expect(page.getByRole('slider', {name: 'Wipe line'})).toHaveAttribute(
    'aria-valuenow',
    '50',
  );
  // The ends of the range are taken.
  await setWipe(1, 12, 1, 50, -1);
  await expect(left).toHaveValue('12');
  await expect(right).toHaveValue('1');
});

test('Record says how long it has recorded, and the clip holds frames of the canvas', async ({
  viewer,
  page,
}) => {
  await viewer.open(`/?clock=${referenceClock}&mesh=cube&type=12&wipe=on`);
  await viewer.framesLater();
  const still = await viewer.canvas().screenshot();
  const record = page.getByRole('button', {name: 'Record', exact: true});
  await record.click();
  const stop = page.getByRole('button', {name: /^Stop recording \(\d+\.\d s of 10\)$/});
  await expect(stop).toHaveAttribute('aria-pressed', 'true');
  await expect(stop).toHaveText(/^Stop recording \(1\.[5-9] s of 10\)$/, {timeout: 5000});
  await stop.click();
  await expect(page.getByRole('button', {name: 'Record', exact: true})).toHaveAttribute(
    'aria-pressed',
    'false',
  );
  const link = page.getByRole('link', {name: /^Download the clip \(WebM, \d+\.\d s\)$/});
  await expect(link).toBeVisible();

  const download = page.waitForEvent('download');
  await link.click();
  expect((await download).suggestedFilename()).toBe('quorvalight-clip.webm');

  // The clip decoded by the page: a WebM whose frames show the still canvas.
  const clip = await page.evaluate(async () => {
    const href = document.getElementById('clip').href;
    const bytes = new Uint8Array(await (await fetch(href)).arrayBuffer());
    const video = document.createElement('video');
    video.muted = true;
    video.src = href;
    await video.play();
    await new Promise((resolve) => video.requestVideoFrameCallback(() => resolve()));
    await new Promise((resolve) => video.requestVideoFrameCallback(() => resolve()));
    video.pause();
    const canvas = new OffscreenCanvas(video.videoWidth, video.videoHeight);
    canvas.getContext('2d').drawImage(video, 0, 0);
    const blob = await canvas.convertToBlob({type: 'image/png'});
    const png = new Uint8Array(await blob.arrayBuffer());
    let text = '';
    for (const b of png) text += String.fromCharCode(b);
    return {
      size: bytes.length,
      head: Array.from(bytes.slice(0, 4)),
      width: video.videoWidth,
      height: video.videoHeight,
      frame: btoa(text),
    };
  });
  expect(clip.head).toEqual([0x1a, 0x45, 0xdf, 0xa3]); // the EBML header a WebM opens with
  expect(clip.width).toBe(800);
  expect(clip.height).toBe(600);
  const error = await viewer.meanError(Buffer.from(clip.frame, 'base64'), still, 0, 800);
  console.log(`clip frame against the canvas: MAE ${error.toFixed(5)}, ${clip.size} bytes`);
  expect(error).toBeLessThan(0.03);
});

test('a clip stops by itself at 10 s', async ({viewer, page}) => {
  test.slow();
  await viewer.open(`/?clock=${referenceClock}`);
  await page.getByRole('button', {name: 'Record', exact: true}).click();
  await expect(page.getByRole('button', {name: /^Stop recording/})).toBeVisible();
  await expect(page.getByRole('link', {name: 'Download the clip (WebM, 10.0 s)'})).toBeVisible({
    timeout: 20000,
  });
  await expect(page.getByRole('button', {name: 'Record', exact: true})).toHaveAttribute(
    'aria-pressed',
    'false',
  );
});
