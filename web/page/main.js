// The page around the browser's viewer: the legend, the readout and the buttons (texts
// from the README's tables, tables.js), the console panel, the shader editors, the
// address, and the failures a visitor may meet, each said in words. The state, the
// reports and the rebuild are the program's; the page shows them and passes actions in.
// `viewerPage` is what the page knows of the running viewer.
import {consolePanel} from './console_panel.js';
import {readEditedPair, setAddressQuery, setEditedPair} from './address.js';
import {addKeyButtons, followTouch, followWheel, keyBelongsToPage} from './controls.js';

// The program's own shader files (app/main.cpp), in its virtual file system.
const shaderFiles = {vertex: 'Quorvalight_Multiple_Lights_Shader.vs',
                     fragment: 'Quorvalight_Multiple_Lights_Shader.fs'};
// A pause in typing this long rebuilds the program from the editors.
const editSettleMs = 300;

const viewerPage = {started: false, frames: 0, firstFrameAt: null, stopped: false,
                    state: null, paused: false, editors: null, lesson: null};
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

const legend = document.querySelector('#legend tbody');
for (const [input, effect] of readmeTables.controls) {
  const row = legend.insertRow();
  row.insertCell().textContent = input;
  row.insertCell().textContent = effect;
}

const readout = document.getElementById('readout');
const readoutRows = {};
for (const name of ['rendering type', 'mesh', 'material', 'light 0', 'colour theme']) {
  const term = document.createElement('dt');
  term.textContent = name;
  readoutRows[name] = document.createElement('dd');
  readout.append(term, readoutRows[name]);
}

const pauseButton = document.getElementById('pause');

function showControls(renderingType, meshToggle, materialToggle, lightType, theme, paused) {
  if (viewerPage.frames++ === 0) {
    viewerPage.firstFrameAt = performance.now();
    say('Running.', 'note');
    loadEditors();
  }
  if (capturePicture)
    capturePicture();
  if (!!paused !== viewerPage.paused) {
    viewerPage.paused = !!paused;
    pauseButton.setAttribute('aria-pressed', String(viewerPage.paused));
  }
  // Called every frame; an unchanged state leaves the readout as it is.
  const state = [renderingType, meshToggle, materialToggle, lightType, theme].join();
  if (state === viewerPage.state)
    return;
  viewerPage.state = state;
  readoutRows['rendering type'].textContent =
      renderingType + ': ' + readmeTables.renderingTypes[renderingType];
  readoutRows['mesh'].textContent = meshToggle ? 'cube' : 'quad';
  readoutRows['material'].textContent =
      materialToggle ? 'table of ten, one per object' : 'one built-in material';
  readoutRows['light 0'].textContent = 'type ' + lightType + ': ' +
      readmeTables.lightTypes[lightType];
  readoutRows['colour theme'].textContent = theme + ' of 0 to 4';
  setAddressQuery(Module.ccall('webAddressQuery', 'string', [], []));
}

// Save picture: the frame is taken inside the animation frame that drew it, before the
// browser may clear the drawing buffer.
let capturePicture = null;
document.getElementById('save-picture').addEventListener('click', () => {
  if (!viewer.running())
    return;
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
  if (viewer.running())
    Module._webSetPaused(viewerPage.paused ? 0 : 1);
});

document.getElementById('copy-link').addEventListener('click', async () => {
  const note = document.getElementById('copy-note');
  try {
    await navigator.clipboard.writeText(location.href);
    note.textContent = 'Link copied.';
  } catch (e) {
    note.textContent = 'The browser refused the clipboard; copy the address bar instead.';
  }
});

addKeyButtons(document.getElementById('key-buttons'), readmeTables.controlButtons, viewer);
followWheel(canvas, viewer);
followTouch(canvas, viewer);

// The editors, a module of their own (CodeMirror) that loads once the program has drawn
// its first frame, so that it never holds that up. Their texts go into the program's files a pause after typing,
// and the program's own watch of the files rebuilds it.
let editing = null;  // editors.js, once loaded
const shown = {texts: null, marks: []};  // what the editors show, kept until they exist

let editTimer = null;
function edited() {
  clearTimeout(editTimer);
  editTimer = setTimeout(writeEditors, editSettleMs);
}

function writeEditors() {
  if (!viewerPage.lesson || viewerPage.stopped)
    return;
  const texts = {};
  for (const stage in shaderFiles) {
    texts[stage] = editing.editorText(viewerPage.editors[stage]);
    if (texts[stage] !== Module.FS.readFile(shaderFiles[stage], {encoding: 'utf8'}))
      Module.FS.writeFile(shaderFiles[stage], texts[stage]);
  }
  setEditedPair(texts, viewerPage.lesson);
}

// Shows the texts and marks the page has, without counting it as an edit.
function showInEditors() {
  if (!viewerPage.editors)
    return;
  for (const stage in shaderFiles) {
    if (shown.texts)
      editing.setEditorText(viewerPage.editors[stage], shown.texts[stage]);
    editing.showMarks(viewerPage.editors[stage], shown.marks.filter((m) => m.stage === stage));
  }
  clearTimeout(editTimer);
}

async function loadEditors() {
  editing = await import('./editors.js');
  const editors = {};
  for (const [stage, label] of [['fragment', 'Fragment shader'], ['vertex', 'Vertex shader']]) {
    editors[stage] = editing.createEditor(document.getElementById(stage + '-editor'), label,
                                          edited);
    // Focus in an editor takes the keyboard from the viewer: keys it held are let go.
    editors[stage].contentDOM.addEventListener('focus', () => {
      if (window.Module && Module.releaseKeys)
        Module.releaseKeys();
    });
  }
  viewerPage.editors = editors;
  showInEditors();
}

document.getElementById('reset').addEventListener('click', () => {
  if (!viewerPage.lesson || !viewerPage.editors)
    return;
  for (const stage in shaderFiles)
    editing.setEditorText(viewerPage.editors[stage], viewerPage.lesson[stage]);
});

// A click on the canvas gives the keys back to the viewer.
canvas.addEventListener('pointerdown', () => canvas.focus());

function shaderMarks(marks) {
  shown.marks = marks;
  if (viewerPage.editors)
    for (const stage in shaderFiles)
      editing.showMarks(viewerPage.editors[stage], marks.filter((m) => m.stage === stage));
}

// Hands the address to the program before its first frame: the query's parameters, and
// a word when the edited text in the fragment could not be read.
function applyAddress(edits) {
  for (const [name, value] of new URLSearchParams(location.search))
    Module.ccall('webAddressParameter', null, ['string', 'string'], [name, value]);
  if (edits === null)
    Module._webShaderTextUnreadable();
}

async function start() {
  if (location.protocol === 'file:') {
    fail('This page cannot run from a file: the browser will not let it load the viewer ' +
         'from disk. Serve its folder instead, for example with "bash tools/web.sh", and ' +
         'open http://127.0.0.1:8000/.');
    return;
  }

  window.addEventListener('error', (e) => fail('The viewer failed: ' + e.message));
  window.addEventListener('unhandledrejection', (e) => fail('The viewer failed: ' + e.reason));

  // Asking for the mouse without a click is refused; that is no failure, the click asks
  // again.
  const requestPointerLock = canvas.requestPointerLock.bind(canvas);
  canvas.requestPointerLock = function() {
    const asked = requestPointerLock();
    if (asked && asked.catch)
      asked.catch(() => {});
    return asked;
  };

  const edits = await readEditedPair();
  window.Module = {
    canvas: canvas,
    print: printLine,
    printErr: (text) => console.error(text),
    keyBelongsToPage: keyBelongsToPage,
    // The lesson's pair as packed, then the address's edits in its place, before main
    // reads the files.
    onRuntimeInitialized: function() {
      viewerPage.lesson = {};
      shown.texts = {};
      for (const stage in shaderFiles) {
        viewerPage.lesson[stage] = Module.FS.readFile(shaderFiles[stage], {encoding: 'utf8'});
        const text = edits && edits[stage] !== undefined ? edits[stage] : viewerPage.lesson[stage];
        if (text !== viewerPage.lesson[stage])
          Module.FS.writeFile(shaderFiles[stage], text);
        shown.texts[stage] = text;
      }
      showInEditors();
      if (edits === null)
        setEditedPair(viewerPage.lesson, viewerPage.lesson);
    },
    frameLoopStarted: () => {
      viewerPage.started = true;
      applyAddress(edits);
    },
    showControls: showControls,
    shaderMarks: shaderMarks,
    // Start-up ends before the frame loop only when the window cannot be made, and in a
    // browser that means no WebGL 2 context. Asking the program spares a second context
    // made only to find out, which costs a quarter of a second before the first frame.
    postRun: function() {
      if (!viewerPage.started)
        fail('This browser offers no WebGL 2, which the viewer needs. Try a current ' +
             'browser with hardware acceleration (or WebGL) switched on.');
    },
    viewerStopped: function() {
      viewerPage.stopped = true;
      if (document.pointerLockElement)
        document.exitPointerLock();
      say('The viewer has stopped (Escape). Reload the page to start it again.', 'stopped');
    },
    onAbort: (what) => fail('The viewer failed: ' + what),
  };

  const program = document.createElement('script');
  program.src = 'quorvalight.js';
  program.onerror = () => fail('The viewer could not be loaded from the server.');
  document.body.append(program);
}

start();
