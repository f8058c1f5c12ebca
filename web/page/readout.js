// The readout of the state under the picture (texts from docs/tables.json and the address's
// words), the word on unlit types, and Pause, which shows and sets the program's pause.
import {fragmentEditor} from './edits.js';
import {wipeState} from './compare.js';
import {pageFacts} from './facts.js';
import {readoutText, steppedType, unlitText} from './shown_types.js';
import {typeText} from './type_text.js';
import {viewer, viewerPage} from './viewer_page.js';

const readout = {rows: {}, where: null, pause: null, typeText: null};

export function setUpReadout(list, where, pause) {
  for (const name of ['rendering type', 'mesh', 'material', 'light 0', 'colour theme']) {
    const term = document.createElement('dt');
    term.textContent = name;
    readout.rows[name] = document.createElement('dd');
    list.append(term, readout.rows[name]);
  }
  readout.where = where;
  readout.pause = pause;
  readout.typeText = typeText(
    document.getElementById('type-text'),
    () => window.Module,
    fragmentEditor,
  );
  pause.addEventListener('click', () => {
    if (viewer.running()) Module._webSetPaused(viewerPage.paused ? 0 : 1);
  });
}

export function showPaused(paused) {
  if (paused === viewerPage.paused) return;
  viewerPage.paused = paused;
  readout.pause.setAttribute('aria-pressed', String(paused));
}

// The readout and the word on unlit types, for a state that differs from the last shown.
export function showState(renderingType, meshToggle, materialToggle, lightType, theme) {
  const rows = readout.rows;
  const words = pageFacts.addressWords;
  readout.where.textContent = unlitText(renderingType, wipeState());
  rows['rendering type'].textContent = readoutText(
    renderingType,
    wipeState(),
    readmeTables.renderingTypes,
  );
  // While the wipe shows, the text of the side R steps, never the type the wipe hides.
  readout.typeText(steppedType(renderingType, wipeState()));
  rows['mesh'].textContent = words.mesh.words[meshToggle];
  rows['material'].textContent = materialToggle
    ? 'table of ten, one per object'
    : 'one built-in material';
  rows['light 0'].textContent = 'type ' + lightType + ': ' + readmeTables.lightTypes[lightType];
  rows['colour theme'].textContent = theme + ' of ' + words.theme.range;
}
