// The exercises' group: nothing of it runs until it is opened; an exercise opened sets its
// state and gives the learner's back at its close; the check against the solution on the
// untouched lesson, and after the solution's change, brought by a link, is run, with the pass
// kept across a reload; a corrupted progress ignored. The solution comes as a link's edit
// rather than typed: in Firefox, over WebDriver BiDi, typing the whole shader outlasts a
// test's minute.
import fs from 'fs';
import path from 'path';
import AxeBuilder from '@axe-core/playwright';
import {test, expect} from './viewer.js';
import {referenceClock, repoDir} from '../browser.js';
import {lesson, wholeEditFragment} from './lesson.js';

test.use({picturePinned: false});

const exerciseFile = '02-diffuse-only.json';
const exercise = JSON.parse(
  fs.readFileSync(path.join(repoDir, 'assets', 'exercises', exerciseFile), 'utf8'),
);

// The lesson's fragment text with the exercise's hunks laid over it, the last first so
// that the earlier lines keep their numbers.
function solvedFragment() {
  const lines = lesson.fragment.split('\n');
  for (const [first, taken, put] of [...exercise.solution].reverse())
    lines.splice(first, taken, ...put);
  return lines.join('\n');
}

// The page at the reference clock with the solved fragment in its editor, not run yet.
async function openSolvedLink(viewer, page) {
  await viewer.open(`/?clock=${referenceClock}` + wholeEditFragment({fragment: solvedFragment()}));
  await expect(page.getByRole('button', {name: 'Run them'})).toBeVisible();
}

const runLink = (page) => page.getByRole('button', {name: 'Run them'}).click();

const exerciseCalls = [
  '_webExercises',
  '_webOpenExercise',
  '_webCheckExercise',
  '_webCloseExercise',
  '_webExerciseTerm',
  '_webExerciseMap',
  '_webExerciseMapWidth',
  '_webExerciseMapHeight',
  '_webExerciseSolution',
];

async function openGroup(page) {
  await page.locator('#exercises summary').click();
  await expect(page.getByLabel('Exercise', {exact: true})).toBeVisible();
}

async function pick(page, title) {
  await page.getByLabel('Exercise', {exact: true}).selectOption({label: title});
}

const checkStatus = (page) => page.getByRole('status', {name: 'Check'});

test(
  'nothing of the exercises is called until the group is opened',
  {tag: '@firefox'},
  async ({viewer, page}) => {
    await openSolvedLink(viewer, page);
    await page.evaluate((names) => {
      window.exerciseCalls = [];
      for (const name of names) {
        const call = window.Module[name];
        window.Module[name] = (...args) => {
          window.exerciseCalls.push(name);
          return call(...args);
        };
      }
    }, exerciseCalls);
    // A build that draws, and a Check button nowhere to press.
    await runLink(page);
    await expect.poll(() => viewer.consoleLines, {timeout: 5000}).toContain('Shader pair rebuilt');
    await viewer.framesLater(5);
    expect(await page.evaluate(() => window.exerciseCalls)).toEqual([]);
    await expect(page.locator('#check')).toBeEmpty();
    await openGroup(page);
    expect(await page.evaluate(() => window.exerciseCalls)).toEqual(['_webExercises']);
  },
);

test(
  "an exercise sets its state, and its close gives the learner's back",
  {tag: '@firefox'},
  async ({viewer, page}) => {
    await viewer.openPinned();
    await viewer.canvas().focus();
    await viewer.press(['r']);
    await expect(viewer.readoutRow('rendering type')).toHaveText(/^2: /);
    await openGroup(page);
    await pick(page, exercise.title);
    await expect(viewer.readoutRow('rendering type')).toHaveText(/^7: /);
    await expect(page.getByText(exercise.goal)).toBeVisible();
    // The hints one at a time, then no more.
    const hint = page.getByRole('button', {name: /^Hint /});
    for (let i = 0; i < exercise.hints.length; i++) {
      await expect(hint).toHaveText(`Hint ${i + 1} of ${exercise.hints.length}`);
      await hint.click();
      await expect(page.getByRole('list', {name: 'Hints'}).getByRole('listitem')).toHaveText(
        exercise.hints.slice(0, i + 1),
      );
    }
    await expect(hint).toBeDisabled();
    await page.getByRole('button', {name: 'Close the exercise'}).click();
    await expect(viewer.readoutRow('rendering type')).toHaveText(/^2: /);
    await expect(page.getByText(exercise.goal)).toBeHidden();
  },
);

test(
  'the lesson fails the check, the solution passes it, and the pass is kept',
  {tag: '@firefox'},
  async ({viewer, page}) => {
    await openSolvedLink(viewer, page);
    await openGroup(page);
    await pick(page, exercise.title);
    await page.getByRole('button', {name: 'Check', exact: true}).click();
    await expect(checkStatus(page)).toHaveText(
      'Check not passed: 38.37% of the pixels differ (0.10% may), mean error 8.22%',
    );

    // The check's line, then the term most off: type 7's terms are the solution's, their sum
    // is what the exercise changes.
    const term =
      /^Most off at pixel \(\d+, \d+\): your ambient, diffuse and specular here are the target's; they are put together otherwise$/;
    const [checked, named] = viewer.consoleLines.slice(-2);
    expect(checked).toBe(await checkStatus(page).textContent());
    expect(named).toMatch(term);
    await expect(page.getByText(term)).toHaveText(named);

    // The build that draws is checked on its own.
    await runLink(page);
    await expect(checkStatus(page)).toHaveText(
      'Check passed: 0.00% of the pixels differ (0.10% may), mean error 0.00%',
      {timeout: 5000},
    );
    await page.getByRole('button', {name: 'Check', exact: true}).click();
    await expect(checkStatus(page)).toHaveText(/^Check passed: /);
    await expect(page.getByRole('option', {name: `${exercise.title} (passed)`})).toHaveCount(1);
    await expect(page.getByText(term)).toHaveCount(0);

    await page.reload();
    await page.waitForFunction(() => viewerPage.frames > 2);
    // The viewer takes the mouse at its start, and with it the clicks.
    await page.evaluate(() => document.exitPointerLock());
    await openGroup(page);
    await expect(page.getByRole('option', {name: `${exercise.title} (passed)`})).toHaveCount(1);
    await expect(page.getByRole('option', {name: /\(passed\)$/})).toHaveCount(1);
  },
);

// The map's pixels that are not clear, read from the overlay; -1 while there is none.
function mapPixelsShown(page) {
  return page.evaluate(() => {
    const map = document.getElementById('difference-map');
    if (!map || map.hidden) return -1;
    const {data} = map.getContext('2d').getImageData(0, 0, map.width, map.height);
    let shown = 0;
    for (let i = 3; i < data.length; i += 4) shown += data[i] > 0;
    return shown;
  });
}

test(
  "the map lies over the picture only while pressed, and shows the check's differences",
  {tag: '@firefox'},
  async ({viewer, page}) => {
    await openSolvedLink(viewer, page);
    await openGroup(page);
    await pick(page, exercise.title);
    const mapButton = page.getByRole('button', {name: 'Map of differences'});
    await expect(mapButton).toBeDisabled();
    await page.getByRole('button', {name: 'Check', exact: true}).click();
    await expect(checkStatus(page)).toHaveText(/^Check not passed: 38.37% /);
    await expect(mapButton).toHaveAttribute('aria-pressed', 'false');
    expect(await mapPixelsShown(page)).toBe(-1);
    await mapButton.click();
    await expect(mapButton).toHaveAttribute('aria-pressed', 'true');
    const map = page.getByRole('img', {name: "Where your picture differs from the solution's"});
    await expect(map).toBeVisible();
    expect(await map.boundingBox()).toEqual(await viewer.canvas().boundingBox());
    // The share the check's line gives, of the canvas's 800 x 600 pixels.
    const shown = await mapPixelsShown(page);
    expect(Math.abs(shown / (800 * 600) - 0.3837)).toBeLessThan(0.0001);

    // The solution run: the next check's map is clear.
    await runLink(page);
    await expect(checkStatus(page)).toHaveText(/^Check passed: /, {timeout: 20000});
    expect(await mapPixelsShown(page)).toBe(0);
    await mapButton.click();
    await expect(map).toBeHidden();
    // Closing and opening again: no map until the next check.
    await page.getByRole('button', {name: 'Close the exercise'}).click();
    await pick(page, `${exercise.title} (passed)`);
    await expect(mapButton).toBeDisabled();
    expect(viewer.errors).toEqual([]);
  },
);

test(
  'the solution is shown only when asked, as the lines it changes',
  {tag: '@firefox'},
  async ({viewer, page}) => {
    await viewer.openPinned();
    await openGroup(page);
    await pick(page, exercise.title);
    await page.waitForFunction(() => viewerPage.editors !== null);
    const changes = page.getByRole('list', {name: 'Fragment shader: the lines changed'});
    const [first, taken, put] = exercise.solution[0];
    const lessonLine = lesson.fragment.split('\n')[first];
    await page.getByRole('button', {name: 'Check', exact: true}).click();
    await page.getByRole('button', {name: 'Hint 1 of 3'}).click();
    await expect(changes).toHaveCount(0);
    await expect(page.getByRole('button', {name: 'Hide the solution'})).toHaveCount(0);

    await page.getByRole('button', {name: 'Show the solution'}).click();
    expect(taken).toBe(1);
    await expect(changes.getByRole('listitem')).toHaveText([
      `− ${first + 1}line ${first + 1} taken out:  ${lessonLine}`,
      `+ ${first + 1}line ${first + 1} put in:  ${put[0]}`,
    ]);
    // The learner's editor keeps what it had: the solution is beside it, not typed into it.
    expect(await page.evaluate(() => viewerPage.editors.fragment.state.doc.toString())).toBe(
      lesson.fragment,
    );
    await page.getByRole('button', {name: 'Hide the solution'}).click();
    await expect(changes).toHaveCount(0);
    await page.getByRole('button', {name: 'Show the solution'}).click();
    await expect(changes).toHaveCount(1);
    await page.getByRole('button', {name: 'Close the exercise'}).click();
    await pick(page, exercise.title);
    await expect(changes).toHaveCount(0);
    await expect(page.getByRole('button', {name: 'Show the solution'})).toBeVisible();
  },
);

for (const [kind, stored] of [
  ['not JSON', '["02-diffuse-only.json"'],
  ['a name, not a list', '"02-diffuse-only.json"'],
  ['a list of more than names', '["02-diffuse-only.json",2]'],
])
  test(`progress that is ${kind} is ignored`, {tag: '@firefox'}, async ({viewer, page}) => {
    await page.addInitScript((value) => {
      // Not in the blank page before the first load, whose storage Firefox refuses.
      if (location.protocol === 'http:') localStorage.setItem('quorvalight.exercisesPassed', value);
    }, stored);
    await viewer.openPinned();
    await openGroup(page);
    expect(viewer.consoleLines).toContain(
      'The exercises passed in this browser could not be read; they start again.',
    );
    await expect(page.getByRole('option', {name: /\(passed\)$/})).toHaveCount(0);
    await pick(page, exercise.title);
    await expect(viewer.readoutRow('rendering type')).toHaveText(/^7: /);
    expect(viewer.errors).toEqual([]);
  });

for (const size of [
  {width: 1280, height: 800},
  {width: 390, height: 844},
])
  test(
    `no serious accessibility fault with an exercise open at ${size.width} x ${size.height}`,
    {tag: '@firefox'},
    async ({viewer, page}) => {
      // The screenshot and axe's passes over the whole page, the editors' lines among them,
      // took 25 s of a minute here while other builds ran, after a start of as long.
      test.slow();
      await page.setViewportSize(size);
      await viewer.openPinned();
      await openGroup(page);
      await pick(page, exercise.title);
      await page.getByRole('button', {name: /^Hint /}).click();
      await page.getByRole('button', {name: 'Check', exact: true}).click();
      await expect(checkStatus(page)).toHaveText(/^Check not passed: /);
      await page.waitForFunction(() => viewerPage.editors !== null);
      await page.locator('#exercises').scrollIntoViewIfNeeded();
      await page.screenshot({
        path: test.info().outputPath(`exercises-${size.width}x${size.height}.png`),
        fullPage: false,
      });
      const results = await new AxeBuilder({page}).analyze();
      const serious = results.violations
        .filter((v) => ['serious', 'critical'].includes(v.impact))
        .map((v) => `${v.id}: ${v.nodes.map((n) => `${n.target} ${n.failureSummary}`).join('; ')}`);
      expect(serious).toEqual([]);
    },
  );
