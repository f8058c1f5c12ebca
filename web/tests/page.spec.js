// The page as a visitor meets it: the console panel on a clean start, the frames against
// the desktop's reference images, the readout under real key presses, the wheel, the
// mouse and Escape.
import {test, expect, VERSION_PREFIX} from './viewer.js';

test('a clean start: running, the version line alone, one console.log a line', async ({viewer}) => {
  await viewer.openPinned();
  await expect(viewer.status()).toHaveText('Running.');
  const lines = await viewer.panelLines();
  expect(lines).toHaveLength(1);
  expect(lines[0].startsWith(VERSION_PREFIX), lines[0]).toBe(true);
  expect(viewer.consoleLines).toEqual(lines);
  expect(await viewer.readout()).toEqual([
    '1: the vertex colours, unlit: each face blends its four corner colours',
    'quad',
    'one built-in material',
    'type 5: spot fading smoothly from cutOff to outerCutOff, with the attenuation of type 4',
    '0 of 0 to 4',
  ]);
});

// Keys tapped from the start state, the key held down last if any, and the reference
// image (tests/references/NAME.png) the canvas then shows.
const R = (times) => Array(times).fill('r');
const frames = [
  {frame: 'quad_type01', keys: []},
  {frame: 'cube_type07', keys: ['s', ...R(6)]},
  {frame: 'wireframe_type07', keys: ['s', ...R(6)], hold: 'p'},
  {frame: 'cube_type07', keys: ['s', ...R(6)], hold: 'p', release: true},
  {frame: 'cube_type10', keys: ['s', ...R(9)]},
  {frame: 'cube_type12', keys: ['s', ...R(11)]},
  {frame: 'theme1_type12', keys: ['s', ...R(11), 'e']},
  {frame: 'quad_type10', keys: R(9)},
  {frame: 'table_type07', keys: ['s', 'm', ...R(6)]},
  {frame: 'hardspot_type05', keys: ['s', ...R(4), 'c', 'c', 'c', 'c']},
];

for (const {frame, keys, hold, release} of frames) {
  const held = hold ? (release ? `, ${hold} held, let go` : `, ${hold} held`) : '';
  test(`frame ${frame} (${keys.join('') || 'start'}${held})`, async ({viewer}) => {
    await viewer.openPinned();
    await viewer.press(keys);
    if (hold) await viewer.page.keyboard.down(hold);
    if (release) await viewer.page.keyboard.up(hold);
    await viewer.framesLater();
    await viewer.expectFrame(frame);
  });
}

// Keys tapped one after the other in one page, and the readout row each changes.
const readoutSteps = [
  {keys: ['s'], row: 'mesh', text: 'cube'},
  {keys: R(6), row: 'rendering type', text: '7: ambient + diffuse'},
  {keys: R(3), row: 'rendering type', text: "10: type 9 with set 1's normal map"},
  {keys: R(2), row: 'rendering type', text: '12: everything together'},
  {keys: ['e'], row: 'colour theme', text: '1 of 0 to 4'},
  {keys: ['m'], row: 'material', text: 'table of ten'},
  {keys: ['c'], row: 'light 0', text: 'type 0: off'},
  {keys: ['r'], row: 'rendering type', text: '1: the vertex colours'},
];

test('the readout follows the keys', async ({viewer}) => {
  await viewer.openPinned();
  for (const {keys, row, text} of readoutSteps) {
    await viewer.press(keys);
    const escaped = text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
    await expect(viewer.readoutRow(row), `after ${keys.join('')}`).toHaveText(
      new RegExp('^' + escaped),
    );
  }
});

test('the wheel: one notch one step, whatever unit, echoed in both consoles', async ({viewer}) => {
  await viewer.openPinned();
  const {x, y} = await viewer.canvasCentre();
  const before = (await viewer.panelLines()).length;
  // One notch away from the user is -100 pixels in Chromium: the desktop's +1.
  for (const held of [['Shift'], ['Shift'], ['Alt'], ['Control'], ['Shift', 'Control']])
    await viewer.wheel(x, y, -100, held);
  await viewer.wheel(x, y, 100, ['Alt']);
  // A wheel counting lines, then pages: one notch is still one step (from 0.9, where a
  // step too many in either direction shows).
  await viewer.page.keyboard.down('Alt');
  for (const [deltaY, deltaMode] of [
    [3, 1],
    [-1, 2],
  ])
    await viewer.canvas().dispatchEvent('wheel', {deltaY, deltaMode, altKey: true});
  await viewer.page.keyboard.up('Alt');
  await viewer.framesLater();
  const expected = [
    'Shift held, ambientIntensity 0.2',
    'Shift held, ambientIntensity 0.3',
    'Alt held, diffuseIntensity 1',
    'Ctrl held, specularIntensity 0.6',
    'Shift and Ctrl held, specularShiny_log 6, specularShinyness 64',
    'Ctrl held, specularIntensity 0.7',
    'Alt held, diffuseIntensity 0.9',
    'Alt held, diffuseIntensity 0.8',
    'Alt held, diffuseIntensity 0.9',
  ];
  expect((await viewer.panelLines()).slice(before)).toEqual(expected);
  expect(viewer.consoleLines.slice(before)).toEqual(expected);
});

test('over the canvas the wheel and the arrows leave the page still; beside it, it scrolls', async ({
  page,
  viewer,
}) => {
  // Lower than the page, so that it can scroll.
  await page.setViewportSize({width: 1300, height: 700});
  await viewer.openPinned();
  const scrollable = () => document.scrollingElement.scrollHeight > innerHeight;
  expect(await page.evaluate(scrollable), 'a page that can scroll').toBe(true);
  const {x, y} = await viewer.canvasCentre();
  // Headless Chromium zooms on no wheel, so for zoom what counts is that the browser's own
  // action was cancelled, as a listener after the page's sees it.
  await page.evaluate(() => {
    window.wheelsCancelled = [];
    addEventListener('wheel', (e) => wheelsCancelled.push(e.defaultPrevented), {capture: true});
  });
  for (const held of [[], ['Control']]) await viewer.wheel(x, y, 300, held);
  await viewer.framesLater();
  expect(await page.evaluate(() => [scrollY, wheelsCancelled])).toEqual([0, [true, true]]);
  await page.keyboard.down('ArrowDown');
  await viewer.framesLater();
  await page.keyboard.up('ArrowDown');
  expect(await page.evaluate(() => scrollY)).toBe(0);
  await viewer.wheel(x, 10, 300);
  await expect.poll(() => page.evaluate(() => scrollY)).toBeGreaterThan(0);
});

test('a click captures the mouse for mouse look; Escape releases it, the next one stops the viewer', async ({
  page,
  viewer,
}) => {
  await page.setViewportSize({width: 1300, height: 700});
  await viewer.openPinned();
  const {x, y} = await viewer.canvasCentre();
  const before = await viewer.canvas().screenshot();
  await page.mouse.click(x, y);
  await expect.poll(() => page.evaluate(() => document.pointerLockElement?.id)).toBe('canvas');
  for (let step = 1; step <= 10; step++) await page.mouse.move(x + 10 * step, y);
  await viewer.framesLater();
  const turned = await viewer.changedShare(before, await viewer.canvas().screenshot(), 8);
  expect(turned, 'share of the pixels changed by mouse look').toBeGreaterThan(0.05);

  await viewer.pressEscape();
  await viewer.framesLater();
  expect(await page.evaluate(() => [document.pointerLockElement, viewerPage.stopped])).toEqual([
    null,
    false,
  ]);
  await viewer.pressEscape();
  await expect(viewer.status()).toContainText('has stopped');
  const frames = await viewer.frameCount();
  await viewer.framesLater(5);
  expect(await viewer.frameCount(), 'frames after Escape').toBe(frames);
  // The arrow keys sent here can scroll this page, so their check above can fail: the
  // window, or the picture's column where it scrolls within itself.
  await page.keyboard.press('ArrowDown');
  await expect
    .poll(() => page.evaluate(() => scrollY + document.getElementById('view').scrollTop))
    .toBeGreaterThan(0);
});
