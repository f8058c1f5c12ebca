// A link is a stranger's input: its edit runs only when the visitor says so, a pair that
// hung is not run again by the reload, a lost context comes back, and everything a link
// carries is bounded before it reaches the program. The payloads are made here, small.
import fs from 'fs';
import zlib from 'zlib';
import {test, expect, VERSION_PREFIX} from './viewer.js';
import {referenceClock as CLOCK} from '../browser.js';
import {editorText, lesson, magentaFragment, magentaShare, rebuiltLine} from './lesson.js';

// Far too long for any frame: never run in these tests, only offered.
const longLoopFragment =
  '#version 330 core\nout vec4 FragColor;\nuniform float time;\n' +
  'void main() {\n  float x = 0.0;\n' +
  '  for (int i = 0; i < 100000000; ++i) x += sin(x + time);\n' +
  '  FragColor = vec4(x, 0.0, 0.0, 1.0);\n}\n';
const askLine = 'This link carries edited shaders: Run them, or keep the lesson';

// The fragment the page writes for an edited pair.
function editFragment(edited) {
  return '#edit=' + zlib.deflateRawSync(Buffer.from(JSON.stringify(edited))).toString('base64url');
}

// After a reload, the question for a pair that did not draw here the last time it ran.
async function expectReloadAsksAgain(page) {
  await page.reload();
  await page.waitForFunction(() => viewerPage.frames > 2);
  await expect(
    page.getByText(
      'The edited shaders of this link were not run: they did not ' +
        'draw the last time they ran here. Run them, or keep the ' +
        'lesson',
    ),
  ).toBeVisible();
}

function notices(page) {
  return page.getByRole('log', {name: 'Notices'});
}

// The browser's frames stop once the page notes a pair it is trying, as when the GPU hangs
// on it; with `delayMs`, every frame asked for in that long after the note waits to its end,
// as when the GPU is slow with it.
async function stallFramesWhileTrying(page, delayMs = null) {
  await page.addInitScript((delay) => {
    const request = window.requestAnimationFrame.bind(window);
    let stallEnd = null;
    window.requestAnimationFrame = (callback) =>
      request((time) => {
        if (sessionStorage.getItem('quorvalight.trying') === null && stallEnd === null)
          return callback(time);
        if (delay === null) return undefined;
        stallEnd = stallEnd || performance.now() + delay;
        const wait = stallEnd - performance.now();
        if (wait <= 0) return callback(time);
        setTimeout(() => callback(performance.now()), wait);
        return undefined;
      });
  }, delayMs);
}

test(
  'a link whose shader loops long opens with the lesson drawing and asks first; Keep ' +
    'the lesson forgets the edit',
  async ({viewer, page}) => {
    await viewer.open(`/?clock=${CLOCK}` + editFragment({fragment: longLoopFragment}));
    await expect(page.getByText(askLine)).toBeVisible();
    await viewer.expectFrame('quad_type01');
    expect(await editorText(page, 'fragment')).toBe(longLoopFragment);
    await viewer.framesLater(10);
    expect(await viewer.panelLines()).toHaveLength(1);
    await expect(viewer.status()).toHaveText('Running.');

    await page.getByRole('button', {name: 'Keep the lesson'}).click();
    await expect(page.getByText(askLine)).toBeHidden();
    await expect.poll(() => editorText(page, 'fragment')).toBe(lesson.fragment);
    await expect.poll(() => page.url()).toBe(viewer.origin + `/?clock=${CLOCK}`);
    await viewer.expectFrame('quad_type01');
  },
);

test(
  "Run runs a link's edit, line ends as the editor counts them; the choice holds for " +
    'that text in this tab and no other',
  async ({viewer, page, context}) => {
    const crFragment = magentaFragment.replace(/\n/g, '\r');
    const link = viewer.origin + `/?clock=${CLOCK}` + editFragment({fragment: crFragment});
    await viewer.open(link);
    await expect(page.getByText(askLine)).toBeVisible();
    expect(await magentaShare(viewer)).toBe(0);
    expect(await editorText(page, 'fragment')).toBe(magentaFragment);

    await page.getByRole('button', {name: 'Run them'}).click();
    await expect.poll(() => magentaShare(viewer), {timeout: 3000}).toBeGreaterThan(0.03);
    await expect(page.getByText(askLine)).toBeHidden();
    expect((await viewer.panelLines()).slice(1)).toEqual([rebuiltLine]);

    // The same tab, reloaded: no question.
    await page.reload();
    await page.waitForFunction(() => viewerPage.frames > 2);
    await expect.poll(() => magentaShare(viewer), {timeout: 3000}).toBeGreaterThan(0.03);
    await expect(page.getByText(askLine)).toBeHidden();

    const other = await context.newPage();
    await other.goto(link);
    await other.waitForFunction(() => typeof viewerPage !== 'undefined' && viewerPage.frames > 2);
    await expect(other.getByText(askLine)).toBeVisible();
    await other.close();
  },
);

test(
  "the question shows the link's lines against the lesson, and the build line says they " +
    'have not run until Run them',
  {tag: '@firefox'},
  async ({viewer, page}) => {
    // A line put in, one changed and one taken out, apart: hunks of their own, the later
    // ones numbered in the edit past the line put in.
    const lines = lesson.fragment.split('\n');
    const changed = lines.indexOf('        color = vertexColor;');
    const removed = changed + 4;
    const edited = [
      ...lines.slice(0, 2),
      '// tried here',
      ...lines.slice(2, changed),
      '        color = vec3(1.0, 0.0, 1.0);',
      ...lines.slice(changed + 1, removed),
      ...lines.slice(removed + 1),
    ].join('\n');
    await viewer.open(`/?clock=${CLOCK}` + editFragment({fragment: edited}));
    await expect(page.getByText(askLine)).toBeVisible();
    const rows = page
      .getByRole('list', {name: 'Fragment shader: the lines changed'})
      .getByRole('listitem');
    const seen = await rows.evaluateAll((items) =>
      items.map((item) => [
        item.className,
        item.querySelector('.diff-mark').textContent,
        item.querySelector('code').textContent,
      ]),
    );
    expect(seen).toEqual([
      ['added', '+ 3', '// tried here'],
      ['removed', `− ${changed + 1}`, '        color = vertexColor;'],
      ['added', `+ ${changed + 2}`, '        color = vec3(1.0, 0.0, 1.0);'],
      ['removed', `− ${removed + 1}`, "        // Type 2: set 1's picture, unlit."],
    ]);
    await expect(rows.nth(3)).toContainText(`line ${removed + 1} taken out: ${lines[removed]}`);
    await expect(page.getByText('Vertex shader, against the lesson:')).toHaveCount(0);

    const build = page.getByRole('status', {name: 'Build'});
    await expect(build).toHaveText(
      "Not run yet: the link's edit waits for Run them; the lesson draws.",
    );
    await page.getByRole('button', {name: 'Run them'}).click();
    await expect(build).toHaveText('Built');
    await expect(page.getByText(askLine)).toBeHidden();
  },
);

test('a long edit shows its first changed lines and counts the rest', async ({viewer, page}) => {
  await viewer.open(`/?clock=${CLOCK}` + editFragment({fragment: longLoopFragment}));
  const rows = page
    .getByRole('list', {name: 'Fragment shader: the lines changed'})
    .getByRole('listitem');
  await expect(rows).toHaveCount(8);
  // Nearly every line of the lesson is taken out, and the loop's put in.
  const more = Number(
    (await page.getByText(/^and \d+ more changed lines$/).textContent()).split(' ')[1],
  );
  const lessonLines = lesson.fragment.split('\n').length;
  expect(more).toBeGreaterThan(lessonLines - 8);
  expect(more).toBeLessThan(lessonLines + longLoopFragment.split('\n').length);
});

test('a pair that hangs the frames is not run again by the reload that follows', async ({
  viewer,
  page,
}) => {
  await stallFramesWhileTrying(page);
  await viewer.open(`/?clock=${CLOCK}` + editFragment({fragment: magentaFragment}));
  await page.getByRole('button', {name: 'Run them'}).click();
  await expect(notices(page)).toContainText('The edited pair has drawn nothing for 2 s', {
    timeout: 5000,
  });
  await expectReloadAsksAgain(page);
  await viewer.framesLater(5);
  expect(await magentaShare(viewer)).toBe(0);
  await viewer.expectFrame('quad_type01');
});

test('a pair whose first frame comes over 2 s late gives way to the last that drew', async ({
  viewer,
  page,
}) => {
  await stallFramesWhileTrying(page, 2500);
  await viewer.openPinned();
  await page.getByLabel('Fragment shader').click();
  await page.keyboard.press('Control+A');
  await page.keyboard.insertText(magentaFragment);
  await expect(notices(page)).toContainText(
    /^The edited pair took 2\.\d s to draw, over 2 s: the last pair that drew is back\./,
    {timeout: 6000},
  );
  await viewer.framesLater();
  await viewer.expectFrame('quad_type01');
  expect(await editorText(page, 'fragment')).toBe(magentaFragment);
  expect((await viewer.panelLines()).slice(1)).toEqual([rebuiltLine, rebuiltLine]);
});

test('a lost context comes back with every object and the last pair that drew', async ({
  viewer,
  page,
}) => {
  // The extension is asked for while there is a context to ask.
  const lose = (how) => page.evaluate((h) => window.loseContext[h](), how);
  await viewer.open(`/?type=12&mesh=cube&clock=${CLOCK}`);
  await page.evaluate(() => {
    window.loseContext = document
      .getElementById('canvas')
      .getContext('webgl2')
      .getExtension('WEBGL_lose_context');
  });
  await lose('loseContext');
  await expect(viewer.status()).toContainText('WebGL context away');
  await lose('restoreContext');
  await expect(viewer.status()).toHaveText('Running.');
  await expect(notices(page)).toContainText('The WebGL context was lost and is back');
  await viewer.framesLater();
  await viewer.expectFrame('cube_type12');

  await page.getByLabel('Fragment shader').click();
  await page.keyboard.press('Control+A');
  await page.keyboard.insertText(magentaFragment);
  await expect.poll(() => magentaShare(viewer), {timeout: 3000}).toBeGreaterThan(0.03);
  await viewer.framesLater(5);
  await lose('loseContext');
  await lose('restoreContext');
  await expect(viewer.status()).toHaveText('Running.');
  await viewer.framesLater();
  expect(await magentaShare(viewer)).toBeGreaterThan(0.03);
});

// The lesson's fragment shader with a loop of `steps` before the switch in main: a
// stranger's link that would hold SwiftShader for minutes at every frame. (llvmpipe, under
// Firefox, ends any loop after 65,535 turns, so there it costs a frame some 0.5 s, and the
// pair draws.)
function hangingFragment(steps) {
  const at = '    vec3 color = vec3(0.0);\n    switch (renderingType) {';
  if (!lesson.fragment.includes(at)) throw new Error("the lesson's main has moved");
  return lesson.fragment.replace(
    at,
    '    float hang = 0.0;\n' +
      `    for (int i = 0; i < ${steps}; ++i)\n` +
      '        hang += sin(hang + float(i));\n' +
      '    if (hang > 1e30)\n' +
      '        discard;\n' +
      at,
  );
}
const droppedLine =
  'Shader pair dropped: a frame with it would take over 2 s; the last good pair draws on';
const droppedNotice =
  'The edited pair was not run: a frame with it would take over 2 s. The last pair that ' +
  'drew goes on; the editors keep the edit.';
const lessonPinned = `/?clock=${CLOCK}`;

for (const steps of [1e8]) {
  test(
    `a link whose loop of ${steps.toExponential()} steps is run on purpose gives the lesson ` +
      'back within 5 s, another tab draws on, and the reload asks again',
    async ({viewer, page, context}) => {
      const other = await context.newPage();
      await other.goto(viewer.origin + lessonPinned);
      await other.waitForFunction(() => typeof viewerPage !== 'undefined' && viewerPage.frames > 2);
      await viewer.open(lessonPinned + editFragment({fragment: hangingFragment(steps)}));
      // A tab behind another draws nothing in Firefox: each is brought forward to be watched.
      await page.bringToFront();
      await expect(page.getByText(askLine)).toBeVisible();
      const framesAtRun = await viewer.frameCount();

      await page.getByRole('button', {name: 'Run them'}).click();
      const ranAt = Date.now();
      await page.waitForFunction(
        ([frames, text]) =>
          viewerPage.frames > frames + 3 &&
          document.getElementById('notices').textContent.includes(text),
        [framesAtRun, droppedNotice],
        {timeout: 55000, polling: 50},
      );
      const backAfter = Date.now() - ranAt;
      console.log(`${test.info().project.name}: the lesson back ${backAfter} ms after Run them`);
      expect(backAfter, `the lesson back after ${backAfter} ms`).toBeLessThan(5000);
      await expect.poll(async () => (await viewer.panelLines()).slice(1)).toEqual([droppedLine]);
      await viewer.expectFrame('quad_type01');
      await other.bringToFront();
      const otherFrames = await other.evaluate(() => viewerPage.frames);
      await other.waitForFunction((n) => viewerPage.frames > n + 5, otherFrames, {timeout: 2000});
      await other.close();
      await page.bringToFront();

      // Judged and dropped, not chosen: the reload asks as for any link.
      await page.reload();
      await page.waitForFunction(() => viewerPage.frames > 2);
      await expect(page.getByText(askLine)).toBeVisible();
      await viewer.expectFrame('quad_type01');
    },
  );
}

test(
  'a context lost while a pair is on trial forgets it: the lesson comes back, and the ' +
    'reload asks again',
  {tag: '@firefox'},
  async ({viewer, page}) => {
    // The loss comes while the trial is on: as its note is written, once the task that wrote
    // it has run. A poll for the note can miss a trial that a busy machine ends early, and a
    // busy page may not run the poll's timers meanwhile.
    await page.addInitScript(() => {
      const setItem = Storage.prototype.setItem;
      Storage.prototype.setItem = function (key, value) {
        setItem.call(this, key, value);
        if (key === 'quorvalight.trying' && window.loseOnTrial) {
          window.loseOnTrial = false;
          queueMicrotask(() => window.loseContext.loseContext());
        }
      };
    });
    const link = lessonPinned + editFragment({fragment: magentaFragment});
    await viewer.open(link);
    await page.evaluate(() => {
      window.loseContext = document
        .getElementById('canvas')
        .getContext('webgl2')
        .getExtension('WEBGL_lose_context');
      window.loseOnTrial = true;
    });
    await page.getByRole('button', {name: 'Run them'}).click();
    await expect(viewer.status()).toContainText('WebGL context away');
    await page.evaluate(() => window.loseContext.restoreContext());
    await expect(notices(page)).toContainText(
      'The WebGL context was lost while the edited pair drew: it was not run again, and ' +
        'the viewer goes on with the last pair that drew.',
    );
    await expect(viewer.status()).toHaveText('Running.');
    const files = await page.evaluate(() =>
      window.Module.FS.readFile('Quorvalight_Multiple_Lights_Shader.fs', {encoding: 'utf8'}),
    );
    expect(files).toBe(lesson.fragment);
    expect(await editorText(page, 'fragment')).toBe(magentaFragment);
    const kept = await page.evaluate(() => [
      sessionStorage.getItem('quorvalight.trying'),
      JSON.parse(sessionStorage.getItem('quorvalight.chosen') || '[]'),
    ]);
    expect(kept[0]).toMatch(/^[0-9a-f]{64}$/);
    expect(kept[1]).not.toContain(kept[0]);
    await viewer.framesLater(5);
    await viewer.expectFrame('quad_type01');

    await expectReloadAsksAgain(page);
    await viewer.expectFrame('quad_type01');
  },
);

// Each bound: what the address carries, and the line beside the picture and in the console.
const tooMany = Array.from({length: 39}, () => 'mesh=cube').join('&');
const bounds = [
  {
    what: '40 parameters',
    where: `/?clock=${CLOCK}&${tooMany}`,
    line: 'Address: 8 more parameters ignored, at most 32 are read',
  },
  {
    what: 'a value of 20,000 characters',
    where: `/?clock=${CLOCK}&type=${'1'.repeat(20000)}`,
    line: `Address: type=${'1'.repeat(27)}… ignored, names and values are at most 64 characters`,
  },
  {
    what: 'a NUL in a value',
    where: `/?clock=${CLOCK}&type=5%00junk`,
    line: 'Address: type=5?junk ignored, it holds a NUL character',
  },
  {
    what: 'a fragment over 64 KB',
    where: `/?clock=${CLOCK}#edit=${'A'.repeat(70000)}`,
    line: "Address: the edited shader text ignored, the link's edit is over 64 KB",
  },
  {
    what: 'an edit inflating past 256 KB',
    where: `/?clock=${CLOCK}` + editFragment({fragment: '//' + ' '.repeat(300 * 1024)}),
    line: 'Address: the edited shader text ignored, it inflates to over 256 KB',
  },
  {
    what: 'a NUL in the edited text',
    where: `/?clock=${CLOCK}` + editFragment({fragment: magentaFragment + '\0junk'}),
    line: 'Address: the edited shader text ignored, it holds a NUL character',
  },
];

test('every bound on a link has its line, and the lesson draws as it starts', async ({
  viewer,
  page,
}) => {
  for (const b of bounds) {
    await test.step(b.what, async () => {
      // A new document each time, though only the fragment may differ.
      await page.goto('about:blank');
      await viewer.open(b.where);
      await expect(notices(page)).toHaveText(b.line);
      await expect.poll(() => viewer.panelLines()).toContain(b.line);
      const lines = await viewer.panelLines();
      expect(lines[0].startsWith(VERSION_PREFIX)).toBe(true);
      await expect(viewer.readoutRow('rendering type')).toHaveText(/^1: /);
      expect(await editorText(page, 'fragment')).toBe(lesson.fragment);
      await expect(page.getByText(askLine)).toBeHidden();
    });
  }
  await viewer.expectFrame('quad_type01');
});

test('4,000 parameters cost the start what none do', async ({viewer, page}) => {
  const firstFrame = async (where) => {
    await viewer.open(where);
    return page.evaluate(() => viewerPage.firstFrameAt);
  };
  const plain = await firstFrame('/');
  const many = Array.from({length: 4000}, (_, i) => `p${i}=${i}`).join('&');
  const crowded = await firstFrame('/?' + many);
  expect(crowded - plain).toBeLessThan(2000);
  await expect(notices(page)).toContainText(
    'Address: 3968 more parameters ignored, at most 32 are read',
  );
});

// The browser's own handling of so long an address (the request, the history entry, the
// test's instrumentation) is not the page's: what is bounded is the page's reading of it.
test("a query of 2 MB costs the page's reading of the address what a plain one does", async ({
  viewer,
  page,
}) => {
  const reading = async (where) => {
    await viewer.open(where);
    return page.evaluate(() => [viewerPage.addressReadMs, viewerPage.firstFrameAt]);
  };
  const [plainMs, plainFirst] = await reading('/');
  const parameters = 500000;
  const query = Array.from({length: parameters}, () => 'p=1').join('&');
  expect(query.length).toBeGreaterThan(1.9e6);
  const [crowdedMs, crowdedFirst] = await reading('/?' + query);
  console.log(
    `address read: ${plainMs} ms plain, ${crowdedMs} ms at 2 MB; first frame ` +
      `${plainFirst} ms and ${crowdedFirst} ms`,
  );
  expect(crowdedMs - plainMs).toBeLessThan(500);
  await expect(notices(page)).toContainText(
    `Address: ${parameters - 32} more parameters ignored, at most 32 are read`,
  );
});

test('clock values are written as they are read', async ({viewer, page}) => {
  for (const seconds of ['0', '0.5', '1.7', '10', '120', '0.00001']) {
    await viewer.open(`/?clock=${seconds}`);
    await expect.poll(() => page.url()).toBe(viewer.origin + `/?clock=${seconds}`);
    expect(await viewer.panelLines()).toHaveLength(1);
  }
});

test('what is compiled is what is shown: version lines, and a NUL in the editor', async ({
  viewer,
  page,
}) => {
  await viewer.openPinned();
  const typeFragment = async (text) => {
    await page.getByLabel('Fragment shader').click();
    await page.keyboard.press('Control+A');
    await page.keyboard.insertText(text);
  };
  await typeFragment(magentaFragment.replace('#version 330 core', '#versionXYZ junk'));
  await expect
    .poll(() => viewer.panelLines(), {timeout: 3000})
    .toContain('ERROR::SHADER_COMPILATION_ERROR of type: FRAGMENT');
  expect(await magentaShare(viewer)).toBe(0);

  await typeFragment('// a comment, then the version line\n\n' + magentaFragment);
  await expect.poll(() => magentaShare(viewer), {timeout: 3000}).toBeGreaterThan(0.03);

  const rebuilds = (await viewer.panelLines()).length;
  await page.evaluate(() =>
    viewerPage.editors.fragment.dispatch({
      changes: {from: viewerPage.editors.fragment.state.doc.line(3).from, insert: '\0'},
    }),
  );
  await expect(notices(page)).toContainText(
    'The fragment shader holds a NUL character on line 3, where the compiler would stop ' +
      'reading: the pair is not built until it is taken out.',
  );
  await viewer.framesLater(10);
  expect(await viewer.panelLines()).toHaveLength(rebuilds);
  expect(await magentaShare(viewer)).toBeGreaterThan(0.03);
});

test('Copy link refuses an edit too long to share and offers the files', async ({
  viewer,
  page,
  context,
}) => {
  await viewer.openPinned();
  await page.waitForFunction(() => viewerPage.editors !== null);
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  // Digits that deflate poorly: some 40 KB of address.
  let seed = 1;
  let noise = '';
  while (noise.length < 60000) {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    noise += (seed % 1000003).toString(36);
  }
  await page.evaluate(
    (text) => viewerPage.editors.fragment.dispatch({changes: {from: 0, insert: text}}),
    `// ${noise}\n`,
  );
  await expect.poll(() => page.url().length, {timeout: 5000}).toBeGreaterThan(32 * 1024);
  await page.getByRole('button', {name: 'Copy link'}).click();
  await expect(
    page.getByText(
      'This edit is too long to share as a link (at most 32 KB); ' +
        'save the shaders as files instead.',
    ),
  ).toBeVisible();
  const downloads = [];
  page.on('download', (d) => downloads.push(d));
  await page.getByRole('button', {name: 'Save the shaders as files'}).click();
  await expect.poll(() => downloads.length).toBe(2);
  const names = downloads.map((d) => d.suggestedFilename()).sort();
  expect(names).toEqual([
    'Quorvalight_Multiple_Lights_Shader.fs',
    'Quorvalight_Multiple_Lights_Shader.vs',
  ]);
  const saved = fs.readFileSync(
    await downloads.find((d) => d.suggestedFilename().endsWith('.fs')).path(),
    'utf8',
  );
  expect(saved).toBe(`// ${noise}\n` + lesson.fragment);
});
