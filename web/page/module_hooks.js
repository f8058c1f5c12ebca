// The program and the page: window.Module, with the hooks the program calls (web/library.js
// names them), made once the page has read its address; then the program's script.
import {
  editedPair,
  readAddressParameters,
  readEditedFragment,
  setAddressQuery,
  setEditedPair,
} from './address.js';
import {showBuild} from './build_line.js';
import {showWipe, takeWipeRanges, wipeState} from './compare.js';
import {keyBelongsToPage} from './controls.js';
import {frameDrawn} from './downloads.js';
import {fragmentEditor, goToLine, loadEditors, showFirst, showMarks, tryEditors} from './edits.js';
import {pageFacts, takePageFacts} from './facts.js';
import {chooseLinkAtStart, runLinkAfterFirstFrame} from './link_choice.js';
import {fail, notice, say} from './notices.js';
import {scenePanel} from './panel.js';
import {showPaused, showState} from './readout.js';
import {filesText} from './shader_files.js';
import {steppedType, typesOnScreen} from './shown_types.js';
import {
  clearTrying,
  endTrial,
  followTrial,
  pairBeingTried,
  shaderPairBuilt,
  startFromLesson,
} from './trials.js';
import {viewerPage} from './viewer_page.js';

const hooks = {valuesPanel: null, addressLines: 0};

// The address of the state as the program has it now.
export function showProgramAddress() {
  setAddressQuery(Module.ccall('webAddressQuery', 'string', [], []));
}

// The first frame: the viewer runs, the keys are the canvas's, the editors load, and a
// link's edit this tab chose before runs now that the lesson has drawn.
function firstFrame(canvas) {
  viewerPage.firstFrameAt = performance.now();
  say('Running.', 'note');
  // The keys work from the start, as on the desktop, unless the visitor is elsewhere.
  if (document.activeElement === document.body) canvas.focus({preventScroll: true});
  loadEditors();
  runLinkAfterFirstFrame();
}

// The program calls this after every frame it draws.
function showControls(canvas, renderingType, meshToggle, materialToggle, lightType, theme, paused) {
  followTrial();
  const wipe = wipeState();
  if (hooks.valuesPanel)
    hooks.valuesPanel.frameDrawn(
      typesOnScreen(renderingType, wipe),
      steppedType(renderingType, wipe),
    );
  if (viewerPage.frames++ === 0) firstFrame(canvas);
  frameDrawn();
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
  showProgramAddress();
}

function shaderMarks(marks) {
  showBuild(marks, goToLine);
  showMarks(marks);
}

// A string for the program, in its heap: the stack is 64 KB, and the address is not ours.
export function callWithStrings(call, ...texts) {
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
function applyAddress(printLine, entries, link) {
  for (const entry of entries) {
    if (entry.line) {
      printLine(entry.line);
      notice('address-' + ++hooks.addressLines, entry.line);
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

export async function startViewer(canvas, printLine, startAgain) {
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
      takeWipeRanges(pageFacts.addressWords);
      viewerPage.lesson = filesText();
      startFromLesson(viewerPage.lesson);
      link = editedPair(read, viewerPage.lesson);
      showFirst({...viewerPage.lesson, ...(link.pair || {})});
      if (link.pair === null) setEditedPair(viewerPage.lesson, viewerPage.lesson);
    },
    frameLoopStarted: () => {
      viewerPage.started = true;
      applyAddress(printLine, entries, link);
      hooks.valuesPanel = scenePanel(
        document.getElementById('scene-values'),
        Module,
        showProgramAddress,
        fragmentEditor,
        document.getElementById('go-to-type'),
      );
      chooseLinkAtStart(link.pair, tried, tryEditors);
    },
    showControls: (...state) => showControls(canvas, ...state),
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
