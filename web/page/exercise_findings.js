// What a check shows beyond its line: the term most off at the worst pixel, the map of where
// the frames differ laid over the picture while its toggle is pressed, and the solution as
// the link question's diff when the learner asks for it. All of it is the program's, asked
// for at a check or a press; the map is a canvas of its own over the picture, which the
// frame never draws.
import {showLinkChanges} from './link_changes.js';
import {viewerPage} from './viewer_page.js';

function element(tag, properties = {}) {
  return Object.assign(document.createElement(tag), properties);
}

// `module` gives the running program.
export function setUpFindings(module) {
  const canvas = document.getElementById('canvas');
  const term = element('p', {className: 'note term', hidden: true});
  const mapButton = element('button', {
    type: 'button',
    textContent: 'Map of differences',
    disabled: true,
  });
  mapButton.setAttribute('aria-pressed', 'false');
  const solutionButton = element('button', {type: 'button', textContent: 'Show the solution'});
  const solution = element('div', {className: 'solution', hidden: true});
  let overlay = null;
  let follow = null;

  // Over the canvas wherever the layout puts it, to the fraction of a pixel.
  function place() {
    const parent = overlay.offsetParent ?? document.body;
    const at = canvas.getBoundingClientRect();
    const from = parent.getBoundingClientRect();
    overlay.style.left = `${at.left - from.left - parent.clientLeft}px`;
    overlay.style.top = `${at.top - from.top - parent.clientTop}px`;
    overlay.style.width = `${at.width}px`;
    overlay.style.height = `${at.height}px`;
  }

  function showMap(on) {
    mapButton.setAttribute('aria-pressed', String(on));
    if (!overlay) return;
    overlay.hidden = !on;
    if (on) {
      place();
      follow = new ResizeObserver(place);
      follow.observe(canvas);
    } else if (follow) {
      follow.disconnect();
      follow = null;
    }
  }

  // After the program's check: its term's line, and its map drawn into the overlay once.
  function afterCheck() {
    const m = module();
    term.textContent = m.ccall('webExerciseTerm', 'string', [], []);
    term.hidden = term.textContent === '';
    const width = m._webExerciseMapWidth();
    const height = m._webExerciseMapHeight();
    if (width === 0) return;
    if (!overlay) {
      overlay = element('canvas', {id: 'difference-map', hidden: true});
      overlay.setAttribute('role', 'img');
      overlay.setAttribute('aria-label', "Where your picture differs from the solution's");
      canvas.after(overlay);
    }
    overlay.width = width;
    overlay.height = height;
    const at = m._webExerciseMap();
    const colours = new Uint8ClampedArray(m.HEAPU8.buffer, at, 4 * width * height).slice();
    overlay.getContext('2d').putImageData(new ImageData(colours, width, height), 0, 0);
    mapButton.disabled = false;
    if (!overlay.hidden) place();
  }

  function showSolution(on) {
    solution.hidden = !on;
    solutionButton.textContent = on ? 'Hide the solution' : 'Show the solution';
    if (!on) {
      solution.replaceChildren();
      return;
    }
    const fragment = module().ccall('webExerciseSolution', 'string', [], []);
    if (fragment === '') {
      solution.replaceChildren(
        element('p', {
          className: 'failure',
          textContent: "The solution does not fit the lesson's lines.",
        }),
      );
      return;
    }
    showLinkChanges(solution, {fragment}, viewerPage.lesson);
  }

  // An exercise opened or closed: nothing shown, no map until its first check.
  function reset() {
    term.hidden = true;
    term.textContent = '';
    showMap(false);
    mapButton.disabled = true;
    showSolution(false);
  }

  mapButton.addEventListener('click', () =>
    showMap(mapButton.getAttribute('aria-pressed') !== 'true'),
  );
  solutionButton.addEventListener('click', () => showSolution(solution.hidden));
  return {buttons: [mapButton, solutionButton], blocks: [term, solution], afterCheck, reset};
}
