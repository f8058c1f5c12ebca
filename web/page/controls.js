// The viewer's controls on the page: a button for each key of the controls table, which
// presses that key as the keyboard does; touch over the canvas (one finger turns the
// camera as the mouse does, two fingers pinch the zoom as the wheel does); the wheel; and
// which keys are the page's rather than the viewer's.
import {wheelSteps} from './wheel.js';

// keyCode as a keyboard event carries it, which the browser's GLFW reads.
const keyCodes = {Up: 38, Down: 40, Left: 37, Right: 39, P: 80, R: 82, S: 83, M: 77, C: 67, E: 69};
// Fingers pinched apart by this many of the canvas's pixels zoom as one notch of the wheel.
const pinchPixelsPerStep = 20;

// Keys are the viewer's only while the canvas has the focus, and Tab never is: it moves
// the focus on, there as everywhere on the page.
export function keyBelongsToPage(event) {
  return event.key === 'Tab' || !(event.target instanceof HTMLCanvasElement);
}

// One button a key. A held key's button holds it while pressed, by pointer or by Space or
// Enter; another's presses and lets go at once.
export function addKeyButtons(group, buttons, viewer) {
  for (const {key, label, held} of buttons) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = label;
    const code = keyCodes[key];
    // A pointer on a key button leaves the focus where it is: the canvas keeps the keys,
    // and a held key there is not let go. Tab still reaches the button.
    button.addEventListener('mousedown', (e) => e.preventDefault());
    if (held) {
      let down = false;
      const hold = (pressed) => {
        if (pressed === down || !viewer.running()) return;
        down = pressed;
        button.classList.toggle('held', pressed);
        viewer.module().pressKey(code, pressed);
      };
      button.addEventListener('pointerdown', (e) => {
        button.setPointerCapture(e.pointerId);
        hold(true);
      });
      for (const type of ['pointerup', 'pointercancel', 'lostpointercapture', 'blur'])
        button.addEventListener(type, () => hold(false));
      button.addEventListener('keydown', (e) => {
        if (e.key === ' ' || e.key === 'Enter') {
          e.preventDefault();
          hold(true);
        }
      });
      button.addEventListener('keyup', (e) => {
        if (e.key === ' ' || e.key === 'Enter') hold(false);
      });
      button.addEventListener('contextmenu', (e) => e.preventDefault());
    } else {
      button.addEventListener('click', () => {
        if (!viewer.running()) return;
        viewer.module().pressKey(code, true);
        viewer.module().pressKey(code, false);
      });
    }
    group.append(button);
  }
}

// Ahead of every other listener: the browser's GLFW would hand on raw pixel deltas, and
// the page must neither scroll nor zoom under the canvas.
export function followWheel(canvas, viewer) {
  function onWheel(event) {
    if (event.target !== canvas) return;
    event.preventDefault();
    event.stopPropagation();
    if (event.type !== 'wheel' || !viewer.running()) return;
    const steps = wheelSteps(event);
    if (steps !== 0) viewer.module()._webScroll(steps);
  }
  for (const type of ['wheel', 'mousewheel'])
    window.addEventListener(type, onWheel, {capture: true, passive: false});

  // The arrow keys fly the camera and Space pauses the scene; they must not scroll the
  // page as well. In an editor they move the cursor and type.
  window.addEventListener('keydown', (event) => {
    const scrolls = event.key.startsWith('Arrow') || event.key === ' ';
    if (scrolls && viewer.running() && !keyBelongsToPage(event)) event.preventDefault();
  });
}

// Touch over the canvas, in the canvas's own pixels as the mouse's position is; the page
// never scrolls or zooms under it (with touch-action: none in the style).
export function followTouch(canvas, viewer) {
  let last = null; // the touches as they were: [{id, x, y}]
  function points(event) {
    const rect = canvas.getBoundingClientRect();
    const scale = canvas.width / rect.width;
    return Array.from(event.touches, (t) => ({
      id: t.identifier,
      x: (t.clientX - rect.left) * scale,
      y: (t.clientY - rect.top) * scale,
    }));
  }
  const spread = (p) => Math.hypot(p[0].x - p[1].x, p[0].y - p[1].y);
  function onTouch(event) {
    if (event.target !== canvas) return;
    // The window library also follows touches on the canvas, as a mouse at the position it
    // last knew, which would turn the camera back by each move: the touches are ours alone.
    event.stopPropagation();
    event.preventDefault();
    const now = points(event);
    const same = last && now.length === last.length && now.every((p, i) => p.id === last[i].id);
    if (event.type === 'touchmove' && same && viewer.running()) {
      if (now.length === 1) viewer.module()._webLookBy(now[0].x - last[0].x, now[0].y - last[0].y);
      else if (now.length === 2)
        viewer.module()._webScroll((spread(now) - spread(last)) / pinchPixelsPerStep);
    }
    last = now;
  }
  // On the window, capturing, so that they come here before the canvas's own listeners.
  for (const type of ['touchstart', 'touchmove', 'touchend', 'touchcancel'])
    window.addEventListener(type, onTouch, {passive: false, capture: true});
}
