// The wipe of two shader pairs, F4's button: at the type on screen, the lesson's pair left of
// the line and the edited one right of it, or with an exercise open its target and yours.
// Its state is the program's wipe (compare.js), of the kind numbered here; the line and its
// handle are the wipe's own.
import {wipeState} from './compare.js';

const pairsKind = 2;
const parts = {button: null, running: () => false};

export function setUpPairWipe(group, viewerRunning) {
  parts.running = viewerRunning;
  parts.button = document.createElement('button');
  parts.button.type = 'button';
  parts.button.id = 'wipe-pairs';
  parts.button.setAttribute('aria-pressed', 'false');
  parts.button.textContent = "F4: wipe the lesson's pair against the edit";
  // Beside the wipe of types, before its pickers.
  const types = group.querySelector('#wipe');
  if (types) types.after(parts.button);
  else group.append(parts.button);
  parts.button.addEventListener('click', () => {
    if (!parts.running()) return;
    const on = wipeState().on === pairsKind ? 0 : pairsKind;
    Module._webSetWipe(on, -1, -1, -1, -1);
  });
}

// After the program reports a new wipe state.
export function showPairWipe() {
  if (parts.button)
    parts.button.setAttribute('aria-pressed', wipeState().on === pairsKind ? 'true' : 'false');
}
