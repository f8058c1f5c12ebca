// The lesson on one screen: at every size a learner has, the picture, the build line, the
// type's row of the readout, the type's own text and the line being typed in the fragment
// editor are in view together, with the window's scroll bars as the browser draws them; the divider between
// picture and code moves by pointer and by keys; the type's block is in the editor's view
// after R, and "Go to type N" goes to it.
import {test, expect} from './viewer.js';
import {launchOptions, referenceClock} from '../browser.js';
import {editorText} from './lesson.js';
import {screens} from './screens.js';

// The other tests hide the scroll bars (as Playwright does by default in headless mode);
// a learner's window has them.
const withScrollBars = launchOptions();
withScrollBars.args = withScrollBars.args.filter((flag) => flag !== '--hide-scrollbars');
withScrollBars.ignoreDefaultArgs = ['--hide-scrollbars'];

// The share of the element's box inside the window, 0 to 1; where the picture stays at the
// top (a phone), what lies under it is not in view.
function shareInView(page, selector) {
  return page.evaluate((selector) => {
    const element = document.querySelector(selector);
    const box = element.getBoundingClientRect();
    const stage = document.getElementById('stage');
    const stuck = getComputedStyle(stage).position === 'sticky' && !stage.contains(element);
    const top = Math.max(0, stuck ? stage.getBoundingClientRect().bottom : 0);
    const width = Math.min(box.right, innerWidth) - Math.max(box.left, 0);
    const height = Math.min(box.bottom, innerHeight) - Math.max(box.top, top);
    return width > 0 && height > 0 ? (width * height) / (box.width * box.height) : 0;
  }, selector);
}

// The active line's box against the editor's scroller and the window.
function activeLineSeen(page) {
  return page.evaluate(() => {
    const line = document.querySelector('#fragment-editor .cm-activeLine').getBoundingClientRect();
    const scroller = document
      .querySelector('#fragment-editor .cm-scroller')
      .getBoundingClientRect();
    const within = (inner, outer) => inner.top >= outer.top && inner.bottom <= outer.bottom;
    const stage = document.getElementById('stage');
    const stuck = getComputedStyle(stage).position === 'sticky';
    const top = Math.max(0, stuck ? stage.getBoundingClientRect().bottom : 0);
    return {
      inEditor: within(line, scroller),
      inWindow: line.top >= top && line.bottom <= innerHeight,
      text: document.querySelector('#fragment-editor .cm-activeLine').textContent,
    };
  });
}

test.use({launchOptions: withScrollBars, picturePinned: false});

for (const size of screens) {
  const phone = size.width < 600;
  test.describe(`at ${size.width} x ${size.height}`, () => {
    test.use({viewport: size, isMobile: phone, hasTouch: phone});

    test(
      "typing in the type block leaves the picture, the build line, the readout, the type's " +
        'text and the line typed in view',
      async ({viewer, page}) => {
        await viewer.openPinned();
        await page.waitForFunction(() => viewerPage.editors !== null);
        await viewer.canvas().focus();
        await viewer.press(['r', 'r', 'r', 'r', 'r', 'r']);
        await expect(viewer.readoutRow('rendering type')).toHaveText(/^7: /);
        await expect(page.locator('#type-text')).toContainText('Type 7, Phong.');
        // R brought type 7's block into the editor's view, far below where it opened.
        await expect(page.locator('#fragment-editor .cm-typeBlock').first()).toContainText(
          '// Type 7:',
        );
        await expect(page.locator('#fragment-editor .cm-typeBlock').first()).toBeInViewport();

        // The editor scrolled, not the window.
        expect(await page.evaluate(() => scrollY)).toBe(0);
        await page.getByRole('button', {name: 'Go to type 7'}).click();
        await expect(page.getByLabel('Fragment shader')).toBeFocused();
        await page.keyboard.press('End');
        await page.keyboard.press('Enter');
        await page.keyboard.insertText('color = vec3(specularMap1);');
        await expect(page.getByRole('status', {name: 'Build'})).toHaveText('Built', {
          timeout: 3000,
        });
        expect(await editorText(page, 'fragment')).toContain('color = vec3(specularMap1);');

        expect(await shareInView(page, '#canvas')).toBeGreaterThanOrEqual(0.6);
        expect(await shareInView(page, '#build')).toBe(1);
        expect(await shareInView(page, '#status')).toBe(1);
        expect(await shareInView(page, '#readout dd:first-of-type')).toBe(1);
        // The type's own text over the code, whole; on a phone in a shorter room of its own
        // that scrolls, its first words in view.
        expect(await shareInView(page, '#type-text')).toBe(1);
        await expect(page.locator('#type-text')).toContainText('Type 7, Phong.');
        if (phone)
          expect(await page.evaluate(() => document.getElementById('type-text').scrollTop)).toBe(0);
        else
          expect(
            await page.evaluate(() => {
              const box = document.getElementById('type-text');
              return box.scrollHeight <= box.clientHeight;
            }),
          ).toBe(true);
        // The editor and the browser bring the caret into view on their next frames, which a
        // busy machine may delay; on a phone below the picture that stays at the top.
        await expect
          .poll(() => activeLineSeen(page))
          .toMatchObject({
            inEditor: true,
            inWindow: true,
            text: expect.stringContaining('color = vec3(specularMap1);'),
          });
        // The window's scroll bar takes its width, and nothing scrolls sideways.
        if (!phone)
          expect(await page.evaluate(() => document.documentElement.clientWidth)).toBeLessThan(
            size.width,
          );
        expect(await page.evaluate(() => document.documentElement.scrollWidth <= innerWidth)).toBe(
          true,
        );
        expect(await page.evaluate(() => scrollY)).toBe(0);
        if (phone) return;
        // Beside the picture, not under it, with the whole readout in view.
        expect(await shareInView(page, '#readout')).toBe(1);
        const canvas = await viewer.canvas().boundingBox();
        const editor = await page.locator('#fragment-editor .cm-editor').boundingBox();
        expect(editor.x).toBeGreaterThanOrEqual(canvas.x + canvas.width);
        expect(editor.y).toBeLessThan(canvas.y + canvas.height);
        expect(editor.y + editor.height).toBeLessThanOrEqual(size.height);
      },
    );
  });
}

test('the divider moves by keys and by a drag, scaling the picture and not its buffer', async ({
  viewer,
  page,
}) => {
  await page.setViewportSize({width: 1280, height: 800});
  await viewer.openPinned();
  const divider = page.getByRole('separator', {name: 'Between the picture and the code'});
  await expect(divider).toHaveAttribute('aria-valuenow', '50');
  const width = async () => (await viewer.canvas().boundingBox()).width;
  const before = await width();

  await divider.focus();
  await viewer.press(['ArrowLeft', 'ArrowLeft', 'ArrowLeft']);
  await expect(divider).toHaveAttribute('aria-valuenow', '44');
  await expect(divider).toHaveAttribute('aria-valuetext', 'the picture 44 % of the width');
  expect(await width()).toBeLessThan(before - 30);
  await viewer.press(['Home']);
  await expect(divider).toHaveAttribute('aria-valuenow', '30');
  await viewer.press(['End', 'ArrowRight']);
  await expect(divider).toHaveAttribute('aria-valuenow', '70');
  // The keys on the divider are the page's: the viewer's type is where it was.
  await expect(viewer.readoutRow('rendering type')).toHaveText(/^1: /);

  const box = await divider.boundingBox();
  const desk = await page.locator('#desk').boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + 100);
  await page.mouse.down();
  await page.mouse.move(desk.x + desk.width * 0.4, box.y + 120, {steps: 5});
  await page.mouse.up();
  await expect(divider).toHaveAttribute('aria-valuenow', '40');
  const canvas = await viewer.canvas().boundingBox();
  const editor = await page.locator('#fragment-editor .cm-editor').boundingBox();
  expect(canvas.width).toBeLessThan(desk.width * 0.4);
  expect(editor.x).toBeGreaterThan(canvas.x + canvas.width);
  expect(
    await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return [c.width, c.height];
    }),
  ).toEqual([800, 600]);
});

test('R leaves an editor being typed in where it is; the shared lines are marked apart', async ({
  viewer,
  page,
}) => {
  await page.setViewportSize({width: 1280, height: 800});
  await viewer.openPinned();
  await page.waitForFunction(() => viewerPage.editors !== null);
  const shared = page.locator('#fragment-editor .cm-typeShared');
  await viewer.canvas().focus();
  await viewer.press(['r', 'r', 'r', 'r', 'r', 'r', 'r']);
  await expect(page.getByRole('button', {name: 'Go to type 8'})).toBeEnabled();
  await expect(page.getByText(/^Type 8 is worked out in lines/)).toHaveText(
    /^Type 8 is worked out in lines \d+ to \d+ of the fragment shader, with lines \d+ to \d+, \d+ shared with the other types of its case, marked in its editor\.$/,
  );
  await expect(shared.filter({hasText: 'Lighting lit = lightSurface'})).toHaveCount(1);
  await expect(shared.filter({hasText: 'case '})).toHaveCount(0);

  // In the editor, at its top, the learner types; R from a key button then marks type 9
  // and leaves the editor's view alone.
  await page.getByLabel('Fragment shader').click();
  await page.keyboard.press('Control+Home');
  const top = () => page.evaluate(() => viewerPage.editors.fragment.scrollDOM.scrollTop);
  await expect.poll(top).toBe(0);
  await page.getByRole('button', {name: 'R: next rendering type'}).click();
  await expect(page.getByRole('button', {name: 'Go to type 9'})).toBeEnabled();
  await expect(page.getByLabel('Fragment shader')).toBeFocused();
  await viewer.framesLater(5);
  expect(await top()).toBe(0);
});

test('an address with a type opens with its block in the editor and the window unscrolled', async ({
  viewer,
  page,
}) => {
  await page.setViewportSize({width: 1920, height: 1080});
  await viewer.open(`/?type=7&mesh=cube&clock=${referenceClock}`);
  const block = page.locator('#fragment-editor .cm-typeBlock').first();
  await expect(block).toContainText('// Type 7:');
  await expect(block).toBeInViewport();
  await viewer.framesLater(5);
  expect(await page.evaluate(() => scrollY)).toBe(0);
  expect(await shareInView(page, '#canvas')).toBe(1);
});
