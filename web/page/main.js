// The page around the browser's viewer, wired room by room: the legend, the readout and the
// buttons (texts from docs/tables.json, which the README's tables are checked against:
// tables.js), the build line and the notices beside the picture, the console panel, the
// shader editors and the trials of their edits, the link's question, the downloads, the
// address, a lost context, and the failures a visitor may meet, each said in words. The
// state, the reports and the rebuild are the program's; the page shows them and passes
// actions in. `viewerPage` (viewer_page.js) is what the page knows of the running viewer.
import {setUpCompare} from './compare.js';
import {consolePanel} from './console_panel.js';
import {followContextLoss} from './context_loss.js';
import {addKeyButtons, followTouch, followWheel} from './controls.js';
import {setUpDivider} from './divider.js';
import {setUpDownloads} from './downloads.js';
import {fitEditorRoom} from './editor_room.js';
import {setUpExercises} from './exercises.js';
import {fragmentEditor, resetEditors, writeEditors, writeEditorsNow} from './edits.js';
import {setUpInspect} from './inspect.js';
import {fillLegend} from './legend.js';
import {settleLink, setUpLinkChoice} from './link_choice.js';
import {showProgramAddress, startViewer} from './module_hooks.js';
import {fail} from './notices.js';
import {addPageKeys} from './page_keys.js';
import {setUpPairWipe, showPairWipe} from './pair_wipe.js';
import {setUpReadout} from './readout.js';
import {setUpTimeline, snapshotDrawing} from './timeline.js';
import {setUpTrials} from './trials.js';
import {viewer} from './viewer_page.js';

const canvas = document.getElementById('canvas');
const printLine = consolePanel(document.getElementById('console'));

// Said from the first line on, so that nothing below can fail in silence and leave the
// page at "Loading the viewer…".
window.addEventListener('error', (e) => fail('The viewer failed: ' + e.message));
window.addEventListener('unhandledrejection', (e) => fail('The viewer failed: ' + e.reason));

const legend = document.querySelector('#legend tbody');
fillLegend(legend, readmeTables.controls);
addPageKeys(legend);

setUpReadout(
  document.getElementById('readout'),
  document.getElementById('where'),
  document.getElementById('pause'),
);

setUpCompare(document.getElementById('compare'), canvas, viewer.running, () => {
  showPairWipe();
  if (viewer.running()) showProgramAddress();
});
setUpPairWipe(document.getElementById('compare'), viewer.running);

setUpDownloads(canvas);

addKeyButtons(document.getElementById('key-buttons'), readmeTables.controlButtons, viewer);
setUpDivider(document.getElementById('divider'), document.getElementById('desk'));
fitEditorRoom(
  document.getElementById('fragment-editor'),
  ['stage', 'link-choice', 'readout', 'notices', 'type-text'].map((id) =>
    document.getElementById(id),
  ),
);
setUpInspect(
  document.getElementById('inspect-pixel'),
  document.getElementById('inspect'),
  canvas,
  {wide: document.getElementById('side'), narrow: document.getElementById('stage')},
  viewer,
  fragmentEditor,
);
followWheel(canvas, viewer);
followTouch(canvas, viewer);

const exercises = setUpExercises(
  document.getElementById('exercises'),
  document.getElementById('check'),
  viewer,
  printLine,
);
setUpTimeline(document.getElementById('timeline'), canvas, viewer.running, printLine);
setUpTrials(canvas, () => {
  exercises.pairDrawing();
  snapshotDrawing();
});
setUpLinkChoice(canvas, writeEditors, resetEditors);

document.getElementById('reset').addEventListener('click', () => {
  settleLink();
  resetEditors();
});

// Starts the viewer anew with the editors' texts: the address holds them, and this tab
// chose them, so the reload runs them.
const startAgain = document.getElementById('start-again');
startAgain.addEventListener('click', async () => {
  await writeEditorsNow();
  location.reload();
});

// Keys go to the viewer only while the canvas has the focus; keys it held are let go when
// the focus leaves it.
canvas.addEventListener('blur', () => {
  if (viewer.running() && Module.releaseKeys) Module.releaseKeys();
});

// A click on the canvas gives the keys back to the viewer.
canvas.addEventListener('pointerdown', () => canvas.focus());

followContextLoss(canvas);

startViewer(canvas, printLine, startAgain);
