// A link's edit and this tab: run once the lesson has drawn when the tab chose it before,
// else the line beside the picture that asks, Run them or Keep the lesson.
import {buildWaitsForLink} from './build_line.js';
import {focusPictureAfter} from './focus.js';
import {showLinkChanges} from './link_changes.js';
import {forgetChosen, pairDigest, wasChosen} from './trials.js';
import {viewer, viewerPage} from './viewer_page.js';

const link = {
  pending: null, // {pair, digest}: asked about, not yet chosen
  afterFirstFrame: null, // a link's edit this tab chose before: the lesson draws first
  choice: document.getElementById('link-choice'),
};

// `run` runs the link's edit; `keep` goes back to the lesson.
export function setUpLinkChoice(canvas, run, keep) {
  const runButton = document.getElementById('run-link');
  const keepButton = document.getElementById('keep-lesson');
  runButton.addEventListener('click', () => {
    if (!link.pending || !viewer.running() || viewerPage.contextLost) return;
    settleLink();
    // Remembered once it has drawn (followTrial).
    run();
  });
  keepButton.addEventListener('click', () => {
    if (!link.pending) return;
    settleLink();
    keep();
  });
  focusPictureAfter([runButton, keepButton], canvas);
}

export function linkPending() {
  return link.pending !== null;
}

function askAboutLink(pending, text) {
  link.pending = pending;
  document.getElementById('link-choice-text').textContent = text;
  showLinkChanges(document.getElementById('link-changes'), pending.pair, viewerPage.lesson);
  link.choice.hidden = false;
  buildWaitsForLink(true);
}

export function settleLink() {
  const wasPending = link.pending !== null;
  link.pending = null;
  link.choice.hidden = true;
  if (wasPending) buildWaitsForLink(false);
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

// Once the frame loop has started: the edit is asked about, run, or run at the first frame.
// `tryLink` tries the pair its digest names.
export function chooseLinkAtStart(pair, tried, tryLink) {
  linkAtStart(pair, tried).then((choice) => {
    if (!choice || viewerPage.stopped) return;
    if (!choice.run) askAboutLink(choice, choice.text);
    else if (viewerPage.frames > 0) tryLink(choice.digest);
    else link.afterFirstFrame = {choice, tryLink};
  });
}

// The first frame: a link's edit this tab chose before runs now that the lesson has drawn.
export function runLinkAfterFirstFrame() {
  if (link.afterFirstFrame) link.afterFirstFrame.tryLink(link.afterFirstFrame.choice.digest);
}
