// The timeline of experiments: each edited pair that passes its trial and draws is a
// snapshot, its picture (the canvas, small), its lines against the lesson in the link's hunk
// form and the values that differ from the start (the program's snapshotValues), kept in
// local storage, at most 50, the oldest dropped. Any one opens again (its pair into the
// editors, tried as typing is, and its values set), two are wiped against each other (the
// program's wipe of pairs), and each has its link in the `#lines=` form. One button clears
// it. The numbers go on after a clear.
import {editFragment, editedPair, lessonCheck, lineHunks} from './address.js';
import {takeNextFrame} from './downloads.js';
import {setEditorTexts} from './edits.js';
import {callWithStrings} from './module_hooks.js';
import {filesText} from './shader_files.js';
import {viewerPage} from './viewer_page.js';

export const timelineBound = 50;
const storageKey = 'quorvalight.timeline';
const picture = {width: 160, height: 120};
const unreadLine = 'The timeline kept in this browser could not be read; it starts again.';

const timeline = {
  kept: null, // read from storage once the viewer runs
  chosen: [], // the numbers chosen for the wipe, at most two
  canvas: null,
  running: () => false,
  printLine: () => {},
  parts: {},
};

function element(tag, properties = {}) {
  return Object.assign(document.createElement(tag), properties);
}

function readable(s) {
  return (
    s !== null &&
    typeof s === 'object' &&
    Number.isInteger(s.number) &&
    s.number > 0 &&
    typeof s.picture === 'string' &&
    s.picture.startsWith('data:image/') &&
    typeof s.values === 'string' &&
    s.lines !== null &&
    typeof s.lines === 'object' &&
    !Array.isArray(s.lines)
  );
}

// What storage holds: {taken, snapshots}; anything else is said once and started again.
function readKept() {
  let stored = null;
  try {
    stored = localStorage.getItem(storageKey);
  } catch {
    // No storage: nothing was kept.
  }
  if (stored === null) return {taken: 0, snapshots: []};
  try {
    const kept = JSON.parse(stored);
    if (
      Number.isInteger(kept.taken) &&
      Array.isArray(kept.snapshots) &&
      kept.snapshots.every(readable)
    )
      return kept;
  } catch {
    // Said below, as a value of the wrong shape is.
  }
  timeline.printLine(unreadLine);
  return {taken: 0, snapshots: []};
}

// Read when first needed, once the console shows what the program says.
function keptSnapshots() {
  if (!timeline.kept) timeline.kept = readKept();
  return timeline.kept;
}

function keep() {
  try {
    localStorage.setItem(storageKey, JSON.stringify(timeline.kept));
  } catch (e) {
    timeline.printLine(`The timeline could not be kept in this browser: ${e.message}`);
  }
}

// The snapshot's two texts, or null when its lines do not fit this lesson.
function textsOf(snapshot) {
  const lesson = viewerPage.lesson;
  const {pair} = editedPair({kind: 'lines', data: snapshot.lines}, lesson);
  return pair && {...lesson, ...pair};
}

// "Snapshot 3: 2 lines out, 3 in; type=7&mesh=cube", as the desktop's panel says it.
export function snapshotLine(snapshot) {
  let out = 0;
  let put = 0;
  for (const stage of ['vertex', 'fragment'])
    for (const [, taken, lines] of snapshot.lines[stage] || []) {
      out += taken;
      put += lines.length;
    }
  return (
    `Snapshot ${snapshot.number}: ${out} ${out === 1 ? 'line' : 'lines'} out, ${put} in; ` +
    (snapshot.values || "the start's values")
  );
}

async function linkOf(snapshot) {
  const query = snapshot.values ? '?' + snapshot.values : '';
  const texts = textsOf(snapshot);
  const fragment = texts ? await editFragment(texts, viewerPage.lesson) : '';
  return location.origin + location.pathname + query + fragment;
}

function showList() {
  const {list, wipe, clear, empty} = timeline.parts;
  // The links and the texts are laid over the lesson, known once the viewer runs.
  if (!viewerPage.lesson) return;
  const snapshots = keptSnapshots().snapshots;
  timeline.chosen = timeline.chosen.filter((n) => snapshots.some((s) => s.number === n));
  empty.hidden = snapshots.length > 0;
  clear.disabled = snapshots.length === 0;
  wipe.disabled = timeline.chosen.length !== 2;
  list.replaceChildren(
    ...snapshots.map((snapshot) => {
      const n = snapshot.number;
      const item = element('li');
      const image = element('img', {
        src: snapshot.picture,
        alt: `Snapshot ${n}`,
        width: picture.width / 2,
        height: picture.height / 2,
      });
      const line = element('p', {textContent: snapshotLine(snapshot)});
      const open = element('button', {type: 'button', textContent: `Open snapshot ${n}`});
      open.addEventListener('click', () => openSnapshot(snapshot));
      const choice = element('input', {type: 'checkbox', checked: timeline.chosen.includes(n)});
      choice.setAttribute('aria-label', `Wipe snapshot ${n}`);
      choice.addEventListener('change', () => choose(n, choice.checked));
      const link = element('a', {textContent: `Link to snapshot ${n}`});
      linkOf(snapshot).then((href) => (link.href = href));
      item.append(image, line, open, choice, link);
      return item;
    }),
  );
}

// A third choice lets go of the older of the two.
function choose(number, on) {
  const chosen = timeline.chosen.filter((n) => n !== number);
  if (on) chosen.push(number);
  timeline.chosen = chosen.slice(-2);
  showList();
}

function openSnapshot(snapshot) {
  const texts = textsOf(snapshot);
  if (!texts || !timeline.running()) return;
  callWithStrings((values) => Module._webSetSnapshotValues(values), snapshot.values);
  setEditorTexts(texts);
}

// The earlier snapshot left of the line.
function wipeChosen() {
  if (timeline.chosen.length !== 2 || !timeline.running()) return;
  const [left, right] = [...timeline.chosen]
    .sort((a, b) => a - b)
    .map((n) => keptSnapshots().snapshots.find((s) => s.number === n));
  const [l, r] = [textsOf(left), textsOf(right)];
  if (!l || !r) return;
  callWithStrings(
    (lv, lf, rv, rf) => Module._webWipePairs(lv, lf, rv, rf, left.number, right.number),
    l.vertex,
    l.fragment,
    r.vertex,
    r.fragment,
  );
}

function clearTimeline() {
  keptSnapshots().snapshots = [];
  timeline.chosen = [];
  keep();
  showList();
}

// The pair that now draws, taken at its first frame.
export function snapshotDrawing() {
  const lesson = viewerPage.lesson;
  if (!lesson) return;
  const texts = filesText();
  const lines = {lesson: lessonCheck(lesson)};
  for (const stage of ['vertex', 'fragment'])
    if (texts[stage] !== lesson[stage])
      lines[stage] = lineHunks(lesson[stage].split('\n'), texts[stage].split('\n'));
  const values = Module.ccall('webSnapshotValues', 'string', [], []);
  takeNextFrame(() => {
    const small = element('canvas', {width: picture.width, height: picture.height});
    small.getContext('2d').drawImage(timeline.canvas, 0, 0, picture.width, picture.height);
    const kept = keptSnapshots();
    kept.snapshots.push({
      number: ++kept.taken,
      picture: small.toDataURL('image/jpeg', 0.85),
      lines,
      values,
    });
    kept.snapshots.splice(0, Math.max(0, kept.snapshots.length - timelineBound));
    keep();
    showList();
  });
}

// `group` is the details element.
export function setUpTimeline(group, canvas, viewerRunning, printLine) {
  timeline.canvas = canvas;
  timeline.running = viewerRunning;
  timeline.printLine = printLine;
  const body = group.querySelector('.timeline-body');
  const parts = timeline.parts;
  parts.empty = element('p', {
    className: 'note',
    textContent: 'No snapshots yet: each edit that builds and draws adds one.',
  });
  parts.list = element('ol', {className: 'snapshots'});
  parts.list.setAttribute('aria-label', 'Snapshots');
  parts.wipe = element('button', {type: 'button', textContent: 'Wipe the two chosen'});
  parts.clear = element('button', {type: 'button', textContent: 'Clear the timeline'});
  const buttons = element('div', {className: 'buttons'});
  buttons.append(parts.wipe, parts.clear);
  body.replaceChildren(parts.empty, parts.list, buttons);
  parts.wipe.addEventListener('click', wipeChosen);
  parts.clear.addEventListener('click', clearTimeline);
  group.addEventListener('toggle', () => {
    if (group.open) showList();
  });
}
