// The page as a playground: the shader editors and their live rebuild, the address that
// reopens an experiment, the buttons and touch that stand in for the keyboard, the pause,
// the saved picture and the phone's layout.
import fs from 'fs';
import path from 'path';
import {test, expect, VERSION_PREFIX} from './viewer.js';
import {referenceClock as CLOCK, repoDir} from '../browser.js';
import {
  colourShare,
  editor,
  editorText,
  lesson,
  magentaFragment,
  rebuiltLine,
  typeInto,
} from './lesson.js';

// The lesson's fragment shader with its third line, a comment, replaced by one that is not
// GLSL.
const brokenLine = 'this is not glsl;';
const brokenFragment = lesson.fragment
  .split('\n')
  .map((l, i) => (i === 2 ? brokenLine : l))
  .join('\n');
const compileHeading = 'ERROR::SHADER_COMPILATION_ERROR of type: FRAGMENT';

test("the editors hold the lesson's pair as the files have it", async ({viewer, page}) => {
  await viewer.openPinned();
  for (const stage of ['vertex', 'fragment']) {
    await expect(editor(page, stage)).toBeVisible();
    await expect(editor(page, stage)).toContainText('#version 330 core');
    expect(await editorText(page, stage)).toBe(lesson[stage]);
  }
  expect(await viewer.panelLines()).toHaveLength(1);
  expect(page.url()).toBe(viewer.origin + `/?clock=${CLOCK}`);
});

test(
  'edits rebuild the program: a broken one is marked and keeps the frame, a good one ' +
    'draws, its address draws it again, and Reset brings back the lesson',
  async ({viewer, page, context}) => {
    await viewer.openPinned();
    await viewer.expectFrame('quad_type01');

    await typeInto(page, 'fragment', brokenFragment);
    await expect.poll(() => viewer.panelLines(), {timeout: 3000}).toContain(compileHeading);
    const lines = await viewer.panelLines();
    const log = lines.slice(lines.indexOf(compileHeading) + 1);
    // ANGLE's form, with the file's own line number.
    expect(log[0]).toMatch(/^ERROR: 0:3: /);
    // The editor draws only the lines in view.
    await page.keyboard.press('Control+Home');
    const failing = editor(page, 'fragment').locator('.cm-failingLine');
    await expect(failing).toHaveCount(1);
    await expect(failing).toHaveText(brokenLine);
    const message = editor(page, 'fragment').locator('.cm-driverMessage');
    // In the build line's words.
    await expect(message).toHaveText(log[0].replace('ERROR: 0:3: ', 'line 3: '));
    await expect(editor(page, 'vertex').locator('.cm-failingLine')).toHaveCount(0);
    await viewer.expectFrame('quad_type01');
    await expect.poll(() => new URL(page.url()).hash).toMatch(/^#lines=[A-Za-z0-9_-]+$/);

    // The quads of type 1 cover some 5 % of the canvas.
    expect(await colourShare(viewer, [255, 0, 255])).toBe(0);
    await typeInto(page, 'fragment', magentaFragment);
    await expect
      .poll(() => colourShare(viewer, [255, 0, 255]), {timeout: 3000})
      .toBeGreaterThan(0.03);
    expect((await viewer.panelLines()).slice(-1)).toEqual([rebuiltLine]);
    await expect(editor(page, 'fragment').locator('.cm-failingLine')).toHaveCount(0);
    await expect.poll(() => new URL(page.url()).hash).toMatch(/^#lines=/);
    const address = page.url();

    // The address, opened in a new page, starts with the edit.
    const other = await context.newPage();
    const errors = [];
    other.on('pageerror', (e) => errors.push(e.message));
    await other.goto(address);
    await other.waitForFunction(() => typeof viewerPage !== 'undefined' && viewerPage.frames > 2);
    expect(await editorText(other, 'fragment')).toBe(magentaFragment);
    // Another tab: a link's edit runs once the visitor says so. The mouse is let go first,
    // as for a visitor who has not clicked (viewer.open).
    await other.evaluate(() => document.exitPointerLock());
    await other.waitForFunction(() => document.pointerLockElement === null);
    await other.getByRole('button', {name: 'Run them'}).click();
    await expect
      .poll(() => other.getByRole('log', {name: 'Console'}).textContent())
      .toContain(rebuiltLine);
    expect(await editorText(other, 'vertex')).toBe(lesson.vertex);
    const otherLines = (await other.getByRole('log', {name: 'Console'}).textContent())
      .split('\n')
      .slice(0, -1);
    expect(otherLines).toHaveLength(2);
    expect(otherLines[0].startsWith(VERSION_PREFIX)).toBe(true);
    const otherViewer = {page: other, canvas: () => other.getByRole('application')};
    await expect
      .poll(() => colourShare(otherViewer, [255, 0, 255]), {timeout: 3000})
      .toBeGreaterThan(0.03);
    expect(other.url()).toBe(address);
    expect(errors).toEqual([]);
    await other.close();

    const rebuilds = async () =>
      (await viewer.panelLines()).filter((l) => l === rebuiltLine).length;
    const rebuiltBefore = await rebuilds();
    await page.getByRole('button', {name: 'Reset', exact: true}).click();
    await expect.poll(() => editorText(page, 'fragment')).toBe(lesson.fragment);
    await expect.poll(rebuilds, {timeout: 3000}).toBe(rebuiltBefore + 1);
    await viewer.expectFrame('quad_type01');
    await expect.poll(() => page.url()).toBe(viewer.origin + `/?clock=${CLOCK}`);
  },
);

// KHR_parallel_shader_compile as a browser that links on threads of its own offers it,
// stood in for in the page: a link counts as done only once the test lets it go, and every
// status query the viewer makes of a program or a shader is noted in order.
async function holdLinks(page) {
  await page.addInitScript(() => {
    const gl = WebGL2RenderingContext.prototype;
    const completionStatus = 0x91b1;
    window.links = {held: true, queries: []};
    const supported = gl.getSupportedExtensions;
    gl.getSupportedExtensions = function () {
      return [...(supported.call(this) || []), 'KHR_parallel_shader_compile'];
    };
    const getExtension = gl.getExtension;
    gl.getExtension = function (name) {
      if (name !== 'KHR_parallel_shader_compile') return getExtension.call(this, name);
      return {COMPLETION_STATUS_KHR: completionStatus, maxShaderCompilerThreadsKHR() {}};
    };
    const programParameter = gl.getProgramParameter;
    gl.getProgramParameter = function (program, pname) {
      if (pname === completionStatus) {
        window.links.queries.push(window.links.held ? 'not done' : 'done');
        return !window.links.held;
      }
      window.links.queries.push('program 0x' + pname.toString(16));
      return programParameter.call(this, program, pname);
    };
    const shaderParameter = gl.getShaderParameter;
    gl.getShaderParameter = function (shader, pname) {
      window.links.queries.push('shader 0x' + pname.toString(16));
      return shaderParameter.call(this, shader, pname);
    };
  });
}

const heldLinkCases = [
  {
    what: 'an edited pair draws',
    fragment: magentaFragment,
    async once(viewer, page) {
      await expect
        .poll(() => colourShare(viewer, [255, 0, 255]), {timeout: 3000})
        .toBeGreaterThan(0.03);
      expect((await viewer.panelLines()).slice(1)).toEqual([rebuiltLine]);
      await expect(editor(page, 'fragment').locator('.cm-failingLine')).toHaveCount(0);
    },
  },
  {
    what: 'a broken pair is marked and the lesson draws on',
    fragment: brokenFragment,
    async once(viewer, page) {
      await expect.poll(() => viewer.panelLines(), {timeout: 3000}).toContain(compileHeading);
      expect(await viewer.panelLines()).not.toContain(rebuiltLine);
      await page.keyboard.press('Control+Home');
      await expect(editor(page, 'fragment').locator('.cm-failingLine')).toHaveText(brokenLine);
      await expect(page.getByText(/^Build failed: fragment shader line 3: /)).toBeVisible();
      await viewer.expectFrame('quad_type01');
    },
  },
];

for (const c of heldLinkCases) {
  test(`where the browser links on its own threads, frames go on until the link is done; then ${c.what}`, async ({
    viewer,
    page,
  }) => {
    await holdLinks(page);
    await viewer.openPinned();
    await page.evaluate(() => (window.links.queries = []));
    await typeInto(page, 'fragment', c.fragment);
    // Frames asked about the link and were told it is not done: nothing else was asked,
    // and the lesson's program draws on.
    await expect
      .poll(() => page.evaluate(() => window.links.queries.length), {timeout: 3000})
      .toBeGreaterThan(10);
    const frames = await viewer.frameCount();
    await viewer.framesLater(5);
    expect(await viewer.frameCount()).toBeGreaterThan(frames);
    await viewer.expectFrame('quad_type01');
    expect(new Set(await page.evaluate(() => window.links.queries))).toEqual(new Set(['not done']));
    expect(await viewer.panelLines()).toHaveLength(1);
    // Past the 2 s a pair has to draw in once it is in place: a link takes what it takes,
    // and the lesson draws on meanwhile.
    await page.waitForTimeout(2500);
    await expect(page.getByRole('log', {name: 'Notices'})).not.toContainText('edited pair');
    expect(new Set(await page.evaluate(() => window.links.queries))).toEqual(new Set(['not done']));

    await page.evaluate(() => (window.links.held = false));
    await c.once(viewer, page);
    // The statuses are asked for only after the link was said to be done.
    const queries = await page.evaluate(() => window.links.queries);
    const done = queries.indexOf('done');
    expect(done).toBeGreaterThan(0);
    expect(queries.slice(0, done).every((q) => q === 'not done')).toBe(true);
    expect(queries.slice(done)).toContain('shader 0x8b81');
    expect(queries.slice(done)).toContain('program 0x8b82');
  });
}

test(
  "keys and the wheel in an editor are the editor's; a click on the canvas gives them " + 'back',
  async ({viewer, page}) => {
    await viewer.openPinned();
    const start = await viewer.readout();
    await editor(page, 'fragment').click();
    for (const key of ['r', 's', 'm', 'c', 'e', 'ArrowDown', 'ArrowUp', 'Escape'])
      await page.keyboard.press(key);
    await page.keyboard.down('p');
    await viewer.framesLater();
    await viewer.expectFrame('quad_type01');
    await page.keyboard.up('p');
    const box = await editor(page, 'fragment').boundingBox();
    await viewer.wheel(box.x + box.width / 2, box.y + box.height / 2, -300);
    await viewer.framesLater();
    expect(await viewer.readout()).toEqual(start);
    expect(await page.evaluate(() => viewerPage.stopped)).toBe(false);
    await viewer.expectFrame('quad_type01');
    expect(await editorText(page, 'fragment')).toContain('rsmce');

    await viewer.canvas().click();
    await page.evaluate(() => document.exitPointerLock());
    await viewer.press('r');
    await expect(viewer.readoutRow('rendering type')).toHaveText(/^2: /);
  },
);

// The address's cases: what opens, the frame, the console after the version line, and the
// address the page then shows.
const addressCases = [
  {where: '/?type=12&mesh=cube', frame: 'cube_type12', lines: [], shown: '/?type=12&mesh=cube'},
  {
    where: '/?theme=1&mesh=cube&type=12',
    frame: 'theme1_type12',
    lines: [],
    shown: '/?type=12&mesh=cube&theme=1',
  },
  {
    where: '/?type=7&mesh=cube&material=table',
    frame: 'table_type07',
    lines: [],
    shown: '/?type=7&mesh=cube&material=table',
  },
  {
    where: '/?light0=3&type=5&mesh=cube',
    frame: 'hardspot_type05',
    lines: [],
    shown: '/?type=5&mesh=cube&light0=3',
  },
  {
    where: '/?type=1&mesh=quad&material=one&light0=5&theme=0',
    frame: 'quad_type01',
    lines: [],
    shown: '/',
  },
  {
    where: '/?mesh=sphere&type=6',
    frame: 'sphere_type06',
    lines: [],
    shown: '/?type=6&mesh=sphere',
  },
  {
    where: '/?type=13&mesh=cone&colour=2&theme=4.0',
    frame: 'quad_type01',
    lines: [
      'Address: type=13 ignored, type is 1 to 12',
      'Address: mesh=cone ignored, mesh is quad, cube or sphere',
      'Address: colour=2 ignored, no such parameter',
      'Address: theme=4.0 ignored, theme is 0 to 4',
    ],
    shown: '/',
  },
  {
    where: '/#edit=not-what-the-page-wrote',
    frame: 'quad_type01',
    lines: ['Address: the edited shader text ignored, it is not text this page wrote'],
    shown: '/',
  },
];

for (const c of addressCases) {
  test(`the address ${c.where}`, async ({viewer, page}) => {
    const [where, fragment] = c.where.split('#');
    const pinned =
      where +
      (where.includes('?') ? '&' : '?') +
      `clock=${CLOCK}` +
      (fragment ? '#' + fragment : '');
    await viewer.open(pinned);
    await viewer.expectFrame(c.frame);
    const lines = await viewer.panelLines();
    expect(lines[0].startsWith(VERSION_PREFIX)).toBe(true);
    expect(lines.slice(1)).toEqual(c.lines);
    const shown = c.shown + (c.shown.includes('?') ? '&' : '?') + `clock=${CLOCK}`;
    await expect.poll(() => page.url()).toBe(viewer.origin + shown);
    expect(await editorText(page, 'fragment')).toBe(lesson.fragment);
  });
}

test("no address is today's start", async ({viewer, page}) => {
  await viewer.open('/');
  expect(await viewer.panelLines()).toHaveLength(1);
  expect(page.url()).toBe(viewer.origin + '/');
  await expect(viewer.readoutRow('rendering type')).toHaveText(/^1: /);
});

test('the buttons step the readout and the address as the keys do, and Copy link copies it', async ({
  viewer,
  page,
  context,
}) => {
  await viewer.openPinned();
  const steps = [
    {button: 'S: quad or cube', row: 'mesh', text: 'cube', query: 'mesh=cube'},
    {
      button: 'R: next rendering type',
      row: 'rendering type',
      text: /^2: /,
      query: 'type=2&mesh=cube',
    },
    {
      button: 'M: one built-in material, or a table of ten',
      row: 'material',
      text: /^table of ten/,
      query: 'type=2&mesh=cube&material=table',
    },
    {
      button: 'C: next type of the circling light',
      row: 'light 0',
      text: /^type 0: off/,
      query: 'type=2&mesh=cube&material=table&light0=0',
    },
    {
      button: 'E: next colour theme',
      row: 'colour theme',
      text: '1 of 0 to 4',
      query: 'type=2&mesh=cube&material=table&light0=0&theme=1',
    },
  ];
  for (const s of steps) {
    await page.getByRole('button', {name: s.button, exact: true}).click();
    await expect(viewer.readoutRow(s.row)).toHaveText(s.text);
    await expect.poll(() => page.url()).toBe(`${viewer.origin}/?${s.query}&clock=${CLOCK}`);
  }
  await expect(page.getByLabel('State')).toHaveAttribute('aria-live', 'polite');

  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  await page.getByRole('button', {name: 'Copy link'}).click();
  await expect(page.getByText('Link copied.')).toBeVisible();
  expect(await page.evaluate(() => navigator.clipboard.readText())).toBe(page.url());
});

test('P: wireframe is held while pressed', async ({viewer, page}) => {
  await viewer.open(`/?type=7&mesh=cube&clock=${CLOCK}`);
  const button = page.getByRole('button', {name: 'P: wireframe'});
  await button.scrollIntoViewIfNeeded();
  const box = await button.boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  await viewer.framesLater();
  await viewer.expectFrame('wireframe_type07');
  await page.mouse.up();
  await viewer.framesLater();
  await viewer.expectFrame('cube_type07');
});

test('Pause stops the scene and the arrow buttons still fly the camera', async ({viewer, page}) => {
  await viewer.open('/');
  const pause = page.getByRole('button', {name: 'Pause'});
  await pause.click();
  await expect(pause).toHaveAttribute('aria-pressed', 'true');
  await viewer.framesLater();
  const paused = await viewer.canvas().screenshot();
  await page.waitForTimeout(300);
  expect(await viewer.changedShare(paused, await viewer.canvas().screenshot(), 0)).toBe(0);

  const fly = page.getByRole('button', {name: 'Up: fly forward'});
  await fly.scrollIntoViewIfNeeded();
  const box = await fly.boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  await page.waitForTimeout(300);
  await page.mouse.up();
  await viewer.framesLater();
  const flown = await viewer.canvas().screenshot();
  expect(await viewer.changedShare(paused, flown, 8)).toBeGreaterThan(0.05);
  // Let go, the camera stands too.
  await page.waitForTimeout(200);
  expect(await viewer.changedShare(flown, await viewer.canvas().screenshot(), 0)).toBe(0);

  await pause.click();
  await expect(pause).toHaveAttribute('aria-pressed', 'false');
  await page.waitForTimeout(300);
  expect(await viewer.changedShare(flown, await viewer.canvas().screenshot(), 8)).toBeGreaterThan(
    0.01,
  );
});

test('Save picture gives the frame as drawn', async ({viewer, page}) => {
  await viewer.open(`/?type=12&mesh=cube&clock=${CLOCK}`);
  const download = page.waitForEvent('download');
  await page.getByRole('button', {name: 'Save picture'}).click();
  const file = await (await download).path();
  expect((await download).suggestedFilename()).toBe('quorvalight.png');
  const saved = fs.readFileSync(file);
  expect(saved.readUInt32BE(16)).toBe(800);
  expect(saved.readUInt32BE(20)).toBe(600);
  const reference = fs.readFileSync(path.join(repoDir, 'tests', 'references', 'cube_type12.png'));
  expect(await viewer.changedShare(saved, reference, 8)).toBeLessThan(0.005);
});

test.describe('on a touch screen', () => {
  test.use({hasTouch: true});

  test('a drag turns the camera, a pinch zooms, and the page stays where it is', async ({
    viewer,
    page,
  }) => {
    await viewer.openPinned();
    const session = await page.context().newCDPSession(page);
    const {x, y} = await viewer.canvasCentre();
    const touch = (type, points) =>
      session.send('Input.dispatchTouchEvent', {
        type,
        touchPoints: points.map(([px, py], id) => ({x: px, y: py, id})),
      });
    const before = await viewer.canvas().screenshot();
    await touch('touchStart', [[x, y]]);
    for (let step = 1; step <= 10; step++)
      await touch('touchMove', [[x + 12 * step, y + 3 * step]]);
    await touch('touchEnd', []);
    await viewer.framesLater();
    const turned = await viewer.canvas().screenshot();
    expect(await viewer.changedShare(before, turned, 8)).toBeGreaterThan(0.05);

    await touch('touchStart', [
      [x - 20, y],
      [x + 20, y],
    ]);
    for (let step = 1; step <= 10; step++)
      await touch('touchMove', [
        [x - 20 - 10 * step, y],
        [x + 20 + 10 * step, y],
      ]);
    await touch('touchEnd', []);
    await viewer.framesLater();
    // The clock is pinned, so a frame that nothing changed is the same frame: the window
    // library's own touch handling once turned the camera here with the pinch switched off.
    expect(
      await viewer.changedShare(turned, await viewer.canvas().screenshot(), 8),
    ).toBeGreaterThan(0.01);
    expect(await page.evaluate(() => [scrollX, scrollY, visualViewport.scale])).toEqual([0, 0, 1]);
    expect(await viewer.readout()).toHaveLength(5);
  });
});

test.describe('on a phone', () => {
  test.use({viewport: {width: 390, height: 844}, isMobile: true, hasTouch: true});

  test('the layout fits the width: the canvas scaled to it, the controls below', async ({
    viewer,
    page,
  }) => {
    await viewer.openPinned();
    expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBeLessThanOrEqual(
      390,
    );
    const canvas = await viewer.canvas().boundingBox();
    expect(canvas.x).toBeGreaterThanOrEqual(0);
    expect(canvas.x + canvas.width).toBeLessThanOrEqual(390);
    expect(canvas.height / canvas.width).toBeCloseTo(0.75, 2);
    const button = await page.getByRole('button', {name: 'R: next rendering type'}).boundingBox();
    expect(button.y).toBeGreaterThan(canvas.y + canvas.height);
    await page.getByRole('button', {name: 'R: next rendering type'}).tap();
    await expect(viewer.readoutRow('rendering type')).toHaveText(/^2: /);
  });
});
