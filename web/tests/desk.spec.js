// The page as a learner's desk: the keyboard reaches everything and keys reach the viewer
// only from the picture, edits survive a stop, the build's state stands beside the picture
// with a way to each fault, links are short, the editor searches, the phone sees the
// picture while it edits, and an accessibility scan finds nothing serious.
import AxeBuilder from '@axe-core/playwright';
import {test, expect} from './viewer.js';
import {editorText, lesson, magentaFragment, typeInto} from './lesson.js';

// The accessible name of what has the focus, as a screen reader would say it.
function focusedName(page) {
  return page.evaluate(() => {
    const e = document.activeElement;
    return e.getAttribute('aria-label') || e.textContent.trim() || e.tagName;
  });
}

test('Tab and Shift+Tab walk every control in reading order; keys act only on the canvas', async ({
  viewer,
  page,
}) => {
  await viewer.openPinned();
  await page.waitForFunction(() => viewerPage.editors !== null);
  expect(await focusedName(page)).toMatch(/^The viewer: /);
  const order = [
    'Pause',
    'Inspect a pixel (F3)',
    'Save picture',
    'Copy link',
    'F2: wipe between two types',
    "F4: wipe the lesson's pair against the edit",
    'Left of the line',
    'Right of the line',
    'Record',
    'Up: fly forward',
    'Down: fly back',
    'Left: fly left',
    'Right: fly right',
    'P: wireframe',
    'R: next rendering type',
    'S: quad or cube',
    'M: one built-in material, or a table of ten',
    'C: next type of the circling light',
    'E: next colour theme',
    'Console',
    'Between the picture and the code',
    'Reset',
    // Type 1's text names one function, a link to it.
    'main',
    'Go to type 1',
    'Fragment shader',
    'Vertex shader',
  ];
  const walked = [];
  for (let i = 0; i < order.length; i++) {
    await page.keyboard.press('Tab');
    walked.push(await focusedName(page));
  }
  expect(walked).toEqual(order);
  for (const name of order.slice(0, -1).reverse()) {
    await page.keyboard.press('Shift+Tab');
    expect(await focusedName(page)).toBe(name);
  }
  // On a button the viewer's keys do nothing, and the focus is drawn.
  await page.getByRole('button', {name: 'Pause'}).focus();
  expect(await page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle)).toBe(
    'solid',
  );
  await viewer.press(['r', 's']);
  await viewer.framesLater();
  await expect(viewer.readoutRow('rendering type')).toHaveText(/^1: /);
  await viewer.canvas().focus();
  await viewer.press(['r']);
  await expect(viewer.readoutRow('rendering type')).toHaveText(/^2: /);
});

test(
  'Escape stops the viewer only from the canvas; an edit after the stop is kept, and ' +
    'Start again runs it',
  async ({viewer, page}) => {
    await viewer.openPinned();
    await page.getByRole('button', {name: 'Copy link'}).focus();
    await viewer.pressEscape();
    await viewer.framesLater(5);
    expect(await page.evaluate(() => viewerPage.stopped)).toBe(false);

    await viewer.canvas().focus();
    await viewer.pressEscape();
    await expect(viewer.status()).toHaveText(
      'The viewer has stopped (Escape on the picture). Edits are kept in the address.',
    );
    await typeInto(page, 'fragment', magentaFragment);
    await expect.poll(() => new URL(page.url()).hash, {timeout: 3000}).toMatch(/^#lines=/);
    await page.getByRole('button', {name: 'Start again'}).click();
    await page.waitForFunction(() => typeof viewerPage !== 'undefined' && viewerPage.frames > 2);
    expect(await editorText(page, 'fragment')).toBe(magentaFragment);
    await expect(page.getByText('This link carries edited shaders')).toBeHidden();
    await expect.poll(() => viewer.panelLines(), {timeout: 3000}).toContain('Shader pair rebuilt');
  },
);

test(
  'the build line says what failed, each fault a way to its line, marked in the gutter ' +
    'and on the scroll bar',
  async ({viewer, page}) => {
    await viewer.openPinned();
    const build = page.getByRole('status', {name: 'Build'});
    await expect(build).toHaveText('Built');
    // A dropped ';' deep in the file: the compiler blames the line after it.
    const lines = lesson.fragment.split('\n');
    const at = lines.findIndex((l, i) => i > 100 && /;\s*$/.test(l) && !l.trim().startsWith('//'));
    lines[at] = lines[at].replace(/;\s*$/, '');
    await typeInto(page, 'fragment', lines.join('\n'));
    await expect(build).toContainText('Build failed: fragment shader line ', {timeout: 3000});
    await expect(build).toContainText('(the fault may be at the end of the line before)');
    await expect(build).toContainText('; the last good build is drawing');
    await expect(page.locator('.cm-scrollMarks span.error')).toHaveCount(1);

    await page.keyboard.press('Control+Home');
    const fault = build.getByRole('button').first();
    const blamed = Number((await fault.textContent()).match(/line (\d+)/)[1]);
    expect(blamed - (at + 1)).toBeGreaterThanOrEqual(0);
    expect(blamed - (at + 1)).toBeLessThanOrEqual(2);
    await fault.click();
    const editor = page.getByLabel('Fragment shader');
    await expect(editor).toBeFocused();
    expect(
      await page.evaluate(() => {
        const state = viewerPage.editors.fragment.state;
        return state.doc.lineAt(state.selection.main.head).number;
      }),
    ).toBe(blamed);
    await expect(editor.locator('.cm-failingLine')).toBeInViewport();
    await expect(page.locator('.cm-faultGutter .cm-faultMark')).toHaveCount(1);

    await typeInto(page, 'fragment', lesson.fragment);
    await expect(build).toHaveText('Built', {timeout: 3000});
    await expect(page.locator('.cm-scrollMarks span')).toHaveCount(0);
  },
);

// Where the blamed line and the words under it stand in the part of the editor the learner
// sees: the editor's scroller within the window, below the picture where the picture stays
// at the top (a phone), and whether anything lies over the words.
function faultSeen(page) {
  return page.evaluate(() => {
    const scroller = document.querySelector('#fragment-editor .cm-scroller');
    const outer = scroller.getBoundingClientRect();
    const stage = document.getElementById('stage');
    const stuck = getComputedStyle(stage).position === 'sticky';
    const top = Math.max(outer.top, 0, stuck ? stage.getBoundingClientRect().bottom : 0);
    const bottom = Math.min(outer.bottom, innerHeight);
    const line = document.querySelector('#fragment-editor .cm-failingLine').getBoundingClientRect();
    const words = document.querySelector('#fragment-editor .cm-driverMessage');
    const box = words.getBoundingClientRect();
    const onTop = (x, y) => words.contains(document.elementFromPoint(x, y));
    return {
      // 0 at the top of the seen part, 1 at its bottom.
      lineAt: ((line.top + line.bottom) / 2 - top) / (bottom - top),
      wordsInside:
        box.top >= top &&
        box.bottom <= bottom &&
        box.left >= outer.left &&
        box.right <= outer.right,
      wordsOnTop: onTop(box.left + 4, box.top + 2) && onTop(box.left + 4, box.bottom - 2),
      wordsBelowLine: box.top >= line.bottom - 1,
      words: words.textContent,
    };
  });
}

for (const size of [
  {width: 1280, height: 800},
  {width: 390, height: 844},
])
  test.describe(`at ${size.width} x ${size.height}`, () => {
    test.use({viewport: size, picturePinned: false});

    test(
      "a fault's button leaves its line in the middle of the editor, the build line's " +
        'words and the hint under it',
      async ({viewer, page}) => {
        await viewer.openPinned();
        const build = page.getByRole('status', {name: 'Build'});
        // A dropped ';' far down: the compiler blames the next line, with a syntax error.
        const lines = lesson.fragment.split('\n');
        const at = lines.findIndex(
          (l, i) => i > 150 && /;\s*$/.test(l) && !l.trim().startsWith('//'),
        );
        lines[at] = lines[at].replace(/;\s*$/, '');
        await typeInto(page, 'fragment', lines.join('\n'));
        await expect(build).toContainText('(the fault may be at the end of the line before)', {
          timeout: 3000,
        });
        const fault = build.getByRole('button').first();
        const said = (await fault.textContent()).replace(/^fragment shader /, '');
        // From the editor's top, as a learner would be after reading the start.
        await page.keyboard.press('Control+Home');
        await page.evaluate(() => window.scrollTo(0, 0));
        await fault.click();
        await expect(page.locator('#fragment-editor .cm-failingLine')).toBeVisible();
        // Let the scroll settle: lines out of view had guessed heights.
        await viewer.framesLater(4);
        const seen = await faultSeen(page);
        expect(seen.words).toBe(said);
        expect(seen.words).toMatch(
          /^line \d+: .*\(the fault may be at the end of the line before\)$/,
        );
        expect(seen.lineAt).toBeGreaterThan(0.25);
        expect(seen.lineAt).toBeLessThan(0.6);
        expect(seen).toMatchObject({wordsInside: true, wordsOnTop: true, wordsBelowLine: true});
      },
    );
  });

test('an unlit type says where an edit to the lighting shows', async ({viewer, page}) => {
  await viewer.openPinned();
  const where = page.getByText(/^Type 1 is unlit: an edit to the lighting shows from type 4 on/);
  await expect(where).toBeVisible();
  await viewer.press(['r', 'r', 'r']);
  await expect(viewer.readoutRow('rendering type')).toHaveText(/^4: /);
  await expect(where).toBeHidden();
  await expect(page.getByText(/is unlit/)).toHaveCount(0);
});

test('a one-line edit makes a short link that opens with the edit', async ({
  viewer,
  page,
  context,
}) => {
  await viewer.openPinned();
  const lines = lesson.fragment.split('\n');
  const at = Math.floor(lines.length / 2);
  lines[at] = lines[at] + ' // tried a change here';
  await typeInto(page, 'fragment', lines.join('\n'));
  await expect.poll(() => new URL(page.url()).hash, {timeout: 3000}).toMatch(/^#lines=/);
  expect(page.url().length).toBeLessThan(400);

  const other = await context.newPage();
  await other.goto(page.url());
  await other.waitForFunction(() => typeof viewerPage !== 'undefined' && viewerPage.frames > 2);
  expect(await editorText(other, 'fragment')).toBe(lines.join('\n'));
  await expect(other.getByText('This link carries edited shaders')).toBeVisible();
  await other.close();
});

test('Ctrl+F finds text the editor has not drawn', async ({viewer, page}) => {
  await viewer.openPinned();
  await page.getByLabel('Fragment shader').click();
  await page.keyboard.press('Control+Home');
  await page.keyboard.press('Control+f');
  const find = page.getByRole('textbox', {name: 'Find'});
  await expect(find).toBeFocused();
  // A word whose first use is far below the lines the editor draws.
  const lines = lesson.fragment.split('\n');
  let word = null;
  for (let i = 100; i < lines.length && !word; i++)
    word = (lines[i].match(/[A-Za-z_]\w{5,}/g) || []).find(
      (w) => lesson.fragment.indexOf(w) >= lines.slice(0, i).join('\n').length,
    );
  expect(word).toBeTruthy();
  await find.pressSequentially(word);
  await find.press('Enter');
  const line = await page.evaluate(() => {
    const state = viewerPage.editors.fragment.state;
    return state.doc.lineAt(state.selection.main.head).number;
  });
  expect(line).toBeGreaterThan(100);
  await expect(
    page.locator('.cm-selectionMatch, .cm-searchMatch-selected').first(),
  ).toBeInViewport();
});

for (const size of [
  {width: 1280, height: 800},
  {width: 390, height: 844},
]) {
  test(`no serious accessibility fault at ${size.width} x ${size.height}`, async ({
    viewer,
    page,
  }) => {
    await page.setViewportSize(size);
    await viewer.openPinned();
    await page.waitForFunction(() => viewerPage.editors !== null);
    const results = await new AxeBuilder({page}).analyze();
    const serious = results.violations
      .filter((v) => ['serious', 'critical'].includes(v.impact))
      .map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(', ')}`);
    expect(serious).toEqual([]);
  });
}

test.describe('on a phone', () => {
  test.use({viewport: {width: 390, height: 844}, isMobile: true, hasTouch: true});

  test(
    'the picture stays in view while a line far down is edited; lines wrap; every ' +
      'button is a finger wide; the controls table speaks of touch',
    async ({viewer, page}) => {
      await viewer.openPinned();
      await page.waitForFunction(() => viewerPage.editors !== null);
      await page.evaluate(() => {
        const view = viewerPage.editors.fragment;
        view.dispatch({selection: {anchor: view.state.doc.line(150).from}, scrollIntoView: true});
        view.focus();
      });
      await page.getByLabel('Fragment shader').scrollIntoViewIfNeeded();
      await page.keyboard.insertText('// seen while typing ');
      const canvas = await viewer.canvas().boundingBox();
      expect(canvas.y).toBeGreaterThanOrEqual(0);
      expect(canvas.y + canvas.height).toBeLessThanOrEqual(844);
      const line = page.locator('#fragment-editor .cm-activeLine');
      await expect(line).toBeInViewport();
      const box = await line.boundingBox();
      expect(box.y).toBeGreaterThanOrEqual(canvas.y + canvas.height);

      expect(
        await page.evaluate(() => {
          const scroller = document.querySelector('#fragment-editor .cm-scroller');
          return scroller.scrollWidth <= scroller.clientWidth;
        }),
      ).toBe(true);
      for (const button of await page.locator('#view button:visible').all())
        expect(
          (await button.boundingBox()).height,
          await button.textContent(),
        ).toBeGreaterThanOrEqual(44);
      await expect(page.getByRole('cell', {name: 'pinch on the picture'})).toHaveCount(1);
      await expect(page.getByRole('cell', {name: 'drag on the picture'})).toHaveCount(1);
    },
  );
});
