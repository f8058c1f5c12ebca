// What every learner reaches, at every size of the layout's: no serious accessibility fault
// (contrast among them) in the states a lesson passes through, the focus back on the
// picture once the link's question is answered, every key the page takes in the controls
// table, and the page's icon asked for and found.
import AxeBuilder from '@axe-core/playwright';
import {test, expect} from './viewer.js';
import {referenceClock} from '../browser.js';
import {lesson, magentaFragment, typeInto, wholeEditFragment} from './lesson.js';
import {screens} from './screens.js';

test.use({picturePinned: false});

const linkAddress = `/?clock=${referenceClock}` + wholeEditFragment({fragment: magentaFragment});

// Each state as the learner reaches it, from the pinned start or from a link.
const states = {
  stopped: async (viewer) => {
    await viewer.openPinned();
    await viewer.canvas().focus();
    await viewer.pressEscape();
    await expect(viewer.status()).toHaveText(/^The viewer has stopped/);
  },
  'a failing build': async (viewer, page) => {
    await viewer.openPinned();
    await page.waitForFunction(() => viewerPage.editors !== null);
    // A name never declared: the driver blames that line. Under it a line with a type's
    // name, where the cursor ends, tinted as the active line.
    await typeInto(
      page,
      'fragment',
      lesson.fragment.replace(
        'color = vertexColor;',
        'color = vec3(neverDeclared);\n        vec3 unused = color;',
      ),
    );
    await expect(page.getByRole('status', {name: 'Build'})).toContainText('Build failed: ', {
      timeout: 3000,
    });
    // The blamed line drawn in the editor, with its messages.
    await page.getByRole('status', {name: 'Build'}).getByRole('button').first().click();
    await expect(page.locator('.cm-failingLine')).toBeVisible();
    await page.keyboard.press('ArrowDown');
    await expect(page.locator('#fragment-editor .cm-activeLine')).toHaveText(/vec3 unused/);
  },
  'the wipe on': async (viewer, page) => {
    await viewer.openPinned();
    await page.getByRole('button', {name: 'F2: wipe between two types'}).click();
    await expect(page.locator('#wipe-handle')).toBeVisible();
  },
  'a panel group open': async (viewer, page) => {
    await viewer.openPinned();
    const group = page.locator('#scene-values summary', {hasText: /^Light 6/});
    await group.click();
    await expect(page.locator('#scene-values details[open]')).toHaveCount(1);
    await group.scrollIntoViewIfNeeded();
  },
  "a link's question pending": async (viewer, page) => {
    await viewer.open(linkAddress);
    await expect(page.getByText('This link carries edited shaders')).toBeVisible();
    // The question, its changes and its answers in view with the picture, unscrolled.
    await expect(
      page.getByRole('list', {name: 'Fragment shader: the lines changed'}),
    ).toBeVisible();
    await expect(page.getByRole('button', {name: 'Run them'})).toBeInViewport();
    await expect(page.getByRole('button', {name: 'Keep the lesson'})).toBeInViewport();
  },
};

for (const size of screens)
  test.describe(`at ${size.width} x ${size.height}`, () => {
    test.use({viewport: size});
    for (const [name, reach] of Object.entries(states))
      test(`no serious accessibility fault with ${name}`, async ({viewer, page}) => {
        await reach(viewer, page);
        await page.waitForFunction(() => viewerPage.editors !== null);
        const results = await new AxeBuilder({page}).analyze();
        const serious = results.violations
          .filter((v) => ['serious', 'critical'].includes(v.impact))
          .map(
            (v) => `${v.id}: ${v.nodes.map((n) => `${n.target} ${n.failureSummary}`).join('; ')}`,
          );
        expect(serious).toEqual([]);
      });
  });

for (const button of ['Run them', 'Keep the lesson'])
  test(`after ${button} the keys are the picture's again`, async ({viewer, page}) => {
    await viewer.open(linkAddress);
    await page.getByRole('button', {name: button}).click();
    await expect(page.getByText('This link carries edited shaders')).toBeHidden();
    await expect(viewer.canvas()).toBeFocused();
    await viewer.press(['r']);
    await expect(viewer.readoutRow('rendering type')).toHaveText(/^2: /);
  });

test('the controls table names every key the page takes, and the icon is found', async ({
  viewer,
  page,
}) => {
  await viewer.openPinned();
  const legend = page.locator('#legend tbody');
  for (const input of [
    'R',
    'Escape',
    'F1',
    'F2',
    'F3',
    '[ and ]',
    'F12',
    'Tab',
    'Ctrl+F in an editor',
    'Left, Right, Home, End on the divider',
    'Left, Right, Page Up, Page Down, Home, End on the wipe line',
    'the buttons under the picture, clicked or by Space or Enter',
  ])
    await expect(legend.getByRole('cell', {name: input, exact: true})).toHaveCount(1);
  await expect(legend.getByRole('row', {name: /^F12 /})).toHaveText(
    'F12on the desktop a PNG of the frame; here the Save picture button',
  );

  const icon = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="icon"]');
    const answer = await fetch(link.href);
    return {status: answer.status, type: answer.headers.get('content-type')};
  });
  expect(icon).toEqual({status: 200, type: 'image/png'});
  expect(viewer.requests.filter((r) => !/^200 /.test(r))).toEqual([]);
});
