// Asking a pixel why: "Inspect a pixel" (or F3 on the picture) holds the scene's clock, a
// click or a tap on the picture asks the program for the pixel under it, and the breakdown
// it makes after its next frame (webPickBreakdown) is laid out beside the picture: the
// surface, a column a light and a row a term, each named after the shader function that
// computes it and linked to it in the editor, the sums, the roll-off and the colour against
// the pixel WebGL drew. The button again lets the clock run on. Nothing of it runs in a frame
// until a pixel is asked.
import {functionLinks} from './function_links.js';
import {setPickMarks} from './pick_marks.js';
import {highlightFigure} from './highlight_curve.js';

function element(tag, className, text) {
  const e = document.createElement(tag);
  if (className) e.className = className;
  if (text !== undefined) e.textContent = text;
  return e;
}

// A tap moves the finger a little; more is a drag, which looks around.
const tapSlack = 8;
// A pick is answered after the next frame; a stopped viewer never answers.
const answerFrames = 600;

// `button` toggles, `box` shows the breakdown, `places` {wide, narrow} are where the box
// stands beside the picture at each layout, `viewer` the page's hold on the program, and
// `fragmentEditor()` {view, editing} once the editors exist.
export function setUpInspect(button, box, canvas, places, viewer, fragmentEditor) {
  let inspecting = false;
  let asked = 0; // the pick asked last, by the program's count of answers
  const missing = element('p', 'note');
  missing.setAttribute('aria-live', 'polite');
  const functionLink = functionLinks(viewer.module, fragmentEditor, missing);
  const status = element('p', 'note');
  status.setAttribute('role', 'status');
  const content = element('div');
  box.append(status, missing, content);

  // Beside the picture on a wide window; under it on a phone, where the picture stays at
  // the top and the code scrolls under it.
  const narrow = window.matchMedia('(max-width: 600px)');
  const place = () => {
    if (narrow.matches) places.narrow.after(box);
    else places.wide.prepend(box);
  };
  place();
  narrow.addEventListener('change', place);

  function setInspecting(on) {
    if (!viewer.running() || on === inspecting) return;
    inspecting = on;
    viewer.module()._webSetInspecting(on ? 1 : 0);
    button.setAttribute('aria-pressed', String(on));
    box.hidden = !on;
    content.replaceChildren();
    missing.textContent = '';
    setPickMarks(-1, null);
    status.textContent = on
      ? "The scene's clock is held: click or tap the picture to ask a pixel why."
      : '';
    // The side column may be scrolled down to the exercises or the timeline. (On a phone the
    // box lies under the picture that stays at the top.)
    if (on && !narrow.matches) box.scrollIntoView({block: 'nearest'});
  }

  button.addEventListener('click', () => setInspecting(!inspecting));
  canvas.addEventListener('keydown', (event) => {
    if (event.key !== 'F3') return;
    // The browser's own F3 (find again) is not wanted on the picture.
    event.preventDefault();
    if (!event.repeat) setInspecting(!inspecting);
  });

  // The click's pixel in the drawing buffer's 800 x 600, however the canvas is shown.
  function ask(clientX, clientY) {
    const rect = canvas.getBoundingClientRect();
    const x = ((clientX - rect.left) * canvas.width) / rect.width;
    const y = ((clientY - rect.top) * canvas.height) / rect.height;
    if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) return;
    const module = viewer.module();
    const before = module._webPicksAnswered();
    asked = before + 1;
    module._webAskPick(x, y);
    let frames = 0;
    const wait = () => {
      if (!inspecting || asked !== before + 1) return;
      if (module._webPicksAnswered() > before) show();
      else if (++frames < answerFrames) requestAnimationFrame(wait);
    };
    requestAnimationFrame(wait);
  }

  let down = null;
  canvas.addEventListener('pointerdown', (event) => {
    down = inspecting && event.isPrimary ? {x: event.clientX, y: event.clientY} : null;
  });
  canvas.addEventListener('pointerup', (event) => {
    if (!down || !inspecting) return;
    const moved = Math.hypot(event.clientX - down.x, event.clientY - down.y);
    down = null;
    if (moved <= tapSlack) ask(event.clientX, event.clientY);
  });
  // While the clock is held a click picks: it does not capture the mouse for mouse look
  // (the browser's GLFW asks for the pointer on a click, listening on the canvas).
  window.addEventListener(
    'click',
    (event) => {
      if (inspecting && event.target === canvas) event.stopPropagation();
    },
    true,
  );

  function named(row) {
    const cell = element('th');
    cell.scope = 'row';
    cell.append(row.name);
    if (row.functions.length) {
      cell.append(' (');
      row.functions.forEach((name, i) => {
        if (i) cell.append(', ');
        cell.append(functionLink(name));
      });
      cell.append(')');
    }
    return cell;
  }

  function textTable(label, rows) {
    const table = element('table', 'pick-rows');
    table.setAttribute('aria-label', label);
    for (const row of rows) {
      const tr = table.insertRow();
      tr.append(named(row), element('td', '', row.text));
    }
    return table;
  }

  function lightsTable(b) {
    const wrap = element('div', 'pick-lights');
    const table = element('table');
    table.setAttribute('aria-label', 'Each light');
    const head = table.createTHead().insertRow();
    head.append(element('th', '', 'term'));
    for (let i = 0; i < b.lights[0].cells.length; i++) {
      const th = element('th', '', `light[${i}]`);
      th.scope = 'col';
      head.append(th);
    }
    const body = table.createTBody();
    for (const row of b.lights) {
      const tr = body.insertRow();
      tr.append(named(row));
      for (const cell of row.cells) tr.append(element('td', '', cell));
    }
    for (const angle of b.angles) {
      const tr = body.insertRow();
      tr.append(named({name: angle.name, functions: []}));
      for (let i = 0; i < b.lights[0].cells.length; i++)
        tr.append(element('td', '', i === b.chosenLight ? angle.text : ''));
    }
    wrap.append(table);
    return wrap;
  }

  function vectorChoice(b) {
    const label = element('label', '', 'Vectors n, v, l, r, h drawn at the point for ');
    const select = element('select');
    for (let i = 0; i < b.lights[0].cells.length; i++) {
      const option = element('option', '', `light[${i}]`);
      option.value = String(i);
      select.append(option);
    }
    select.value = String(b.chosenLight);
    select.addEventListener('change', () => {
      viewer.module()._webChooseVectorLight(Number(select.value));
      show();
    });
    label.append(select);
    return label;
  }

  function colourLine(label, bytes) {
    const p = element('p', 'pick-colour');
    const swatch = element('span', 'swatch');
    swatch.style.background = `rgb(${bytes.join(',')})`;
    p.append(swatch, `${label}: ${bytes.join(' ')}`);
    return p;
  }

  function show() {
    const json = viewer.module().ccall('webPickBreakdown', 'string', [], []);
    if (!json) return;
    const b = JSON.parse(json);
    status.textContent = `Pixel (${b.pixel[0]}, ${b.pixel[1]}) from the bottom left: ${b.what}.`;
    const parts = [
      colourLine("The lesson's colour", b.lesson),
      colourLine('The pixel WebGL drew', b.drawn),
    ];
    if (b.otherwise) parts.push(element('p', 'pick-otherwise', b.otherwise));
    if (b.surface.length) parts.push(element('h3', '', 'Surface'), textTable('Surface', b.surface));
    if (b.lights.length)
      parts.push(
        element('h3', '', 'Lights'),
        vectorChoice(b),
        lightsTable(b),
        highlightFigure(b.specular),
      );
    if (b.results.length) parts.push(element('h3', '', 'Result'), textTable('Result', b.results));
    content.replaceChildren(...parts);
    setPickMarks(b.chosenLight, b.marks || null);
  }

  return {inspecting: () => inspecting};
}
