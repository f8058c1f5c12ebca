// The timeline of experiments as a visitor uses it: each edit that builds and draws is a
// snapshot, listed in order with its picture, lines and values; one opens again, one gives
// its link in the `#lines=` form, two are wiped against each other, and the list clears. Local
// storage keeps the latest 50.
import {test, expect} from './viewer.js';
import {referenceClock} from '../browser.js';
import {editorText, lesson, rebuiltLine, typeInto} from './lesson.js';

const diffuse = 'return max(dot(n, l), 0.0);';
const halved = lesson.fragment.replace(diffuse, 'return 0.5 * max(dot(n, l), 0.0);');
const faint = lesson.fragment.replace(diffuse, 'return 0.2 * max(dot(n, l), 0.0);');
const labelRows = 40;
const storageKey = 'quorvalight.timeline';

function kept(page) {
  return page.evaluate((key) => JSON.parse(localStorage.getItem(key)), storageKey);
}

async function rebuilds(viewer) {
  return (await viewer.panelLines()).filter((l) => l === rebuiltLine).length;
}

// The edit typed, and its frame once it draws.
async function edit(viewer, text) {
  const before = await rebuilds(viewer);
  await typeInto(viewer.page, 'fragment', text);
  await expect.poll(() => rebuilds(viewer), {timeout: 20000}).toBe(before + 1);
  await viewer.framesLater();
  return viewer.canvas().screenshot();
}

function snapshots(page) {
  return page.getByRole('list', {name: 'Snapshots'}).getByRole('listitem');
}

test(
  'each edit that draws is a snapshot: listed in order, opened again, linked, two wiped ' +
    'against each other, and cleared',
  async ({viewer, page, context}) => {
    // Four builds, each tried before it draws, and a second page.
    test.setTimeout(120000);
    await viewer.open(`/?clock=${referenceClock}&type=7&mesh=cube`);
    await page.getByRole('group', {name: 'Timeline'}).locator('summary').click();
    await expect(page.getByText('No snapshots yet')).toBeVisible();
    const halvedFrame = await edit(viewer, halved);
    const faintFrame = await edit(viewer, faint);
    expect(await viewer.meanError(halvedFrame, faintFrame, 0, 800, labelRows)).toBeGreaterThan(
      0.01,
    );

    await expect(snapshots(page)).toHaveCount(2);
    await expect(snapshots(page).locator('p')).toHaveText([
      'Snapshot 1: 1 line out, 1 in; type=7&mesh=cube',
      'Snapshot 2: 1 line out, 1 in; type=7&mesh=cube',
    ]);
    await expect(page.getByRole('img', {name: 'Snapshot 1'})).toBeVisible();
    await expect(page.getByText('No snapshots yet')).toBeHidden();
    const stored = await kept(page);
    expect(stored.snapshots.map((s) => s.number)).toEqual([1, 2]);
    expect(stored.snapshots[0].picture).toMatch(/^data:image\/jpeg;base64,/);

    // Two wiped against each other: the earlier left of the line, each half its own frame.
    await page.getByRole('checkbox', {name: 'Wipe snapshot 2'}).check();
    await page.getByRole('checkbox', {name: 'Wipe snapshot 1'}).check();
    await page.getByRole('button', {name: 'Wipe the two chosen'}).click();
    const pairs = page.getByRole('button', {name: "F4: wipe the lesson's pair against the edit"});
    await expect(pairs).toHaveAttribute('aria-pressed', 'true');
    await viewer.framesLater();
    const wiped = await viewer.canvas().screenshot();
    const left = await viewer.meanError(wiped, halvedFrame, 0, 400, labelRows);
    const right = await viewer.meanError(wiped, faintFrame, 400, 800, labelRows);
    console.log(`snapshots 1 | 2 wiped: MAE left ${left.toFixed(5)}, right ${right.toFixed(5)}`);
    expect(left).toBeLessThan(0.01);
    expect(right).toBeLessThan(0.01);
    await pairs.click();
    await expect(pairs).toHaveAttribute('aria-pressed', 'false');

    // Opened again: its pair in the editors, tried and drawn, and a snapshot of its own.
    await page.getByRole('button', {name: 'Open snapshot 1'}).click();
    await expect.poll(() => editorText(page, 'fragment')).toBe(halved);
    await expect(snapshots(page)).toHaveCount(3, {timeout: 20000});
    await viewer.framesLater();
    const reopened = await viewer.canvas().screenshot();
    expect(await viewer.meanError(reopened, halvedFrame, 0, 800)).toBeLessThan(0.005);

    // Its link opens the page with its values, its pair waiting for Run them.
    const link = await page.getByRole('link', {name: 'Link to snapshot 2'}).getAttribute('href');
    expect(link).toMatch(/\/\?type=7&mesh=cube#lines=[A-Za-z0-9_-]+$/);
    const other = await context.newPage();
    await other.goto(link);
    await other.waitForFunction(() => typeof viewerPage !== 'undefined' && viewerPage.frames > 2);
    await other.evaluate(() => document.exitPointerLock());
    await other.getByRole('button', {name: 'Run them'}).click();
    await expect
      .poll(() => other.getByRole('log', {name: 'Console'}).textContent(), {timeout: 20000})
      .toContain(rebuiltLine);
    expect(await editorText(other, 'fragment')).toBe(faint);
    await other.close();

    await page.getByRole('button', {name: 'Clear the timeline'}).click();
    await expect(snapshots(page)).toHaveCount(0);
    await expect(page.getByText('No snapshots yet')).toBeVisible();
    expect((await kept(page)).snapshots).toEqual([]);
  },
);

test('local storage keeps the latest 50 snapshots, the oldest dropped', async ({viewer, page}) => {
  await viewer.open(`/?clock=${referenceClock}&type=7`);
  // Fifty kept before, as a visitor's earlier edits left them.
  const before = await page.evaluate((key) => {
    const picture = document.getElementById('canvas').toDataURL('image/jpeg');
    const snapshots = Array.from({length: 50}, (_, i) => ({
      number: i + 1,
      picture,
      lines: {lesson: 'x', fragment: [[0, 0, [`// edit ${i + 1}`]]]},
      values: 'type=7',
    }));
    localStorage.setItem(key, JSON.stringify({taken: 50, snapshots}));
    return snapshots.length;
  }, storageKey);
  expect(before).toBe(50);
  await viewer.open(page.url());
  await page.getByRole('group', {name: 'Timeline'}).locator('summary').click();
  await expect(snapshots(page)).toHaveCount(50);
  await edit(viewer, halved);
  await expect(snapshots(page)).toHaveCount(50);
  await expect(snapshots(page).first().locator('p')).toHaveText(/^Snapshot 2: /);
  await expect(snapshots(page).last().locator('p')).toHaveText(
    'Snapshot 51: 1 line out, 1 in; type=7',
  );
  const stored = await kept(page);
  expect(stored.taken).toBe(51);
  expect(stored.snapshots.map((s) => s.number)).toEqual(Array.from({length: 50}, (_, i) => i + 2));

  // A stored value of another shape is said once and started again.
  await page.evaluate(
    (key) => localStorage.setItem(key, '{"taken": 3, "snapshots": [1]}'),
    storageKey,
  );
  // The same address with its edit: a reload, not a move within the page.
  await page.reload();
  await page.waitForFunction(() => viewerPage.frames > 2);
  await page.getByRole('group', {name: 'Timeline'}).locator('summary').click();
  await expect
    .poll(() => viewer.panelLines())
    .toContain('The timeline kept in this browser could not be read; it starts again.');
});
