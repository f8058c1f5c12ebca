// Two looks side by side and a clip to keep: the wipe's toggle, the types of its sides and
// the handle that drags its line (by mouse, finger or arrow keys), and Record, which makes
// a WebM of the canvas. The wipe's state is the program's, which F2, [ and ] on the canvas
// change too: the page passes its changes in and shows what the program reports after
// each frame (showWipe). A side's picker, or a press on the picture beside the line,
// touches that side: R steps it next.
import {typeChoiceText} from './shown_types.js';

const clipMs = 10000;
const clipFramesPerSecond = 30;

// The module's state: the wipe as the page knows it, what it was given at its set-up, the
// controls it made and the clip being recorded.
const compare = {
  wipe: {on: 0, left: 7, right: 8, line: 50, side: 0},
  reported: '', // the wipe's state as the program last reported it
  canvas: null,
  running: () => false,
  stateChanged: () => {},
  parts: {},
  // The ranges the program takes (webPageFacts), once its runtime is up: the wipe's line, in
  // percent of the width.
  ranges: {lineFirst: null, lineLast: null},
  // Record's: the recorder, when it started, the timer that shows how long, the clip's link.
  clip: {recorder: null, startedAt: 0, timer: null, url: null},
};

function element(tag, attributes, text) {
  const e = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) e.setAttribute(name, value);
  if (text) e.textContent = text;
  return e;
}

function typeOption(type) {
  return element('option', {value: String(type)}, typeChoiceText(type));
}

// Until the program says which types a side takes (takeWipeRanges), the README's table of
// types stands in, so that the row is laid out as it will stay.
function typeChoice(label, id) {
  const wrapper = element('label', {for: id}, label + ' ');
  // Named as the focus and the tests meet it, not by its options' texts.
  const select = element('select', {id: id, 'aria-label': label});
  for (const type of Object.keys(readmeTables.renderingTypes)) select.append(typeOption(type));
  wrapper.append(select);
  return [wrapper, select];
}

function sendWipe(change) {
  if (!compare.running()) return;
  const next = {...compare.wipe, ...change};
  Module._webSetWipe(next.on, next.left, next.right, next.line, 'side' in change ? next.side : -1);
  // Kept until the program reports it, so that a second key before the next frame steps
  // on from this one.
  Object.assign(compare.wipe, next);
}

// The handle lies over the line, above the picture (a phone's picture stays at the top
// while the page scrolls), though it stands among the wipe's controls for the Tab order;
// the canvas may be scaled to a narrow screen.
function placeHandle() {
  const handle = compare.parts.handle;
  handle.hidden = !compare.wipe.on;
  if (!compare.wipe.on) return;
  const box = compare.canvas.getBoundingClientRect();
  handle.style.left = `${box.left + (box.width * compare.wipe.line) / 100}px`;
  handle.style.top = `${box.top}px`;
  handle.style.height = `${box.height}px`;
}

// A press on the picture touches the side it is on.
function followSideTouched() {
  compare.canvas.addEventListener('pointerdown', (event) => {
    if (!compare.wipe.on) return;
    const box = compare.canvas.getBoundingClientRect();
    const side = event.clientX - box.left < (box.width * compare.wipe.line) / 100 ? 0 : 1;
    if (side !== compare.wipe.side) sendWipe({side});
  });
}

function lineAt(clientX) {
  const box = compare.canvas.getBoundingClientRect();
  const percent = Math.round(((clientX - box.left) / box.width) * 100);
  return Math.min(compare.ranges.lineLast, Math.max(compare.ranges.lineFirst, percent));
}

function followDrag(handle) {
  let dragging = null;
  handle.addEventListener('pointerdown', (event) => {
    dragging = event.pointerId;
    try {
      handle.setPointerCapture(event.pointerId);
    } catch (e) {
      // A pointer the browser does not know cannot be captured; the drag still follows it.
    }
    event.preventDefault();
  });
  handle.addEventListener('pointermove', (event) => {
    if (dragging === event.pointerId) sendWipe({line: lineAt(event.clientX)});
  });
  const end = (event) => {
    if (dragging === event.pointerId) dragging = null;
  };
  handle.addEventListener('pointerup', end);
  handle.addEventListener('pointercancel', end);
  handle.addEventListener('keydown', (event) => {
    const steps = {
      ArrowLeft: -1,
      ArrowDown: -1,
      ArrowRight: 1,
      ArrowUp: 1,
      PageDown: -5,
      PageUp: 5,
    };
    let line = compare.wipe.line + (steps[event.key] || 0);
    if (event.key === 'Home') line = compare.ranges.lineFirst;
    if (event.key === 'End') line = compare.ranges.lineLast;
    if (line === compare.wipe.line && !(event.key in steps)) return;
    sendWipe({line: Math.min(compare.ranges.lineLast, Math.max(compare.ranges.lineFirst, line))});
    event.preventDefault();
  });
}

// Record: the canvas's frames as they are drawn, for up to clipMs; the button says how long
// and stops it, and the clip is offered as a link once it ends.

function recordedSeconds() {
  return Math.min(clipMs, performance.now() - compare.clip.startedAt) / 1000;
}

function showRecording() {
  const seconds = recordedSeconds();
  compare.parts.record.textContent = `Stop recording (${seconds.toFixed(1)} s of ${clipMs / 1000})`;
  if (seconds * 1000 >= clipMs) stopRecording();
}

function offerClip(blob, seconds) {
  if (compare.clip.url) URL.revokeObjectURL(compare.clip.url);
  compare.clip.url = URL.createObjectURL(blob);
  const link = compare.parts.clipLink;
  link.href = compare.clip.url;
  link.textContent = `Download the clip (WebM, ${seconds.toFixed(1)} s)`;
  link.hidden = false;
}

function startRecording() {
  if (!compare.canvas.captureStream || typeof MediaRecorder === 'undefined') {
    compare.parts.clipNote.textContent = 'This browser cannot record the canvas.';
    return;
  }
  const stream = compare.canvas.captureStream(clipFramesPerSecond);
  const type = ['video/webm;codecs=vp9', 'video/webm;codecs=vp8', 'video/webm'].find((t) =>
    MediaRecorder.isTypeSupported(t),
  );
  if (!type) {
    stream.getTracks().forEach((track) => track.stop());
    compare.parts.clipNote.textContent = 'This browser cannot make a WebM clip.';
    return;
  }
  const recorder = new MediaRecorder(stream, {mimeType: type});
  const pieces = [];
  recorder.addEventListener('dataavailable', (event) => {
    if (event.data.size) pieces.push(event.data);
  });
  recorder.addEventListener('stop', () => {
    stream.getTracks().forEach((track) => track.stop());
    offerClip(new Blob(pieces, {type: 'video/webm'}), recordedSeconds());
    compare.clip.recorder = null;
  });
  compare.clip.recorder = recorder;
  compare.clip.startedAt = performance.now();
  compare.parts.clipNote.textContent = '';
  recorder.start(1000);
  compare.parts.record.setAttribute('aria-pressed', 'true');
  showRecording();
  compare.clip.timer = setInterval(showRecording, 100);
}

function stopRecording() {
  clearInterval(compare.clip.timer);
  compare.clip.timer = null;
  compare.parts.record.setAttribute('aria-pressed', 'false');
  compare.parts.record.textContent = 'Record';
  if (compare.clip.recorder && compare.clip.recorder.state !== 'inactive')
    compare.clip.recorder.stop();
}

// Builds the controls into the group and the handle over the canvas. `changed` runs when
// the program reports a new wipe state, for the address.
export function setUpCompare(group, theCanvas, viewerRunning, changed) {
  compare.canvas = theCanvas;
  compare.running = viewerRunning;
  compare.stateChanged = changed;

  compare.parts.toggle = element(
    'button',
    {type: 'button', id: 'wipe', 'aria-pressed': 'false'},
    'F2: wipe between two types',
  );
  const [leftLabel, left] = typeChoice('Left of the line', 'wipe-left');
  const [rightLabel, right] = typeChoice('Right of the line', 'wipe-right');
  compare.parts.left = left;
  compare.parts.right = right;
  compare.parts.record = element(
    'button',
    {type: 'button', id: 'record', 'aria-pressed': 'false'},
    'Record',
  );
  compare.parts.clipLink = element('a', {
    id: 'clip',
    download: 'quorvalight-clip.webm',
    hidden: '',
  });
  compare.parts.clipNote = element('span', {class: 'note', 'aria-live': 'polite'});
  compare.parts.handle = element('div', {
    id: 'wipe-handle',
    role: 'slider',
    tabindex: '0',
    'aria-label': 'Wipe line',
    hidden: '',
  });
  group.append(
    compare.parts.toggle,
    leftLabel,
    rightLabel,
    compare.parts.handle,
    compare.parts.record,
    compare.parts.clipLink,
    compare.parts.clipNote,
  );

  compare.parts.toggle.addEventListener('click', () =>
    sendWipe({on: compare.wipe.on === 1 ? 0 : 1}),
  );
  left.addEventListener('change', () => sendWipe({left: Number(left.value), side: 0}));
  right.addEventListener('change', () => sendWipe({right: Number(right.value), side: 1}));
  compare.parts.record.addEventListener('click', () => {
    if (!compare.running() && !compare.clip.recorder) return;
    if (compare.clip.recorder) stopRecording();
    else startRecording();
  });
  followDrag(compare.parts.handle);
  followSideTouched();
  window.addEventListener('resize', placeHandle);
  // Any scroller may move the picture under the handle, the window's or a phone's.
  window.addEventListener('scroll', placeHandle, {capture: true, passive: true});
  const resized = new ResizeObserver(placeHandle);
  resized.observe(document.body);
  resized.observe(compare.canvas);
  showWipeState();
}

// The ranges of the program's address words (pageFacts.addressWords): the types of the
// wipe's sides and its line.
export function takeWipeRanges(words) {
  compare.ranges.lineFirst = words.line.first;
  compare.ranges.lineLast = words.line.first + words.line.count - 1;
  for (const [side, select] of [
    ['left', compare.parts.left],
    ['right', compare.parts.right],
  ]) {
    const {first, count} = words[side];
    select.replaceChildren(...Array.from({length: count}, (_, i) => typeOption(first + i)));
  }
  compare.parts.handle.setAttribute('aria-valuemin', String(compare.ranges.lineFirst));
  compare.parts.handle.setAttribute('aria-valuemax', String(compare.ranges.lineLast));
  showWipeState();
}

function showWipeState() {
  compare.parts.toggle.setAttribute('aria-pressed', compare.wipe.on === 1 ? 'true' : 'false');
  // The names come with the program's facts, after the pickers were made.
  for (const select of [compare.parts.left, compare.parts.right])
    for (const option of select.options) option.textContent = typeChoiceText(Number(option.value));
  compare.parts.left.value = String(compare.wipe.left);
  compare.parts.right.value = String(compare.wipe.right);
  compare.parts.handle.setAttribute('aria-valuenow', String(compare.wipe.line));
  compare.parts.handle.setAttribute(
    'aria-valuetext',
    `${compare.wipe.line} % from the left: type ${compare.wipe.left} left of it, ` +
      `type ${compare.wipe.right} right`,
  );
  placeHandle();
}

// The wipe as the page last knew it: {on, left, right, line, side}, on 0 off, 1 of types, 2
// of shader pairs.
export function wipeState() {
  return compare.wipe;
}

// The program calls this after every frame it draws.
export function showWipe(on, left, right, line, side) {
  const state = [on, left, right, line, side].join();
  if (state === compare.reported) return;
  compare.reported = state;
  Object.assign(compare.wipe, {on, left, right, line, side});
  if (compare.parts.toggle) showWipeState();
  compare.stateChanged();
}
