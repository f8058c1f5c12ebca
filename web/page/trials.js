// The trials of edited pairs: the pair on trial, from its build beside the pair that draws to
// its first frames on the canvas, and what this tab remembers of edited pairs, in session
// storage: the pairs the visitor chose to run (a link's edit runs only once chosen), and the
// pair being tried, noted before it runs and cleared once it has drawn, so that a pair that
// hung or killed the tab is not run again by the reload that follows. Pairs are known by a
// digest of their texts.
import {pageFacts} from './facts.js';
import {gpuFences, timeGpuWork} from './fences.js';
import {notice} from './notices.js';
import {writeFiles} from './shader_files.js';
import {viewerPage} from './viewer_page.js';

const chosenKey = 'quorvalight.chosen';
const tryingKey = 'quorvalight.trying';
const chosenKept = 16;

// SHA-256 of the edited texts ({vertex, fragment}, each only where edited), or null where the browser offers no digest (a page not served from
// a secure origin): there nothing is remembered, and every link asks.
export async function pairDigest(pair) {
  if (!globalThis.crypto || !crypto.subtle) return null;
  const bytes = new TextEncoder().encode(
    JSON.stringify([pair.vertex ?? null, pair.fragment ?? null]),
  );
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

// Storage may be refused (a private window's quota, a setting); then the tab remembers
// nothing, which only means asking again.
function read(key) {
  try {
    return sessionStorage.getItem(key);
  } catch (e) {
    return null;
  }
}

function store(key, value) {
  try {
    if (value === null) sessionStorage.removeItem(key);
    else sessionStorage.setItem(key, value);
  } catch (e) {
    // Nothing remembered.
  }
}

function chosenDigests() {
  try {
    const list = JSON.parse(read(chosenKey) || '[]');
    return Array.isArray(list) ? list : [];
  } catch (e) {
    return [];
  }
}

export function wasChosen(digest) {
  return digest !== null && chosenDigests().includes(digest);
}

export function rememberChosen(digest) {
  if (digest === null) return;
  const list = chosenDigests().filter((d) => d !== digest);
  list.push(digest);
  store(chosenKey, JSON.stringify(list.slice(-chosenKept)));
}

export function forgetChosen(digest) {
  store(chosenKey, JSON.stringify(chosenDigests().filter((d) => d !== digest)));
}

// The pair noted as being tried when the tab last ran, or null.
export function pairBeingTried() {
  return read(tryingKey);
}

export function noteTrying(digest) {
  store(tryingKey, digest === null ? 'unknown' : digest);
}

export function clearTrying() {
  store(tryingKey, null);
}

// A new pair must finish this many frames on the GPU, the last no later than lateMs after it
// reached the canvas, before it counts as one that draws; later, it is dropped for the last
// pair that did.
const trialFrames = 3;
const lateMs = 2000;

// At most this many frames' fences wait at once; the GPU is that far behind.
const fencesKept = 8;

const machine = {
  // The pair being proved: {texts, digest, phase, since, frames, fences, timer}. Its
  // phase is 'building' while the browser links it on its own threads, 'steps' while its
  // trial draws are timed, and 'frames' once it draws on the canvas, until trialFrames of its
  // frames are done on the GPU.
  trial: null,
  lastGood: null, // the texts of the last pair that drew
  drawing: () => {}, // told when a pair that passed its trial starts drawing
  canvas: null,
  fences: null,
};

export function setUpTrials(canvas, pairDrawing) {
  machine.canvas = canvas;
  machine.drawing = pairDrawing;
  // A tab out of sight draws nothing: the time there does not count against a pair.
  document.addEventListener('visibilitychange', () => {
    if (
      machine.trial &&
      machine.trial.phase === 'frames' &&
      document.visibilityState === 'visible'
    ) {
      machine.trial.since = performance.now();
      machine.trial.frames = 0;
    }
  });
}

// The lesson's pair, as packed, is the first that draws.
export function startFromLesson(lesson) {
  machine.lastGood = lesson;
}

// The pair on trial, or null.
export function pairOnTrial() {
  return machine.trial;
}

// The texts of the last pair that drew.
export function lastGoodPair() {
  return machine.lastGood;
}

function gpu() {
  if (!machine.fences) machine.fences = gpuFences(machine.canvas.getContext('webgl2'));
  return machine.fences;
}

// Builds the pair beside the one drawing and tries it: a pixel, a few, then up to a 16th of the
// frame, in a target of its own, each step timed by fences; only a pair whose frame would
// take at most 2 s reaches the canvas. The note goes first: if the pair hangs or kills the
// tab, the reload finds it and does not run the pair again.
export function tryPair(texts, digest) {
  endTrial();
  noteTrying(digest);
  writeFiles(texts);
  const outcome = Module._webTryShaderPair();
  // Started: the browser links on its own threads, and a later frame finishes the build
  // (shaderPairBuilt).
  const {rebuilt, failed, started} = pageFacts.outcomes;
  if (outcome !== rebuilt && outcome !== started) {
    clearTrying();
    // A pair that does not build hangs nothing: the reload builds it again, with its marks.
    if (outcome === failed) rememberChosen(digest);
    return;
  }
  machine.trial = {
    texts,
    digest,
    phase: outcome === started ? 'building' : 'steps',
    since: performance.now(),
    frames: 0,
    fences: [],
    timer: setTimeout(trialStalled, lateMs),
  };
  if (machine.trial.phase === 'steps') runTrialSteps(machine.trial);
}

// The program calls this when a build tryPair started has finished, before the frame's draws.
export function shaderPairBuilt(outcome) {
  if (!machine.trial || machine.trial.phase !== 'building') return;
  if (outcome === pageFacts.outcomes.rebuilt) {
    machine.trial.phase = 'steps';
    runTrialSteps(machine.trial);
    return;
  }
  // Built and failed: it hangs nothing, as in tryPair.
  const failed = machine.trial;
  endTrial();
  clearTrying();
  rememberChosen(failed.digest);
}

async function runTrialSteps(mine) {
  // Untimed: the pair's first draw, which shades nothing, has the driver make its code.
  Module._webDrawPairTrial(-1, 1);
  const timedTurn = (step, newPair) =>
    timeGpuWork(
      gpu(),
      () => Module._webDrawPairTrial(step, newPair),
      () => machine.trial === mine,
    );
  // The good pair's quickest turn, at this step or, until it has one here, the last: on a
  // busy machine a turn's time is mostly the wait for its fences, which falls on both pairs
  // alike, so a cheap pair goes on after one turn of its own a step.
  const {draws, dropped, again} = pageFacts.verdicts;
  let good = Infinity;
  for (let step = 0; ; step++) {
    let newBest = Infinity;
    let goodTurns = 0; // the good pair's turns at this step
    let verdict = again;
    for (let turn = 0; verdict === again; turn++) {
      // A turn of each in turn; each waits for what is queued, so neither times the other.
      if (turn > 0 || step === 0) {
        const goodTook = await timedTurn(step, 0);
        if (goodTook === null || machine.trial !== mine) return;
        good = goodTurns++ === 0 ? goodTook : Math.min(good, goodTook);
      }
      const newTook = await timedTurn(step, 1);
      if (newTook === null || machine.trial !== mine) return;
      newBest = Math.min(newBest, newTook);
      verdict = Module._webJudgePairTrial(step, turn, newBest, good);
    }
    if (verdict === dropped) {
      endTrial();
      forgetChosen(mine.digest);
      clearTrying();
      notice(
        'trial',
        'The edited pair was not run: a frame with it would take over ' +
          `${lateMs / 1000} s. The last pair that drew goes on; the editors keep the edit.`,
      );
      return;
    }
    if (verdict === draws) {
      Module._webTakePairTrial();
      machine.drawing();
      clearTimeout(mine.timer);
      Object.assign(mine, {
        phase: 'frames',
        since: performance.now(),
        timer: setTimeout(trialStalled, lateMs),
      });
      return;
    }
  }
}

export function endTrial() {
  if (!machine.trial) return;
  clearTimeout(machine.trial.timer);
  for (const fence of machine.trial.fences) gpu().drop(fence);
  if (machine.trial.phase !== 'frames' && !viewerPage.contextLost) Module._webDropPairTrial();
  machine.trial = null;
}

// Called every frame, after its draws. A frame of the pair counts once a fence placed after
// it is done: the calls return long before the GPU has drawn.
export function followTrial() {
  if (!machine.trial) return;
  if (machine.trial.phase !== 'frames') {
    // The last pair draws on meanwhile: only frames that stop are a stall.
    clearTimeout(machine.trial.timer);
    machine.trial.timer = setTimeout(trialStalled, lateMs);
    return;
  }
  while (machine.trial.fences.length && gpu().state(machine.trial.fences[0]) === 'done') {
    gpu().drop(machine.trial.fences.shift());
    machine.trial.frames++;
  }
  if (machine.trial.frames >= trialFrames) {
    machine.lastGood = machine.trial.texts;
    rememberChosen(machine.trial.digest);
    endTrial();
    clearTrying();
    notice('trial', null);
    return;
  }
  const late = performance.now() - machine.trial.since;
  if (late > lateMs) {
    const dropped = machine.trial;
    endTrial();
    forgetChosen(dropped.digest);
    writeFiles(machine.lastGood);
    Module._webRebuildShaderPair();
    clearTrying();
    notice(
      'trial',
      `The edited pair took ${(late / 1000).toFixed(1)} s to draw, over ` +
        `${lateMs / 1000} s: the last pair that drew is back. The editors keep ` +
        `the edit.`,
    );
    return;
  }
  if (machine.trial.fences.length < fencesKept) machine.trial.fences.push(gpu().place());
}

// No frame for too long: the browser is still drawing the pair (or hung on it). It is
// dropped at the next frame; a reload will not run it again.
function trialStalled() {
  notice(
    'trial',
    `The edited pair has drawn nothing for ${lateMs / 1000} s. It gives way to ` +
      'the last pair that drew as soon as the browser draws again; if the page ' +
      'stays stuck, reload it: the pair will not run again.',
  );
}
