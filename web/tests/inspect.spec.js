// Asking a pixel why on the page: Inspect a pixel (and F3 on the picture) holds the scene's
// clock, a click or a tap on the picture breaks the pixel under it down beside the picture,
// with the lesson's colour against the pixel WebGL drew, each term linked to its function in
// the editor, the vectors drawn at the point and the chosen light's curves marked; the
// button again lets the clock run on and leaves nothing drawn.
import AxeBuilder from '@axe-core/playwright';
import {test, expect} from './viewer.js';
import {cursorLine, magentaFragment} from './lesson.js';

// The canvas shown at 800 x 600 (the picture pinned), as a PNG.
function canvasPixels(viewer) {
  return viewer.canvas().screenshot();
}

// The RGB of each point of `points` ([x, y] from the top left) in a canvas shot.
function pixelsAt(page, shot, points) {
  return page.evaluate(
    async ([base64, points]) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + base64;
      await image.decode();
      const context = new OffscreenCanvas(image.width, image.height).getContext('2d');
      context.drawImage(image, 0, 0);
      return points.map(([x, y]) => Array.from(context.getImageData(x, y, 1, 1).data.slice(0, 3)));
    },
    [shot.toString('base64'), points],
  );
}

function breakdown(page) {
  return page.getByRole('region', {name: "The pixel's breakdown"});
}

function inspectButton(page) {
  return page.getByRole('button', {name: 'Inspect a pixel (F3)'});
}

// Clicks (or taps) the canvas at (x, y) of its 800 x 600 and waits for that pixel's breakdown.
async function pick(viewer, x, y, {tap = false} = {}) {
  if (tap) await viewer.canvas().tap({position: {x, y}});
  else await viewer.canvas().click({position: {x, y}});
  await expect(breakdown(viewer.page).getByRole('status')).toContainText(
    `Pixel (${x}, ${599 - y}) from the bottom left: `,
  );
}

// The page at `where` with the editors loaded, the clock held and (x, y) picked.
async function openAndPick(viewer, where, x, y) {
  await viewer.open(where);
  await viewer.page.waitForFunction(() => viewerPage.editors !== null);
  await inspectButton(viewer.page).click();
  await pick(viewer, x, y);
}

// The two colour lines' bytes: the lesson's and the pixel drawn.
async function shownColours(page) {
  const bytes = async (label) => {
    const text = await breakdown(page).getByText(label).textContent();
    return text.replace(/^.*: /, '').split(' ').map(Number);
  };
  return {
    lesson: await bytes("The lesson's colour: "),
    drawn: await bytes('The pixel WebGL drew: '),
  };
}

// A point on an object and one on the background at the pinned clock, the cube at each type.
const cases = [
  {type: 1, object: [400, 300], what: 'object 0, the built-in material, type 1'},
  {type: 2, object: [400, 300], what: 'object 0, the built-in material, type 2'},
  {type: 5, object: [400, 300], what: 'object 0, the built-in material, type 5'},
  {type: 7, object: [400, 300], what: 'object 0, the built-in material, type 7'},
  {type: 8, object: [285, 115], what: 'object 9, the built-in material, type 8'},
  {type: 10, object: [400, 300], what: 'object 0, the built-in material, type 10'},
  {type: 12, object: [285, 115], what: 'object 9, the built-in material, type 12'},
];
const background = [100, 300];
// The mark of v, the direction to the eye, as the program keys it (0.1, 0.9, 0.2).
const viewColour = [26, 230, 51];

for (const {type, object, what} of cases)
  test(
    `at type ${type} a pick's colour is within 2 of 255 of the pixel WebGL drew, on an object and on the background`,
    {tag: '@firefox'},
    async ({viewer, page}) => {
      await viewer.open(`/?clock=1.2&mesh=cube&type=${type}`);
      // The frame before any pick: the vectors drawn at a picked point would cover it.
      const shot = await canvasPixels(viewer);
      const [onObject, onBackground] = await pixelsAt(page, shot, [object, background]);
      await inspectButton(page).click();
      for (const [point, words, drawn] of [
        [object, what, onObject],
        [background, "the background: the theme's clear colour", onBackground],
      ]) {
        await pick(viewer, ...point);
        await expect(breakdown(page).getByRole('status')).toContainText(words);
        const colours = await shownColours(page);
        // The pixel read back from the frame the pick was made in is the one on screen.
        expect(colours.drawn, `at ${point}`).toEqual(drawn);
        for (let c = 0; c < 3; c++)
          expect(
            Math.abs(colours.lesson[c] - drawn[c]),
            `at ${point}: the lesson's ${colours.lesson} against ${drawn}`,
          ).toBeLessThanOrEqual(2);
        // The two agree: no line says the pair drew otherwise.
        await expect(breakdown(page).getByText('The pair drew')).toHaveCount(0);
      }
    },
  );

test(
  'a lit pick shows the surface, a column a light and a row a term, the sums and the roll-off; an edit that draws otherwise is said',
  {tag: '@firefox'},
  async ({viewer, page}) => {
    await openAndPick(viewer, '/?clock=1.2&mesh=cube&type=7', 400, 300);
    const box = breakdown(page);
    const surface = box.getByRole('table', {name: 'Surface'});
    for (const name of ['fragPos', 'texCoord', 'material.diffuse', 'shininess', 'normal used'])
      await expect(surface.getByRole('rowheader', {name})).toHaveCount(1);
    const lights = box.getByRole('table', {name: 'Each light'});
    await expect(lights.getByRole('columnheader')).toHaveText([
      'term',
      ...[0, 1, 2, 3, 4, 5, 6].map((i) => `light[${i}]`),
    ]);
    const row = (name) =>
      lights.getByRole('row').filter({has: page.getByRole('rowheader', {name})});
    await expect(row('type').getByRole('cell')).toHaveText([
      'spot, soft',
      'directional',
      'point, attenuated',
      'point, attenuated',
      'point, attenuated',
      'point, attenuated',
      'spot, soft',
    ]);
    for (const name of [
      'distance',
      'attenuation',
      'hardCone / softCone',
      'n.l',
      'r.v',
      'phongTerm',
    ])
      await expect(row(name).getByRole('cell')).toHaveCount(7);
    // Type 7's highlight is Phong's: no half vector.
    await expect(row('n.h')).toHaveCount(0);
    const results = box.getByRole('table', {name: 'Result'});
    for (const name of ['lightSurface ambient', 'summed', 'rollOff'])
      await expect(results.getByRole('rowheader', {name})).toHaveCount(1);

    // An edit that paints everything one colour: the pair drew otherwise, and the line says so
    // with both colours.
    await page.evaluate((text) => {
      const view = viewerPage.editors.fragment;
      view.dispatch({changes: {from: 0, to: view.state.doc.length, insert: text}});
    }, magentaFragment);
    await expect
      .poll(async () => pixelsAt(page, await canvasPixels(viewer), [[450, 420]]), {timeout: 15000})
      .toEqual([[255, 0, 255]]);
    await pick(viewer, 450, 420);
    const {lesson} = await shownColours(page);
    await expect(box.getByText('The pair drew')).toHaveText(
      `The pair drew (255, 0, 255) here; the lesson's terms give (${lesson.join(', ')}).`,
    );
  },
);

test(
  "the button and F3 hold the scene's clock and let it run on; a click then picks and takes no mouse",
  {tag: '@firefox'},
  async ({viewer, page}) => {
    await viewer.open('/?mesh=cube&type=7');
    const button = inspectButton(page);
    const toggles = [
      () => button.click(),
      async () => {
        await viewer.canvas().focus();
        await page.keyboard.press('F3');
      },
    ];
    for (const toggle of toggles) {
      await toggle();
      await expect(button).toHaveAttribute('aria-pressed', 'true');
      await expect(breakdown(page)).toBeVisible();
      // Held: the frames stop changing (a frame in flight at the press may still differ),
      // and then stay still.
      await expect
        .poll(async () => {
          const before = await canvasPixels(viewer);
          await viewer.framesLater(2);
          return viewer.changedShare(before, await canvasPixels(viewer), 0);
        })
        .toBe(0);
      const held = await canvasPixels(viewer);
      await viewer.framesLater(5);
      expect(await viewer.changedShare(held, await canvasPixels(viewer), 0)).toBe(0);
      await viewer.canvas().click({position: {x: 400, y: 300}});
      await expect(breakdown(page).getByRole('status')).toContainText('Pixel (400, 299)');
      expect(await page.evaluate(() => document.pointerLockElement)).toBeNull();
      await toggle();
      await expect(button).toHaveAttribute('aria-pressed', 'false');
      await expect(breakdown(page)).toBeHidden();
      const running = await canvasPixels(viewer);
      await expect
        .poll(async () => viewer.changedShare(running, await canvasPixels(viewer), 0))
        .toBeGreaterThan(0);
    }
  },
);

test(
  "the vectors are drawn at the point and the chosen light's curves marked while a pick stands, and nothing once it is let go",
  {tag: '@firefox'},
  async ({viewer, page}) => {
    await viewer.open('/?clock=1.2&mesh=cube&type=7');
    const before = await canvasPixels(viewer);
    await inspectButton(page).click();
    await pick(viewer, 400, 300);
    await viewer.framesLater(2);
    // The five vectors are a fifth of a unit long: their lines stay near the point.
    const after = await canvasPixels(viewer);
    expect(await pixelsAt(page, after, [[400, 300]])).toEqual([viewColour]);
    expect(await viewer.changedShare(before, after, 0)).toBeGreaterThan(0);
    for (const part of [{to: 340}, {from: 460}, {below: 360}])
      expect(
        (await viewer.compareShots(before, after, part)).changedShare,
        JSON.stringify(part),
      ).toBe(0);

    // Light 0's attenuation curve marks the point at the table's distance and attenuation.
    const lights = breakdown(page).getByRole('table', {name: 'Each light'});
    const cell = async (name) =>
      Number(
        await lights
          .getByRole('row')
          .filter({has: page.getByRole('rowheader', {name})})
          .getByRole('cell')
          .first()
          .textContent(),
      );
    const distance = await cell('distance');
    const attenuation = await cell(/^attenuation \(/);
    // The specular curve at the exponent marks the point's angle with the table's phongTerm.
    await expect(
      breakdown(page).getByRole('img', {name: /^phongTerm over 0 to 90 degrees/}),
    ).toHaveAttribute(
      'aria-label',
      new RegExp(
        `^phongTerm over 0 to 90 degrees between r and v, at the exponent 32; ` +
          `pick: [\\d.]+ degrees, ${(await cell(/^phongTerm \(/)).toFixed(3)}$`,
      ),
    );
    await page.locator('#scene-values summary', {hasText: /^Light 0(:|$)/}).click();
    const curve = page.getByRole('img', {name: /^Light 0 attenuation over/});
    await expect(curve).toHaveAttribute(
      'aria-label',
      new RegExp(`; pick: ${distance.toFixed(2)} units, ${attenuation.toFixed(3)}$`),
    );
    // Another light chosen: its vectors and its curves.
    await breakdown(page)
      .getByLabel(/^Vectors n, v, l, r, h drawn at the point for/)
      .selectOption('light[6]');
    await expect(curve).not.toHaveAttribute('aria-label', /pick:/);
    await page.locator('#scene-values summary', {hasText: /^Light 6(:|$)/}).click();
    await expect(page.getByRole('img', {name: /^Light 6 attenuation over/})).toHaveAttribute(
      'aria-label',
      /; pick: [\d.]+ units, [\d.]+$/,
    );

    await inspectButton(page).click();
    await viewer.framesLater(3);
    expect(await viewer.changedShare(before, await canvasPixels(viewer), 0)).toBe(0);
    await expect(page.getByRole('img', {name: /^Light 6 attenuation over/})).not.toHaveAttribute(
      'aria-label',
      /pick:/,
    );
  },
);

test(
  "each term's function is a link that moves the fragment editor to it",
  {tag: '@firefox'},
  async ({viewer, page}) => {
    await openAndPick(viewer, '/?clock=1.2&mesh=cube&type=8', 285, 115);
    for (const name of ['attenuation', 'softCone', 'diffuseTerm', 'blinnPhongTerm', 'rollOff']) {
      await breakdown(page).getByRole('button', {name, exact: true}).first().click();
      await expect(page.getByLabel('Fragment shader')).toBeFocused();
      await expect.poll(() => cursorLine(page)).toMatch(new RegExp(`^\\w+ ${name}\\(`));
    }
  },
);

for (const {size, tap} of [
  {size: {width: 1280, height: 800}, tap: false},
  {size: {width: 390, height: 844}, tap: true},
]) {
  test.describe(`at ${size.width} x ${size.height}`, () => {
    test.use({picturePinned: false, viewport: size, hasTouch: tap, isMobile: tap});

    test(
      'the breakdown stands in view with the picture, with no serious accessibility fault',
      {tag: '@firefox'},
      async ({viewer, page, browserName}) => {
        await viewer.open('/?clock=1.2&mesh=cube&type=7');
        await page.waitForFunction(() => viewerPage.editors !== null);
        await inspectButton(page).click();
        // Playwright's Firefox has no touch (no touch events, no touch points): a tap there
        // reaches the page as nothing at all, so the phone's layout is picked with a click.
        const tapping = tap && browserName !== 'firefox';
        const canvasBox = await viewer.canvas().boundingBox();
        // The canvas is shown smaller than its 800 x 600: the pick is the buffer's pixel. A
        // touch lands on a whole pixel of the window, so the point is one.
        const x = Math.round(canvasBox.x + canvasBox.width / 2) - canvasBox.x;
        const y = Math.round(canvasBox.y + canvasBox.height / 2) - canvasBox.y;
        if (tapping) await viewer.canvas().tap({position: {x, y}});
        else await viewer.canvas().click({position: {x, y}});
        await expect(breakdown(page).getByRole('status')).toContainText(
          `Pixel (${Math.floor((x * 800) / canvasBox.width)}, ${599 - Math.floor((y * 600) / canvasBox.height)})`,
        );
        await expect(breakdown(page).getByRole('status')).toContainText('object 0');
        await expect(viewer.canvas()).toBeInViewport({ratio: 0.6});
        await expect(breakdown(page).getByRole('status')).toBeInViewport();
        await expect(breakdown(page).getByText('The pixel WebGL drew: ')).toBeInViewport();
        const results = await new AxeBuilder({page}).analyze();
        const serious = results.violations
          .filter((v) => ['serious', 'critical'].includes(v.impact))
          .map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(', ')}`);
        expect(serious).toEqual([]);
      },
    );
  });
}

test(
  'after a lost context is given back, a pick draws its vectors again and its colour still agrees',
  {tag: '@firefox'},
  async ({viewer, page}) => {
    await viewer.open('/?clock=1.2&mesh=cube&type=10');
    await inspectButton(page).click();
    await pick(viewer, 400, 300);
    // The extension is asked for while there is a context to ask.
    await page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      window.loseContext = canvas.getContext('webgl2').getExtension('WEBGL_lose_context');
    });
    const lose = (how) => page.evaluate((h) => window.loseContext[h](), how);
    await lose('loseContext');
    await expect(viewer.status()).toContainText('WebGL context away');
    await lose('restoreContext');
    await expect(viewer.status()).toHaveText('Running.');
    // The restored frame with the pick let go and the clock held again.
    await inspectButton(page).click();
    await inspectButton(page).click();
    await viewer.framesLater(2);
    const restored = await canvasPixels(viewer);
    const [drawn] = await pixelsAt(page, restored, [[420, 300]]);
    await pick(viewer, 420, 300);
    const colours = await shownColours(page);
    expect(colours.drawn).toEqual(drawn);
    for (let c = 0; c < 3; c++)
      expect(Math.abs(colours.lesson[c] - drawn[c])).toBeLessThanOrEqual(2);
    await viewer.framesLater(2);
    // v runs toward the eye: its mark, in its key's colour, lies on the point.
    expect(await pixelsAt(page, await canvasPixels(viewer), [[420, 300]])).toEqual([viewColour]);
  },
);
