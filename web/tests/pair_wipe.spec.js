// The wipe of two shader pairs as a visitor uses it: at one type, each half of the frame is
// its own pair's (the lesson's left of the line, the edit's right), and the address keeps it
// as it keeps the wipe of types, opening as it was written.
import {test, expect} from './viewer.js';
import {referenceClock} from '../browser.js';
import {lesson, rebuiltLine, typeInto} from './lesson.js';

// The edit halves the diffuse term: at type 7 every lit face is darker.
const halvedDiffuse = lesson.fragment.replace(
  'return max(dot(n, l), 0.0);',
  'return 0.5 * max(dot(n, l), 0.0);',
);
const pairsName = "F4: wipe the lesson's pair against the edit";
// Under the row the labels take.
const labelRows = 40;

function addressQuery(page) {
  return page.evaluate(() => location.search);
}

test("each half of the wipe of pairs is its own pair's frame; the address keeps it", async ({
  viewer,
  page,
}) => {
  expect(halvedDiffuse).not.toBe(lesson.fragment);
  await viewer.open(`/?clock=${referenceClock}&type=7&mesh=cube`);
  await viewer.framesLater();
  const lessonFrame = await viewer.canvas().screenshot();
  await typeInto(page, 'fragment', halvedDiffuse);
  await expect.poll(() => viewer.panelLines(), {timeout: 20000}).toContain(rebuiltLine);
  await viewer.framesLater();
  const editedFrame = await viewer.canvas().screenshot();
  // The two pairs draw apart on each half, so a half drawn by the other pair would fail.
  for (const [from, to] of [
    [0, 400],
    [400, 800],
  ])
    expect(await viewer.meanError(editedFrame, lessonFrame, from, to, labelRows)).toBeGreaterThan(
      0.01,
    );

  const pairs = page.getByRole('button', {name: pairsName});
  const types = page.getByRole('button', {name: 'F2: wipe between two types'});
  await expect(pairs).toHaveAttribute('aria-pressed', 'false');
  await pairs.click();
  await expect(pairs).toHaveAttribute('aria-pressed', 'true');
  await expect(types).toHaveAttribute('aria-pressed', 'false');
  await expect(page.getByRole('slider', {name: 'Wipe line'})).toBeVisible();
  await viewer.framesLater();
  const wiped = await viewer.canvas().screenshot();
  const left = await viewer.meanError(wiped, lessonFrame, 0, 400, labelRows);
  const right = await viewer.meanError(wiped, editedFrame, 400, 800, labelRows);
  console.log(`wipe of pairs on the page: MAE left ${left.toFixed(5)}, right ${right.toFixed(5)}`);
  expect(left).toBeLessThan(0.01);
  expect(right).toBeLessThan(0.01);
  // The readout speaks of the one type both halves show.
  await expect(viewer.readoutRow('rendering type')).toHaveText(/^7: /);

  // [ on the canvas moves its line, as for the wipe of types.
  await viewer.canvas().focus();
  await page.keyboard.press('BracketLeft');
  await expect(page.getByRole('slider', {name: 'Wipe line'})).toHaveAttribute(
    'aria-valuenow',
    '45',
  );
  const query = `?type=7&mesh=cube&wipe=pairs&line=45&clock=${referenceClock}`;
  await expect.poll(() => addressQuery(page)).toBe(query);

  // Opened again, the address is read and written back as it was.
  await viewer.open('/' + query);
  await expect(page.getByRole('button', {name: pairsName})).toHaveAttribute('aria-pressed', 'true');
  await expect(page.getByRole('slider', {name: 'Wipe line'})).toHaveAttribute(
    'aria-valuenow',
    '45',
  );
  await viewer.framesLater();
  expect(await addressQuery(page)).toBe(query);

  // F2 shows the wipe of types in its place; F4 on the canvas shows the pairs again, and
  // again hides them.
  await viewer.canvas().focus();
  await page.keyboard.press('F2');
  await expect(types).toHaveAttribute('aria-pressed', 'true');
  await expect(pairs).toHaveAttribute('aria-pressed', 'false');
  await page.keyboard.press('F4');
  await expect(pairs).toHaveAttribute('aria-pressed', 'true');
  await page.keyboard.press('F4');
  await expect(pairs).toHaveAttribute('aria-pressed', 'false');
  await expect
    .poll(() => addressQuery(page))
    .toBe(`?type=7&mesh=cube&line=45&clock=${referenceClock}`);
});
