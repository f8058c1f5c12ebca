// What a visitor takes away: Save picture (the frame as a PNG), Copy link (the address, with
// the edit in it) and, for an edit too long for a link, the shaders as files.
import {currentAddress, limits} from './address.js';
import {editTooLong, editorTexts} from './edits.js';
import {pageFacts} from './facts.js';
import {viewer, viewerPage} from './viewer_page.js';

const downloads = {capturePicture: null, frameTakers: []};

function download(blob, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

export function setUpDownloads(canvas) {
  // Save picture: the frame is taken inside the animation frame that drew it, before the
  // browser may clear the drawing buffer.
  document.getElementById('save-picture').addEventListener('click', () => {
    if (!viewer.running()) return;
    downloads.capturePicture = () => {
      downloads.capturePicture = null;
      canvas.toBlob((blob) => download(blob, 'quorvalight.png'), 'image/png');
    };
  });

  const saveShaders = document.getElementById('save-shaders');
  document.getElementById('copy-link').addEventListener('click', async () => {
    const note = document.getElementById('copy-note');
    const address = currentAddress();
    if (editTooLong() || address.length > limits.sharedLinkCharacters) {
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
    const texts = editorTexts();
    for (const stage in pageFacts.shaderFiles)
      download(new Blob([texts[stage]], {type: 'text/plain'}), pageFacts.shaderFiles[stage]);
  });
}

// After every frame the program draws: a picture asked for is taken now.
export function frameDrawn() {
  if (downloads.capturePicture) downloads.capturePicture();
  if (downloads.frameTakers.length) downloads.frameTakers.shift()();
}

// `take` runs inside the animation frame of the next frame drawn, while the canvas holds it:
// another room's picture of the frame (the timeline's).
export function takeNextFrame(take) {
  downloads.frameTakers.push(take);
}
