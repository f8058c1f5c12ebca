// The rendering type's own text beside the picture: it follows the type on screen, and each
// function it names is a link that moves the fragment editor to that function, in the
// editor's text as it stands after an edit.
import {test, expect} from './viewer.js';
import {cursorLine} from './lesson.js';

test('the type text follows R, and its links move the fragment editor to each function', async ({
  viewer,
  page,
}) => {
  await page.setViewportSize({width: 1280, height: 800});
  await viewer.openPinned();
  await page.waitForFunction(() => viewerPage.editors !== null);
  const text = page.getByRole('region', {name: 'The rendering type on screen'});
  await expect(text).toContainText('Type 1. The colours given to the mesh');
  await viewer.canvas().focus();
  await viewer.press(['r', 'r', 'r', 'r', 'r', 'r']);
  await expect(text.locator('p.shows')).toHaveText(/^Type 7, Phong\. Phong's model/);
  await expect(text.locator('p.equation code')).toHaveText(
    'I = ka La + kd max(n.l, 0) Ld + ks max(r.v, 0)^a Ls',
  );
  await expect(text.locator('p.equation')).toContainText('summed over the seven lights');
  await viewer.press(['r']);
  await expect(text.locator('p.shows')).toHaveText(/^Type 8, Blinn-Phong\./);
  // Space is the Pause button's key on the canvas, as on the desktop.
  const pause = page.getByRole('button', {name: 'Pause'});
  await viewer.press(['Space']);
  await expect(pause).toHaveAttribute('aria-pressed', 'true');
  await viewer.press(['Space']);
  await expect(pause).toHaveAttribute('aria-pressed', 'false');
  expect(await page.evaluate(() => scrollY)).toBe(0);
  await expect(text.getByRole('button', {name: 'phongTerm', exact: true})).toHaveCount(0);

  // Each link, from the top of the editor, to the line that defines its function.
  for (const name of ['blinnPhongTerm', 'diffuseTerm', 'rollOff', 'softCone']) {
    await text.getByRole('button', {name, exact: true}).click();
    await expect(page.getByLabel('Fragment shader')).toBeFocused();
    await expect.poll(() => cursorLine(page)).toMatch(new RegExp(`^\\w+ ${name}\\(`));
  }

  // Lines added above, and a function renamed: the links go by the text as it is now.
  await page.evaluate(() => {
    const view = viewerPage.editors.fragment;
    const doc = view.state.doc.toString();
    view.dispatch({
      changes: {
        from: 0,
        to: doc.length,
        insert: doc
          .replace('\n', '\n// one\n// two\n// three\n')
          .replace('vec3 rollOff(vec3 c)', 'vec3 rolledOff(vec3 c)'),
      },
    });
  });
  await text.getByRole('button', {name: 'diffuseTerm', exact: true}).click();
  await expect.poll(() => cursorLine(page)).toMatch(/^float diffuseTerm\(/);
  await text.getByRole('button', {name: 'rollOff', exact: true}).click();
  await expect(text).toContainText('The fragment shader defines no rollOff now.');
  expect(await cursorLine(page)).toMatch(/^float diffuseTerm\(/);
});
