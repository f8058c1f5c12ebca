// The rows of the controls table for what the page takes beyond the desktop's lesson keys:
// the wipe's keys, the pause, the inspector, the page's counterparts of F1 and F12, the
// divider, and touch.
const pageKeys = [
  [
    'F2',
    'the wipe between two types, as its button; F2 again hides it. While it shows, R ' +
      'steps the side last touched, by its picker or a press on the picture (the left at ' +
      'first)',
  ],
  [
    'F4',
    "the wipe between two shader pairs at the type on screen, as its button: the lesson's " +
      'left of the line and the edited one right of it, or with an exercise open its ' +
      'target and yours; F4 again hides it',
  ],
  ['[ and ]', "the wipe's line a step left or right while the wipe shows"],
  ['Space', "pause the scene's clock, as the Pause button does; Space again lets it run"],
  [
    'Left, Right, Page Up, Page Down, Home, End on the wipe line',
    'the line 1 % left or right, 5 % with Page Up and Page Down, or to its ends',
  ],
  [
    'F3',
    "inspect a pixel, as its button: the scene's clock stands still, and a click or a tap on " +
      'the picture breaks that pixel down beside it; F3 again lets the clock run on',
  ],
  ['F1', 'on the desktop the panel of values; here the Scene values under the editors'],
  ['F12', 'on the desktop a PNG of the frame; here the Save picture button'],
  ['drag on the picture', 'look around, as the mouse does'],
  ['pinch on the picture', 'zoom, as the scroll wheel does'],
  [
    'the buttons under the picture, clicked or by Space or Enter',
    'press their key, as the keyboard does',
  ],
  ['Left, Right, Home, End on the divider', 'the picture narrower or wider beside the code'],
  ['Ctrl+F in an editor', 'search and replace'],
  ['Tab', 'moves to the next control; the keys act on the picture while it has the focus'],
];

export function addPageKeys(legend) {
  for (const [input, effect] of pageKeys) {
    const row = legend.insertRow();
    row.insertCell().textContent = input;
    row.insertCell().textContent = effect;
  }
}
