// Two looks side by side and a clip to keep: the wipe's toggle, the types of its sides and
// the handle that drags its line (by mouse, finger or arrow keys), and Record, which makes
// a WebM of the canvas. The wipe's state is the program's, which F2, [ and ] on the canvas
// change too: the page passes its changes in and shows what the program reports after
// each frame (showWipe). A side's picker, or a press on the picture beside the line,
// touches that side: R steps it next.
import {typeChoiceText} from './shown_types.js';

const clipMs = 10000;
const clipFramesPerSecond = 30;

const wipe = {on: 0, left: 7, right: 8, line: 50, side: 0};
let shown = '';
let canvas = null;
let running = () => false;
let stateChanged = () => {};
const parts = {};
// The ranges the program takes (webPageFacts), once its runtime is up: the wipe's line, in
// percent of the width.
const ranges = {lineFirst: null, lineLast: null};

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
  if (!running()) return;
  const next = {...wipe, ...change};
  Module._webSetWipe(next.on, next.left, next.right, next.line, 'side' in change ? next.side : -1);
  // Kept until the program reports it, so that a second key before the next frame steps
  // on from this one.
  Object.assign(wipe, next);
}

// The handle lies over the line, above the picture (a phone's picture stays at the top
// while the page scrolls), though it stands among the wipe's controls for the Tab order;
// the canvas may be scaled to a narrow screen.
function placeHandle() {
  const handle = parts.handle;
  handle.hidden = !wipe.on;
  if (!wipe.on) return;
  const box = canvas.getBoundingClientRect();
  handle.style.left = `${box.left + (box.width * wipe.line) / 100}px`;
  handle.style.top = `${box.top}px`;
  handle.style.height = `${box.height}px`;
}

// A press on the picture touches the side it is on.
function followSideTouched() {
  canvas.addEventListener('pointerdown', (event) => {
    if (!wipe.on) return;
    const box = canvas.getBoundingClientRect();
    const side = event.clientX - box.left < (box.width * wipe.line) / 100 ? 0 : 1;
    if (side !== wipe.side) sendWipe({side});
  });
}

function lineAt(clientX) {
  const box = canvas.getBoundingClientRect();
  const percent = Math.round(((clientX - box.left) / box.width) * 100);
  return Math.min(ranges.lineLast, Math.max(ranges.lineFirst, percent));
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
    let line = wipe.line + (steps[event.key] || 0);
    if (event.key === 'Home') line = ranges.lineFirst;
    if (event.key === 'End') line = ranges.lineLast;
    if (line === wipe.line && !(event.key in steps)) return;
    sendWipe({line: Math.min(ranges.lineLast, Math.max(ranges.lineFirst, line))});
    event.preventDefault();
  });
}

// Record: the canvas's frames as they are drawn, for up to clipMs; the button says how long
// and stops it, and the clip is offered as a link once it ends.
const clip = {recorder: null, startedAt: 0, timer: null, url: null};

function recordedSeconds() {
  return Math.min(clipMs, performance.now() - clip.startedAt) / 1000;
}

function showRecording() {
  const seconds = recordedSeconds();
  parts.record.textContent = `Stop recording (${seconds.toFixed(1)} s of ${clipMs / 1000})`;
  if (seconds * 1000 >= clipMs) stopRecording();
}

function offerClip(blob, seconds) {
  if (clip.url) URL.revokeObjectURL(clip.url);
  clip.url = URL.createObjectURL(blob);
  const link = parts.clipLink;
  link.href = clip.url;
  link.textContent = `Download the clip (WebM, ${seconds.toFixed(1)} s)`;
  link.hidden = false;
}

function startRecording() {
  if (!canvas.captureStream || typeof MediaRecorder === 'undefined') {
    parts.clipNote.textContent = 'This browser cannot record the canvas.';
    return;
  }
  const stream = canvas.captureStream(clipFramesPerSecond);
  const type = ['video/webm;codecs=vp9', 'video/webm;codecs=vp8', 'video/webm'].find((t) =>
    MediaRecorder.isTypeSupported(t),
  );
  if (!type) {
    stream.getTracks().forEach((track) => track.stop());
    parts.clipNote.textContent = 'This browser cannot make a WebM clip.';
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
    clip.recorder = null;
  });
  clip.recorder = recorder;
  clip.startedAt = performance.now();
  parts.clipNote.textContent = '';
  recorder.start(1000);
  parts.record.setAttribute('aria-pressed', 'true');
  showRecording();
  clip.timer = setInterval(showRecording, 100);
}

function stopRecording() {
  clearInterval(clip.timer);
  clip.timer = null;
  parts.record.setAttribute('aria-pressed', 'false');
  parts.record.textContent = 'Record';
  if (clip.recorder && clip.recorder.state !== 'inactive') clip.recorder.stop();
}

// Builds the controls into the group and the handle over the canvas. `changed` runs when
// the program reports a new wipe state, for the address.
export function setUpCompare(group, theCanvas, viewerRunning, changed) {
  canvas = theCanvas;
  running = viewerRunning;
  stateChanged = changed;

  parts.toggle = element(
    'button',
    {type: 'button', id: 'wipe', 'aria-pressed': 'false'},
    'F2: wipe between two types',
  );
  const [leftLabel, left] = typeChoice('Left of the line', 'wipe-left');
  const [rightLabel, right] = typeChoice('Right of the line', 'wipe-right');
  parts.left = left;
  parts.right = right;
  parts.record = element(
    'button',
    {type: 'button', id: 'record', 'aria-pressed': 'false'},
    'Record',
  );
  parts.clipLink = element('a', {id: 'clip', download: 'quorvalight-clip.webm', hidden: ''});
  parts.clipNote = element('span', {class: 'note', 'aria-live': 'polite'});
  parts.handle = element('div', {
    id: 'wipe-handle',
    role: 'slider',
    tabindex: '0',
    'aria-label': 'Wipe line',
    hidden: '',
  });
  group.append(
    parts.toggle,
    leftLabel,
    rightLabel,
    parts.handle,
    parts.record,
    parts.clipLink,
    parts.clipNote,
  );

  parts.toggle.addEventListener('click', () => sendWipe({on: wipe.on === 1 ? 0 : 1}));
  left.addEventListener('change', () => sendWipe({left: Number(left.value), side: 0}));
  right.addEventListener('change', () => sendWipe({right: Number(right.value), side: 1}));
  parts.record.addEventListener('click', () => {
    if (!running() && !clip.recorder) return;
    if (clip.recorder) stopRecording();
    else startRecording();
  });
  followDrag(parts.handle);
  followSideTouched();
  window.addEventListener('resize', placeHandle);
  // Any scroller may move the picture under the handle, the window's or a phone's.
  window.addEventListener('scroll', placeHandle, {capture: true, passive: true});
  const resized = new ResizeObserver(placeHandle);
  resized.observe(document.body);
  resized.observe(canvas);
  showWipeState();
}

// The ranges of the program's address words (pageFacts.addressWords): the types of the
// wipe's sides and its line.
export function takeWipeRanges(words) {
  ranges.lineFirst = words.line.first;
  ranges.lineLast = words.line.first + words.line.count - 1;
  for (const [side, select] of [
    ['left', parts.left],
    ['right', parts.right],
  ]) {
    const {first, count} = words[side];
    select.replaceChildren(...Array.from({length: count}, (_, i) => typeOption(first + i)));
  }
  parts.handle.setAttribute('aria-valuemin', String(ranges.lineFirst));
  parts.handle.setAttribute('aria-valuemax', String(ranges.lineLast));
  showWipeState();
}

function showWipeState() {
  parts.toggle.setAttribute('aria-pressed', wipe.on === 1 ? 'true' : 'false');
  // The names come with the program's facts, after the pickers were made.
  for (const select of [parts.left, parts.right])
    for (const option of select.options) option.textContent = typeChoiceText(Number(option.value));
  parts.left.value = String(wipe.left);
  parts.right.value = String(wipe.right);
  parts.handle.setAttribute('aria-valuenow', String(wipe.line));
  parts.handle.setAttribute(
    'aria-valuetext',
    `${wipe.line} % from the left: type ${wipe.left} left of it, ` + `type ${wipe.right} right`,
  );
  placeHandle();
}

// The wipe as the page last knew it: {on, left, right, line, side}, on 0 off, 1 of types, 2
// of shader pairs.
export function wipeState() {
  return wipe;
}

// The program calls this after every frame it draws.
export function showWipe(on, left, right, line, side) {
  const state = [on, left, right, line, side].join();
  if (state === shown) return;
  shown = state;
  Object.assign(wipe, {on, left, right, line, side});
  if (parts.toggle) showWipeState();
  stateChanged();
}
