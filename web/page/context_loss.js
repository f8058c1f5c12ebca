// The browser may take the context away (a GPU reset, a hung draw, too many pages); it is
// asked back, and the viewer goes on with the last pair that drew.
// Lost while a pair is on trial (until its frames are done on the GPU), the pair is taken for
// the cause: the note stays, the choice goes, and the files get the last pair that drew.
import {notice, say} from './notices.js';
import {writeFiles} from './shader_files.js';
import {clearTrying, endTrial, forgetChosen, lastGoodPair, pairOnTrial} from './trials.js';
import {viewerPage} from './viewer_page.js';

const loss = {whileTrying: false};

export function followContextLoss(canvas) {
  canvas.addEventListener('webglcontextlost', (event) => {
    event.preventDefault();
    if (!viewerPage.started || viewerPage.stopped) return;
    viewerPage.contextLost = true;
    const suspect = pairOnTrial();
    endTrial();
    loss.whileTrying = suspect !== null;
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
    if (!viewerPage.contextLost) return;
    viewerPage.contextLost = false;
    writeFiles(lastGoodPair());
    Module._webContextRestored();
    say('Running.', 'note');
    notice(
      'context',
      loss.whileTrying
        ? 'The WebGL context was lost while the edited pair drew: it was not run again, and ' +
            'the viewer goes on with the last pair that drew.'
        : 'The WebGL context was lost and is back: the viewer goes on with the last pair ' +
            'that drew.',
    );
  });
}
