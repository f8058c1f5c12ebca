// The page around the browser's viewer: the legend, the readout and the buttons (texts
// from docs/tables.json, which the README's tables are checked against: tables.js), the
// build line and the notices beside the picture, the console panel, the shader editors, the
// address, and the failures a visitor may meet, each said in words. The state, the
// reports and the rebuild are the program's; the page shows them and passes actions in.
// `viewerPage` is what the page knows of the running viewer.
import {consolePanel} from './console_panel.js';
import {
  currentAddress,
  editedPair,
  limits,
  readAddressParameters,
  readEditedFragment,
  setAddressQuery,
  setEditedPair,
} from './address.js';
import {
  clearTrying,
  forgetChosen,
  noteTrying,
  pairBeingTried,
  pairDigest,
  rememberChosen,
  wasChosen,
} from './trials.js';
import {gpuFences, timeGpuWork} from './fences.js';
import {addKeyButtons, followTouch, followWheel, keyBelongsToPage} from './controls.js';
import {scenePanel} from './panel.js';
import {setUpCompare, showWipe, wipeState} from './compare.js';
import {nameTypes, readoutText, steppedType, typesOnScreen, unlitText} from './shown_types.js';
import {setUpDivider} from './divider.js';
import {focusPictureAfter} from './focus.js';
import {addPageKeys} from './page_keys.js';
import {faultWords} from './fault_words.js';
import {notRunLine, showLinkChanges} from './link_changes.js';

// The program's own shader files, in its virtual file system, and its address words: the
// program says them once its runtime is up (webPageFacts, app/page_facts.h).
const shaderFiles = {vertex: null, fragment: null};
let addressWords = null; // {name: {words, range}}

function takePageFacts() {
  const facts = JSON.parse(Module.ccall('webPageFacts', 'string', [], []));
  Object.assign(shaderFiles, facts.shaderPair);
  addressWords = Object.fromEntries(facts.parameters.map((p) => [p.name, p]));
  nameTypes(facts.typeNames);
}
// A pause in typing this long rebuilds the program from the editors.
const editSettleMs = 300;
// A new pair must finish this many frames on the GPU, the last no later than lateMs after it
// reached the canvas, before it counts as one that draws; later, it is dropped for the last
// pair that did.
const trialFrames = 3;
const lateMs = 2000;

const viewerPage = {
  started: false,
  frames: 0,
  firstFrameAt: null,
  addressReadMs: null,
  stopped: false,
  state: null,
  paused: false,
  editors: null,
  lesson: null,
};
window.viewerPage = viewerPage;

const canvas = document.getElementById('canvas');
const status = document.getElementById('status');
const printLine = consolePanel(document.getElementById('console'));

const viewer = {
  running: () => viewerPage.frames > 0 && !viewerPage.stopped,
  module: () => window.Module,
};

function say(text, kind) {
  status.textContent = text;
  status.className = kind;
}

function fail(text) {
  say(text, 'failure');
}

// Said from the first line on, so that nothing below can fail in silence and leave the
// page at "Loading the viewer…".
window.addEventListener('error', (e) => fail('The viewer failed: ' + e.message));
window.addEventListener('unhandledrejection', (e) => fail('The viewer failed: ' + e.reason));

// Lines beside the picture, each under a key so that a newer one of its kind replaces it.
const notices = document.getElementById('notices');
function notice(key, text) {
  let line = notices.querySelector(`[data-key="${key}"]`);
  if (!text) {
    if (line) line.remove();
    return;
  }
  if (!line) {
    line = document.createElement('p');
    line.dataset.key = key;
    notices.append(line);
  }
  line.textContent = text;
}

const legend = document.querySelector('#legend tbody');
for (const [input, effect] of readmeTables.controls) {
  const row = legend.insertRow();
  row.insertCell().textContent = input;
  row.insertCell().textContent = effect;
}

addPageKeys(legend);

const readout = document.getElementById('readout');
const readoutRows = {};
for (const name of ['rendering type', 'mesh', 'material', 'light 0', 'colour theme']) {
  const term = document.createElement('dt');
  term.textContent = name;
  readoutRows[name] = document.createElement('dd');
  readout.append(term, readoutRows[name]);
}

const pauseButton = document.getElementById('pause');
const whereNote = document.getElementById('where');

// The first frame: the viewer runs, the keys are the canvas's, the editors load, and a
// link's edit this tab chose before runs now that the lesson has drawn.
function firstFrame() {
  viewerPage.firstFrameAt = performance.now();
  say('Running.', 'note');
  // The keys work from the start, as on the desktop, unless the visitor is elsewhere.
  if (document.activeElement === document.body) canvas.focus({preventScroll: true});
  loadEditors();
  if (runAfterFirstFrame) tryPair(shown.texts, runAfterFirstFrame.digest);
}

function showPaused(paused) {
  if (paused === viewerPage.paused) return;
  viewerPage.paused = paused;
  pauseButton.setAttribute('aria-pressed', String(paused));
}

// The readout and the word on unlit types, for a state that differs from the last shown.
function showState(renderingType, meshToggle, materialToggle, lightType, theme) {
  whereNote.textContent = unlitText(renderingType, wipeState());
  readoutRows['rendering type'].textContent = readoutText(
    renderingType,
    wipeState(),
    readmeTables.renderingTypes,
  );
  readoutRows['mesh'].textContent = addressWords.mesh.words[meshToggle];
  readoutRows['material'].textContent = materialToggle
    ? 'table of ten, one per object'
    : 'one built-in material';
  readoutRows['light 0'].textContent =
    'type ' + lightType + ': ' + readmeTables.lightTypes[lightType];
  readoutRows['colour theme'].textContent = theme + ' of ' + addressWords.theme.range;
}

// The program calls this after every frame it draws.
let valuesPanel = null;
function showControls(renderingType, meshToggle, materialToggle, lightType, theme, paused) {
  followTrial();
  const wipe = wipeState();
  if (valuesPanel)
    valuesPanel.frameDrawn(typesOnScreen(renderingType, wipe), steppedType(renderingType, wipe));
  if (viewerPage.frames++ === 0) firstFrame();
  if (capturePicture) capturePicture();
  showPaused(!!paused);
  const state = [
    renderingType,
    meshToggle,
    materialToggle,
    lightType,
    theme,
    wipe.on,
    wipe.left,
    wipe.right,
    wipe.side,
  ].join();
  if (state === viewerPage.state) return;
  viewerPage.state = state;
  showState(renderingType, meshToggle, materialToggle, lightType, theme);
  setAddressQuery(Module.ccall('webAddressQuery', 'string', [], []));
}

setUpCompare(document.getElementById('compare'), canvas, viewer.running, () => {
  if (viewer.running()) setAddressQuery(Module.ccall('webAddressQuery', 'string', [], []));
});

// Save picture: the frame is taken inside the animation frame that drew it, before the
// browser may clear the drawing buffer.
let capturePicture = null;
document.getElementById('save-picture').addEventListener('click', () => {
  if (!viewer.running()) return;
  capturePicture = () => {
    capturePicture = null;
    canvas.toBlob((blob) => {
      const link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = 'quorvalight.png';
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    }, 'image/png');
  };
});

pauseButton.addEventListener('click', () => {
  if (viewer.running()) Module._webSetPaused(viewerPage.paused ? 0 : 1);
});

const saveShaders = document.getElementById('save-shaders');

document.getElementById('copy-link').addEventListener('click', async () => {
  const note = document.getElementById('copy-note');
  const address = currentAddress();
  if (editTooLong || address.length > limits.sharedLinkCharacters) {
    note.textContent =
      'This edit is too long to share as a link (at most ' +
      `${limits.sharedLinkCharacters / 1024} KB); save the shaders as files ` +
      'instead.';
    saveShaders.hidden = false;
    return;
  }
  try {
    await navigator.clipboard.writeText(address);
    note.textContent = 'Link copied.';
  } catch (e) {
    note.textContent = 'The browser refused the clipboard; copy the address bar instead.';
  }
});

// The editors' texts under the lesson's own file names.
saveShaders.addEventListener('click', () => {
  if (!viewerPage.editors) return;
  for (const stage in shaderFiles) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(
      new Blob([editing.editorText(viewerPage.editors[stage])], {type: 'text/plain'}),
    );
    link.download = shaderFiles[stage];
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }
});

addKeyButtons(document.getElementById('key-buttons'), readmeTables.controlButtons, viewer);
setUpDivider(document.getElementById('divider'), document.getElementById('desk'));
followWheel(canvas, viewer);
followTouch(canvas, viewer);

// The editors, a module of their own (CodeMirror) that loads once the program has drawn
// its first frame, so that it never holds that up. Their texts go into the program's files a pause after typing,
// and the program's own watch of the files rebuilds it.
let editing = null; // editors.js, once loaded
const shown = {texts: null, marks: []}; // what the editors show, kept until they exist

let editTimer = null;
function edited() {
  clearTimeout(editTimer);
  editTimer = setTimeout(writeEditors, editSettleMs);
}

// The texts the program's files hold now, and those of the last pair that drew.
function filesText() {
  const texts = {};
  for (const stage in shaderFiles)
    texts[stage] = Module.FS.readFile(shaderFiles[stage], {encoding: 'utf8'});
  return texts;
}

function writeFiles(texts) {
  const now = filesText();
  for (const stage in shaderFiles)
    if (texts[stage] !== now[stage]) Module.FS.writeFile(shaderFiles[stage], texts[stage]);
}

function sameTexts(a, b) {
  return a.vertex === b.vertex && a.fragment === b.fragment;
}

function editedOf(texts) {
  const edited = {};
  for (const stage in shaderFiles)
    if (texts[stage] !== viewerPage.lesson[stage]) edited[stage] = texts[stage];
  return edited;
}

let lastGood = null; // the texts of the last pair that drew
let runAfterFirstFrame = null; // a link's edit this tab chose before: the lesson draws first
// The pair being proved: {texts, digest, phase, since, frames, fences, timer}. Its
// phase is 'building' while the browser links it on its own threads, 'steps' while its
// trial draws are timed, and 'frames' once it draws on the canvas, until trialFrames of its
// frames are done on the GPU.
let trial = null;
let contextLost = false;
let lostWhileTrying = false;

// webRebuildShaderPair's and webTryShaderPair's outcomes: 3 when the browser links on its
// own threads and a later frame finishes the build (shaderPairBuilt).
const rebuilt = 1;
const buildFailed = 2;
const rebuildStarted = 3;
// webJudgePairTrial's verdicts.
const trialDraws = 1;
const trialDropped = 2;
const trialAgain = 3;
// At most this many frames' fences wait at once; the GPU is that far behind.
const fencesKept = 8;

let fences = null;
function gpu() {
  if (!fences) fences = gpuFences(canvas.getContext('webgl2'));
  return fences;
}

// Builds the pair beside the one drawing and tries it: a pixel, a few, then up to a 16th of the
// frame, in a target of its own, each step timed by fences; only a pair whose frame would
// take at most 2 s reaches the canvas. The note goes first: if the pair hangs or kills the
// tab, the reload finds it and does not run the pair again.
function tryPair(texts, digest) {
  endTrial();
  noteTrying(digest);
  writeFiles(texts);
  const outcome = Module._webTryShaderPair();
  if (outcome !== rebuilt && outcome !== rebuildStarted) {
    clearTrying();
    // A pair that does not build hangs nothing: the reload builds it again, with its marks.
    if (outcome === buildFailed) rememberChosen(digest);
    return;
  }
  trial = {
    texts,
    digest,
    phase: outcome === rebuildStarted ? 'building' : 'steps',
    since: performance.now(),
    frames: 0,
    fences: [],
    timer: setTimeout(trialStalled, lateMs),
  };
  if (trial.phase === 'steps') runTrialSteps(trial);
}

// The program calls this when a build tryPair started has finished, before the frame's draws.
function shaderPairBuilt(outcome) {
  if (!trial || trial.phase !== 'building') return;
  if (outcome === rebuilt) {
    trial.phase = 'steps';
    runTrialSteps(trial);
    return;
  }
  // Built and failed: it hangs nothing, as in tryPair.
  const failed = trial;
  endTrial();
  clearTrying();
  rememberChosen(failed.digest);
}

async function runTrialSteps(mine) {
  // Untimed: the pair's first draw, which shades nothing, has the driver make its code.
  Module._webDrawPairTrial(-1, 1);
  const timedTurn = (step, newPair) =>
    timeGpuWork(
      gpu(),
      () => Module._webDrawPairTrial(step, newPair),
      () => trial === mine,
    );
  // The good pair's quickest turn, at this step or, until it has one here, the last: on a
  // busy machine a turn's time is mostly the wait for its fences, which falls on both pairs
  // alike, so a cheap pair goes on after one turn of its own a step.
  let good = Infinity;
  for (let step = 0; ; step++) {
    let newBest = Infinity;
    let goodTurns = 0; // the good pair's turns at this step
    let verdict = trialAgain;
    for (let turn = 0; verdict === trialAgain; turn++) {
      // A turn of each in turn; each waits for what is queued, so neither times the other.
      if (turn > 0 || step === 0) {
        const goodTook = await timedTurn(step, 0);
        if (goodTook === null || trial !== mine) return;
        good = goodTurns++ === 0 ? goodTook : Math.min(good, goodTook);
      }
      const newTook = await timedTurn(step, 1);
      if (newTook === null || trial !== mine) return;
      newBest = Math.min(newBest, newTook);
      verdict = Module._webJudgePairTrial(step, turn, newBest, good);
    }
    if (verdict === trialDropped) {
      endTrial();
      forgetChosen(mine.digest);
      clearTrying();
      notice(
        'trial',
        'The edited pair was not run: a frame with it would take over ' +
          `${lateMs / 1000} s. The last pair that drew goes on; the editors keep the edit.`,
      );
      return;
    }
    if (verdict === trialDraws) {
      Module._webTakePairTrial();
      clearTimeout(mine.timer);
      Object.assign(mine, {
        phase: 'frames',
        since: performance.now(),
        timer: setTimeout(trialStalled, lateMs),
      });
      return;
    }
  }
}

function endTrial() {
  if (!trial) return;
  clearTimeout(trial.timer);
  for (const fence of trial.fences) gpu().drop(fence);
  if (trial.phase !== 'frames' && !contextLost) Module._webDropPairTrial();
  trial = null;
}

// Called every frame, after its draws. A frame of the pair counts once a fence placed after
// it is done: the calls return long before the GPU has drawn.
function followTrial() {
  if (!trial) return;
  if (trial.phase !== 'frames') {
    // The last pair draws on meanwhile: only frames that stop are a stall.
    clearTimeout(trial.timer);
    trial.timer = setTimeout(trialStalled, lateMs);
    return;
  }
  while (trial.fences.length && gpu().state(trial.fences[0]) === 'done') {
    gpu().drop(trial.fences.shift());
    trial.frames++;
  }
  if (trial.frames >= trialFrames) {
    lastGood = trial.texts;
    rememberChosen(trial.digest);
    endTrial();
    clearTrying();
    notice('trial', null);
    return;
  }
  const late = performance.now() - trial.since;
  if (late > lateMs) {
    const dropped = trial;
    endTrial();
    forgetChosen(dropped.digest);
    writeFiles(lastGood);
    Module._webRebuildShaderPair();
    clearTrying();
    notice(
      'trial',
      `The edited pair took ${(late / 1000).toFixed(1)} s to draw, over ` +
        `${lateMs / 1000} s: the last pair that drew is back. The editors keep ` +
        `the edit.`,
    );
    return;
  }
  if (trial.fences.length < fencesKept) trial.fences.push(gpu().place());
}

// No frame for too long: the browser is still drawing the pair (or hung on it). It is
// dropped at the next frame; a reload will not run it again.
function trialStalled() {
  notice(
    'trial',
    `The edited pair has drawn nothing for ${lateMs / 1000} s. It gives way to ` +
      'the last pair that drew as soon as the browser draws again; if the page ' +
      'stays stuck, reload it: the pair will not run again.',
  );
}

// A tab out of sight draws nothing: the time there does not count against a pair.
document.addEventListener('visibilitychange', () => {
  if (trial && trial.phase === 'frames' && document.visibilityState === 'visible') {
    trial.since = performance.now();
    trial.frames = 0;
  }
});

// The line beside the picture for a link's edit that has not been chosen to run.
let pendingLink = null; // {pair, digest}
const linkChoice = document.getElementById('link-choice');

function askAboutLink(link, text) {
  pendingLink = link;
  document.getElementById('link-choice-text').textContent = text;
  showLinkChanges(document.getElementById('link-changes'), link.pair, viewerPage.lesson);
  linkChoice.hidden = false;
  showBuild(shown.marks);
}

function settleLink() {
  const wasPending = pendingLink !== null;
  pendingLink = null;
  linkChoice.hidden = true;
  if (wasPending) showBuild(shown.marks);
}

document.getElementById('run-link').addEventListener('click', () => {
  if (!pendingLink || !viewer.running() || contextLost) return;
  settleLink();
  // Remembered once it has drawn (followTrial).
  writeEditors();
});

document.getElementById('keep-lesson').addEventListener('click', () => {
  if (!pendingLink) return;
  settleLink();
  resetEditors();
});
focusPictureAfter(
  [document.getElementById('run-link'), document.getElementById('keep-lesson')],
  canvas,
);

function nulLine(texts) {
  for (const [stage, label] of [
    ['vertex', 'vertex'],
    ['fragment', 'fragment'],
  ]) {
    const at = texts[stage].indexOf('\0');
    if (at >= 0)
      return (
        `The ${label} shader holds a NUL character on line ` +
        `${texts[stage].slice(0, at).split('\n').length}, where the compiler would ` +
        'stop reading: the pair is not built until it is taken out.'
      );
  }
  return null;
}

// What the editors hold, or will hold once they have loaded.
function editorTexts() {
  if (!viewerPage.editors) return {...shown.texts};
  const texts = {};
  for (const stage in shaderFiles) texts[stage] = editing.editorText(viewerPage.editors[stage]);
  return texts;
}

let editWrites = 0;
let editTooLong = false; // the editors' edit is past what a link may carry

// Every edit reaches the address, whatever the viewer's state, so a reload or a link
// reopens it; it is built when the viewer runs.
async function writeEditors() {
  if (!viewerPage.lesson) return;
  const mine = ++editWrites;
  const texts = editorTexts();
  const length = await setEditedPair(texts, viewerPage.lesson);
  editTooLong = length > limits.sharedLinkCharacters;
  notice(
    'address',
    length > limits.fragmentBytes
      ? `The edit is too long for the address (${Math.ceil(length / 1024)} KB, at most ` +
          `${limits.fragmentBytes / 1024} KB): a reload would lose it. Save the shaders as ` +
          'files to keep it.'
      : null,
  );
  // A link's edit runs only once the visitor says so.
  if (pendingLink || mine !== editWrites) return;
  const nul = nulLine(texts);
  notice('nul', nul);
  if (nul) return;
  const digest = await pairDigest(editedOf(texts));
  if (mine !== editWrites) return;
  if (trial && trial.digest === digest) return;
  // The visitor's own text: the reload runs it without asking once it has drawn, or when it
  // is not run here (the viewer stopped: Start again).
  if (viewerPage.stopped || contextLost) {
    rememberChosen(digest);
    return;
  }
  // Already in the files: drawing, on trial, or dropped (then not chosen).
  if (sameTexts(texts, filesText())) {
    if (!trial && sameTexts(texts, lastGood)) rememberChosen(digest);
    return;
  }
  // The last pair that drew, back after a failed or dropped edit: built again, not tried.
  if (sameTexts(texts, lastGood)) {
    endTrial();
    clearTrying();
    writeFiles(texts);
    Module._webRebuildShaderPair();
    rememberChosen(digest);
    return;
  }
  tryPair(texts, digest);
}

// Shows the texts and marks the page has, without counting it as an edit.
function showInEditors() {
  if (!viewerPage.editors) return;
  for (const stage in shaderFiles) {
    if (shown.texts) editing.setEditorText(viewerPage.editors[stage], shown.texts[stage]);
    editing.showMarks(
      viewerPage.editors[stage],
      shown.marks.filter((m) => m.stage === stage),
    );
  }
  clearTimeout(editTimer);
}

async function loadEditors() {
  editing = await import('./editors.js');
  const editors = {};
  for (const [stage, label] of [
    ['fragment', 'Fragment shader'],
    ['vertex', 'Vertex shader'],
  ]) {
    editors[stage] = editing.createEditor(
      document.getElementById(stage + '-editor'),
      label,
      edited,
    );
    // Focus in an editor takes the keyboard from the viewer: keys it held are let go.
    editors[stage].contentDOM.addEventListener('focus', () => {
      if (window.Module && Module.releaseKeys) Module.releaseKeys();
    });
  }
  viewerPage.editors = editors;
  editing.followScreenWidth(Object.values(editors));
  showInEditors();
}

function resetEditors() {
  if (!viewerPage.lesson || !viewerPage.editors) return;
  for (const stage in shaderFiles)
    editing.setEditorText(viewerPage.editors[stage], viewerPage.lesson[stage]);
  // Unchanged editors make no edit; the address and the files still go back.
  edited();
}

document.getElementById('reset').addEventListener('click', () => {
  settleLink();
  resetEditors();
});

// Starts the viewer anew with the editors' texts: the address holds them, and this tab
// chose them, so the reload runs them.
const startAgain = document.getElementById('start-again');
startAgain.addEventListener('click', async () => {
  clearTimeout(editTimer);
  await writeEditors();
  location.reload();
});

// Keys go to the viewer only while the canvas has the focus; keys it held are let go when
// the focus leaves it.
canvas.addEventListener('blur', () => {
  if (viewer.running() && Module.releaseKeys) Module.releaseKeys();
});

// A click on the canvas gives the keys back to the viewer.
canvas.addEventListener('pointerdown', () => canvas.focus());

// The build's state beside the picture: built, or each fault as a link to its line.
const buildLine = document.getElementById('build');
let everBuilt = false;

function showBuild(marks) {
  if (pendingLink) {
    buildLine.replaceChildren(notRunLine);
    buildLine.className = 'note';
    return;
  }
  const faults = marks.filter((m) => m.error);
  if (!faults.length) {
    everBuilt = true;
    buildLine.replaceChildren('Built');
    buildLine.className = 'note';
    return;
  }
  const parts = ['Build failed: '];
  faults.forEach((fault, i) => {
    const jump = document.createElement('button');
    jump.type = 'button';
    jump.className = 'fault';
    jump.textContent = `${fault.stage} shader ${faultWords(fault)}`;
    jump.addEventListener('click', () => {
      if (viewerPage.editors) editing.goToLine(viewerPage.editors[fault.stage], fault.line);
    });
    parts.push(...(i ? ['; ', jump] : [jump]));
  });
  parts.push(everBuilt ? '; the last good build is drawing' : '; nothing is drawn until it builds');
  buildLine.replaceChildren(...parts);
  buildLine.className = 'failure';
}

function shaderMarks(marks) {
  showBuild(marks);
  shown.marks = marks;
  if (viewerPage.editors)
    for (const stage in shaderFiles)
      editing.showMarks(
        viewerPage.editors[stage],
        marks.filter((m) => m.stage === stage),
      );
}

// A string for the program, in its heap: the stack is 64 KB, and the address is not ours.
function callWithStrings(call, ...texts) {
  const pointers = texts.map((text) => {
    const size = Module.lengthBytesUTF8(text) + 1;
    const pointer = Module._malloc(size);
    Module.stringToUTF8(text, pointer, size);
    return pointer;
  });
  try {
    return call(...pointers);
  } finally {
    pointers.forEach((pointer) => Module._free(pointer));
  }
}

// Hands the address to the program before its first frame: the query's parameters that
// are within bounds, the page's line for each that is not, and a word when the edited text
// in the fragment could not be read.
let addressLines = 0;
function applyAddress(entries, link) {
  for (const entry of entries) {
    if (entry.line) {
      printLine(entry.line);
      notice('address-' + ++addressLines, entry.line);
    } else {
      callWithStrings(Module._webAddressParameter, entry.name, entry.value);
    }
  }
  if (link.pair === null && link.line === null) {
    Module._webShaderTextUnreadable();
    notice('edit', "The link's edit could not be read; the lesson is shown.");
  }
  if (link.line) {
    printLine(link.line);
    notice('edit', link.line);
  }
}

// What the address's edit is for this tab: run once the lesson has drawn (chosen before
// here), asked about, or asked about because it did not draw the last time it ran. `tried`
// is the note the tab held when the page opened.
async function linkAtStart(pair, tried) {
  if (!pair || !Object.keys(pair).length) return null;
  const digest = await pairDigest(pair);
  if (tried !== null && (tried === digest || tried === 'unknown')) {
    forgetChosen(digest);
    return {
      pair,
      digest,
      run: false,
      text:
        'The edited shaders of this link were not run: they did not draw the last ' +
        'time they ran here. Run them, or keep the lesson',
    };
  }
  return {
    pair,
    digest,
    run: wasChosen(digest),
    text: 'This link carries edited shaders: Run them, or keep the lesson',
  };
}

// The browser may take the context away (a GPU reset, a hung draw, too many pages); it is
// asked back, and the viewer goes on with the last pair that drew.
// Lost while a pair is on trial (until its frames are done on the GPU), the pair is taken for
// the cause: the note stays, the choice goes, and the files get the last pair that drew.
canvas.addEventListener('webglcontextlost', (event) => {
  event.preventDefault();
  if (!viewerPage.started || viewerPage.stopped) return;
  contextLost = true;
  const suspect = trial;
  endTrial();
  lostWhileTrying = suspect !== null;
  if (suspect) forgetChosen(suspect.digest);
  else clearTrying();
  Module._webContextLost();
  say(
    "The browser has taken the picture's WebGL context away; the viewer waits for it " +
      'to come back.',
    'failure',
  );
});

canvas.addEventListener('webglcontextrestored', () => {
  if (!contextLost) return;
  contextLost = false;
  writeFiles(lastGood);
  Module._webContextRestored();
  say('Running.', 'note');
  notice(
    'context',
    lostWhileTrying
      ? 'The WebGL context was lost while the edited pair drew: it was not run again, and ' +
          'the viewer goes on with the last pair that drew.'
      : 'The WebGL context was lost and is back: the viewer goes on with the last pair ' +
          'that drew.',
  );
});

async function start() {
  if (location.protocol === 'file:') {
    fail(
      'This page cannot run from a file: the browser will not let it load the viewer ' +
        'from disk. Serve its folder instead, for example with "bash tools/web.sh", and ' +
        'open http://127.0.0.1:8000/.',
    );
    return;
  }

  // Asking for the mouse without a click is refused; that is no failure, the click asks
  // again.
  const requestPointerLock = canvas.requestPointerLock.bind(canvas);
  canvas.requestPointerLock = function () {
    const asked = requestPointerLock();
    if (asked && asked.catch) asked.catch(() => {});
    return asked;
  };

  // The page's own reading of the address, timed: a link of megabytes must cost it nothing.
  const readFrom = performance.now();
  const entries = readAddressParameters();
  // Taken first, before anything can run: the pair this tab was trying when it last ran.
  const tried = pairBeingTried();
  clearTrying();
  const read = await readEditedFragment();
  viewerPage.addressReadMs = performance.now() - readFrom;
  let link = {pair: {}, line: null};
  window.Module = {
    canvas: canvas,
    print: printLine,
    printErr: (text) => console.error(text),
    keyBelongsToPage: keyBelongsToPage,
    // The lesson's pair as packed; main builds it. The address's edit is shown in the
    // editors, and runs once the lesson has drawn, if this tab chose it before.
    onRuntimeInitialized: function () {
      takePageFacts();
      viewerPage.lesson = filesText();
      lastGood = viewerPage.lesson;
      link = editedPair(read, viewerPage.lesson);
      shown.texts = {...viewerPage.lesson, ...(link.pair || {})};
      showInEditors();
      if (link.pair === null) setEditedPair(viewerPage.lesson, viewerPage.lesson);
    },
    frameLoopStarted: () => {
      viewerPage.started = true;
      applyAddress(entries, link);
      valuesPanel = scenePanel(
        document.getElementById('scene-values'),
        Module,
        () => setAddressQuery(Module.ccall('webAddressQuery', 'string', [], [])),
        () => viewerPage.editors && {view: viewerPage.editors.fragment, editing},
        document.getElementById('go-to-type'),
      );
      linkAtStart(link.pair, tried).then((choice) => {
        if (!choice || viewerPage.stopped) return;
        if (!choice.run) askAboutLink(choice, choice.text);
        else if (viewerPage.frames > 0) tryPair(shown.texts, choice.digest);
        else runAfterFirstFrame = choice;
      });
    },
    showControls: showControls,
    showWipe: showWipe,
    shaderMarks: shaderMarks,
    shaderPairBuilt: shaderPairBuilt,
    // Start-up ends before the frame loop only when the window cannot be made, and in a
    // browser that means no WebGL 2 context. Asking the program spares a second context
    // made only to find out, which costs a quarter of a second before the first frame.
    postRun: function () {
      if (!viewerPage.started)
        fail(
          'This browser offers no WebGL 2, which the viewer needs. Try a current ' +
            'browser with hardware acceleration (or WebGL) switched on.',
        );
    },
    viewerStopped: function () {
      viewerPage.stopped = true;
      endTrial();
      if (document.pointerLockElement) document.exitPointerLock();
      say(
        'The viewer has stopped (Escape on the picture). Edits are kept in the address.',
        'stopped',
      );
      startAgain.hidden = false;
    },
    onAbort: (what) => fail('The viewer failed: ' + what),
  };

  const program = document.createElement('script');
  program.src = 'quorvalight.js';
  program.onerror = () => fail('The viewer could not be loaded from the server.');
  document.body.append(program);
}

start();
