// The shader editors, a module of their own (CodeMirror, editors.js) that loads once the
// program has drawn its first frame, so that it never holds that up. Their texts go into the
// address at every edit, and into the program's files a pause after typing, where a new pair
// is tried before it draws (trials.js); the last pair that drew is built again at once.
import {limits, setEditedPair} from './address.js';
import {pageFacts} from './facts.js';
import {linkPending} from './link_choice.js';
import {notice} from './notices.js';
import {editedOf, filesText, sameTexts, writeFiles} from './shader_files.js';
import {
  clearTrying,
  endTrial,
  lastGoodPair,
  pairDigest,
  pairOnTrial,
  rememberChosen,
  tryPair,
} from './trials.js';
import {viewerPage} from './viewer_page.js';

// A pause in typing this long rebuilds the program from the editors.
const editSettleMs = 300;

const edits = {
  editing: null, // editors.js, once loaded
  inEditors: {texts: null, marks: []}, // what the editors show, kept until they exist
  timer: null,
  writes: 0,
  tooLong: false, // the editors' edit is past what a link may carry
};

function edited() {
  clearTimeout(edits.timer);
  edits.timer = setTimeout(writeEditors, editSettleMs);
}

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
export function editorTexts() {
  if (!viewerPage.editors) return {...edits.inEditors.texts};
  const texts = {};
  for (const stage in pageFacts.shaderFiles)
    texts[stage] = edits.editing.editorText(viewerPage.editors[stage]);
  return texts;
}

// Every edit reaches the address, whatever the viewer's state, so a reload or a link
// reopens it; it is built when the viewer runs.
export async function writeEditors() {
  if (!viewerPage.lesson) return;
  const mine = ++edits.writes;
  const texts = editorTexts();
  const length = await setEditedPair(texts, viewerPage.lesson);
  edits.tooLong = length > limits.sharedLinkCharacters;
  notice(
    'address',
    length > limits.fragmentBytes
      ? `The edit is too long for the address (${Math.ceil(length / 1024)} KB, at most ` +
          `${limits.fragmentBytes / 1024} KB): a reload would lose it. Save the shaders as ` +
          'files to keep it.'
      : null,
  );
  // A link's edit runs only once the visitor says so.
  if (linkPending() || mine !== edits.writes) return;
  const nul = nulLine(texts);
  notice('nul', nul);
  if (nul) return;
  const digest = await pairDigest(editedOf(texts));
  if (mine !== edits.writes) return;
  if (pairOnTrial() && pairOnTrial().digest === digest) return;
  // The visitor's own text: the reload runs it without asking once it has drawn, or when it
  // is not run here (the viewer stopped: Start again).
  if (viewerPage.stopped || viewerPage.contextLost) {
    rememberChosen(digest);
    return;
  }
  // Already in the files: drawing, on trial, or dropped (then not chosen).
  if (sameTexts(texts, filesText())) {
    if (!pairOnTrial() && sameTexts(texts, lastGoodPair())) rememberChosen(digest);
    return;
  }
  // The last pair that drew, back after a failed or dropped edit: built again, not tried.
  if (sameTexts(texts, lastGoodPair())) {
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
export function showInEditors() {
  if (!viewerPage.editors) return;
  for (const stage in pageFacts.shaderFiles) {
    if (edits.inEditors.texts)
      edits.editing.setEditorText(viewerPage.editors[stage], edits.inEditors.texts[stage]);
    edits.editing.showMarks(
      viewerPage.editors[stage],
      edits.inEditors.marks.filter((m) => m.stage === stage),
    );
  }
  clearTimeout(edits.timer);
}

export async function loadEditors() {
  edits.editing = await import('./editors.js');
  const editors = {};
  for (const [stage, label] of [
    ['fragment', 'Fragment shader'],
    ['vertex', 'Vertex shader'],
  ]) {
    editors[stage] = edits.editing.createEditor(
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
  edits.editing.followScreenWidth(Object.values(editors));
  showInEditors();
}

export function resetEditors() {
  if (!viewerPage.lesson || !viewerPage.editors) return;
  for (const stage in pageFacts.shaderFiles)
    edits.editing.setEditorText(viewerPage.editors[stage], viewerPage.lesson[stage]);
  // Unchanged editors make no edit; the address and the files still go back.
  edited();
}

// The texts into the editors as an edit (the timeline's snapshot opened again): to the
// address and the files, and tried, as typing would be.
export function setEditorTexts(texts) {
  if (!viewerPage.editors) return;
  for (const stage in pageFacts.shaderFiles)
    edits.editing.setEditorText(viewerPage.editors[stage], texts[stage]);
  edited();
}

// What the editors show before they exist: the lesson with the link's edit over it.
export function showFirst(texts) {
  edits.inEditors.texts = texts;
  showInEditors();
}

// The edit is past what a link may carry.
export function editTooLong() {
  return edits.tooLong;
}

// The typing that has not reached the address yet, written now.
export function writeEditorsNow() {
  clearTimeout(edits.timer);
  return writeEditors();
}

// Tries the texts the editors were first given (a link's edit), as the pair `digest` names.
export function tryEditors(digest) {
  tryPair(edits.inEditors.texts, digest);
}

// A build's marks in the editors, kept for editors that have not loaded yet.
export function showMarks(marks) {
  edits.inEditors.marks = marks;
  if (viewerPage.editors)
    for (const stage in pageFacts.shaderFiles)
      edits.editing.showMarks(
        viewerPage.editors[stage],
        marks.filter((m) => m.stage === stage),
      );
}

export function goToLine(stage, line) {
  if (viewerPage.editors) edits.editing.goToLine(viewerPage.editors[stage], line);
}

// The fragment editor and the editors' module, for the scene's panel; null until they load.
export function fragmentEditor() {
  return viewerPage.editors && {view: viewerPage.editors.fragment, editing: edits.editing};
}
