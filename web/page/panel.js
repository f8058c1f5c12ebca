// The panel of the scene's values, built from the program's own table (webValueTable,
// app/scene_values.h): a group a <details>, a labelled input a value, each usable by touch
// and keyboard. The values stay the program's: an edit goes in as the address writes it
// (webSetValue), and what the panel shows is read back from the program, after an edit and
// every few frames while a group is open, so that a key's change shows here too.
import {typeMark} from './type_mark.js';

const vectorParts = {colour: ['red', 'green', 'blue'], vector: ['x', 'y', 'z']};
const refreshEveryFrames = 10;

function numberOf(value, step) {
  // The step's decimals and no more: a range's value may carry float noise.
  const decimals = (String(step).split('.')[1] || '').length;
  return String(Number(Number(value).toFixed(decimals)));
}

function coneCosine(degrees) {
  return Math.cos((degrees * Math.PI) / 180);
}

// One entry's controls: each reads the program's text into itself (show) and hands its own
// back (text); `inputs` are the elements that take the user's edits.
function entryControls(entry, id) {
  const name = `${entry.group} ${entry.label}`;
  const row = document.createElement('div');
  row.className = 'value';
  row.title = entry.help;
  const help = document.createElement('span');
  help.id = id + '-help';
  help.className = 'note';
  help.textContent = entry.help + (entry.unit ? ` (${entry.unit})` : '');

  const label = (text, forId) => {
    const l = document.createElement('label');
    l.textContent = text;
    if (forId) l.htmlFor = forId;
    return l;
  };
  const range = (rangeId, min, max, step, ariaLabel) => {
    const input = document.createElement('input');
    input.type = 'range';
    input.id = rangeId;
    Object.assign(input, {min, max, step});
    input.setAttribute('aria-label', ariaLabel);
    input.setAttribute('aria-describedby', id + '-help');
    return input;
  };
  let controls;

  if (entry.kind === 'toggle' || entry.kind === 'solo') {
    const box = document.createElement('input');
    box.type = 'checkbox';
    box.id = id;
    box.setAttribute('aria-label', name);
    box.setAttribute('aria-describedby', id + '-help');
    row.append(box, label(entry.label, id));
    controls = {
      inputs: [box],
      show: (t) => {
        box.checked = t === 'on';
      },
      text: () => (box.checked ? 'on' : 'off'),
    };
  } else if ((entry.kind === 'choice' && entry.words.length) || entry.kind === 'powerOfTwo') {
    const select = document.createElement('select');
    select.id = id;
    select.setAttribute('aria-label', name);
    select.setAttribute('aria-describedby', id + '-help');
    const words =
      entry.kind === 'powerOfTwo' ? [2, 4, 8, 16, 32, 64, 128, 256].map(String) : entry.words;
    for (const word of words) select.add(new Option(word, word));
    row.append(label(entry.label, id), select);
    controls = {
      inputs: [select],
      show: (t) => {
        select.value = t;
      },
      text: () => select.value,
    };
  } else if (entry.kind === 'colour' || entry.kind === 'vector') {
    const parts = vectorParts[entry.kind].map((part, i) =>
      range(`${id}-${i}`, entry.min, entry.max, entry.step, `${name} ${part}`),
    );
    const output = document.createElement('output');
    output.setAttribute('aria-hidden', 'true');
    row.append(label(entry.label), ...parts, output);
    controls = {
      inputs: parts,
      show: (t) => {
        t.split(',').forEach((v, i) => {
          parts[i].value = v;
        });
        output.value = t.split(',').join(', ');
      },
      text: () => parts.map((p) => numberOf(p.value, entry.step)).join(','),
    };
  } else if (entry.kind === 'shown') {
    const output = document.createElement('output');
    output.id = id;
    output.setAttribute('aria-label', name);
    row.append(label(entry.label, id), output);
    controls = {
      inputs: [],
      show: (t) => {
        output.value = t;
      },
      text: () => output.value,
    };
  } else {
    const input = range(id, entry.min, entry.max, entry.step, name);
    const output = document.createElement('output');
    output.htmlFor = id;
    row.append(label(entry.label, id), input, output);
    const cone = entry.kind === 'coneAngle';
    controls = {
      inputs: [input],
      show: (t) => {
        input.value = t;
        output.value = cone ? `${t}° (cos ${coneCosine(Number(t)).toFixed(4)})` : t;
        // A screen reader reads the angle with its cosine, as the eye does.
        input.setAttribute(
          'aria-valuetext',
          output.value + (entry.unit && !cone ? ' ' + entry.unit : ''),
        );
      },
      text: () => numberOf(input.value, entry.step),
    };
  }
  // Why the light's kind does not use the value, while it does not.
  const unused = document.createElement('span');
  unused.className = 'note unused';
  unused.hidden = true;
  row.append(help, unused);
  return {row, unused, ...controls};
}

const svgNs = 'http://www.w3.org/2000/svg';
const round = (v) => String(Number(v.toFixed(3)));

// A curve beside a light's terms, drawn from the program's samples (webLightCurves): its
// label reads the values at a few places, for those who do not see it.
function curveFigure(group, kind) {
  const svg = document.createElementNS(svgNs, 'svg');
  svg.setAttribute('viewBox', '0 0 200 60');
  svg.setAttribute('width', '200');
  svg.setAttribute('height', '60');
  svg.setAttribute('role', 'img');
  svg.classList.add('curve');
  const line = document.createElementNS(svgNs, 'polyline');
  const ticks = document.createElementNS(svgNs, 'path');
  ticks.classList.add('ticks');
  svg.append(line, ticks);
  // The shader's values may leave 0 to 1 (an infinite or negative light): drawn at the edge.
  const at = (values, i) =>
    `${((200 * i) / (values.length - 1)).toFixed(1)},` +
    `${(58 - 56 * Math.min(Math.max(values[i], -0.05), 1.05)).toFixed(1)}`;
  // What the program says of a curve a learner would not expect.
  const warning = document.createElement('p');
  warning.className = 'warning';
  warning.hidden = true;
  return {
    element: svg,
    warning,
    draw(curves) {
      const values = kind === 'attenuation' ? curves.attenuation : curves.falloff;
      warning.textContent = kind === 'attenuation' ? curves.attenuationWarning : curves.coneWarning;
      warning.hidden = !warning.textContent;
      line.setAttribute('points', values.map((_, i) => at(values, i)).join(' '));
      if (kind === 'attenuation') {
        const near = curves.distances.filter((d) => d <= 50);
        ticks.setAttribute('d', near.map((d) => `M${(4 * d).toFixed(1)} 50V60`).join(''));
        const value = (units) => round(values[units * 2]);
        svg.setAttribute(
          'aria-label',
          `${group} attenuation over 0 to 50 units: ${value(0)} at 0, ${value(5)} at 5, ` +
            `${value(10)} at 10, ${value(25)} at 25, ${value(50)} at 50; the ten objects at ` +
            curves.distances.map((d) => round(d)).join(', ') +
            ' units',
        );
      } else {
        const last = values.length - 1;
        const degrees = (i) => round((curves.widest * i) / last);
        const full = values.findIndex((v) => v < 1);
        const none = values.findIndex((v) => v === 0);
        svg.setAttribute(
          'aria-label',
          `${group} light across the cone, 0 to ${round(curves.widest)} degrees off its ` +
            `axis: full to ${full < 0 ? round(curves.widest) : degrees(Math.max(full - 1, 0))}, ` +
            (none < 0 ? 'never dark' : `dark from ${degrees(none)}`) +
            ' degrees',
        );
      }
    },
  };
}

// The text handed to the program on its heap: a shader may be larger than its stack.
export function withText(module, text, call) {
  const size = module.lengthBytesUTF8(text) + 1;
  const pointer = module._malloc(size);
  module.stringToUTF8(text, pointer, size);
  try {
    return call(pointer);
  } finally {
    module._free(pointer);
  }
}

// Builds the panel into `container`; `changed` runs after every edit the program took.
// `fragmentEditor()` gives {view, editing} once the editors exist; `goToType` is the
// button that moves the editor to the type's block.
export function scenePanel(container, module, changed, fragmentEditor, goToType) {
  const table = JSON.parse(module.ccall('webValueTable', 'string', [], []));
  const valueText = (name) => module.ccall('webValueText', 'string', ['string'], [name]);
  const unusedField = (name) => module.ccall('webUnusedField', 'string', ['string'], [name]);
  const setValue = (name, text) =>
    module.ccall('webSetValue', 'number', ['string', 'string'], [name, text]) === 1;
  const groups = [];
  let frames = 0;

  // Where the type on screen is computed in the fragment shader, said and marked there.
  const typeNote = document.createElement('p');
  typeNote.className = 'note';
  typeNote.setAttribute('aria-live', 'polite');
  container.append(typeNote);
  const markType = typeMark(
    (type, text) =>
      withText(module, text, (pointer) =>
        module.ccall('webTypeBlock', 'string', ['number', 'number'], [type, pointer]),
      ),
    fragmentEditor,
    typeNote,
    goToType,
  );

  const reset = document.createElement('button');
  reset.type = 'button';
  reset.textContent = 'Reset values';
  container.append(reset);

  let group = null;
  table.forEach((entry, i) => {
    if (!group || group.name !== entry.group) {
      const details = document.createElement('details');
      const summary = document.createElement('summary');
      summary.textContent = entry.group;
      details.append(summary);
      if (entry.group === 'Echoes') {
        const note = document.createElement('p');
        note.className = 'note';
        note.textContent =
          'What the wheel with Shift, Alt or Ctrl echoes on the console; ' +
          'set by the keys, read only.';
        details.append(note);
      }
      container.append(details);
      group = {name: entry.group, details, entries: []};
      groups.push(group);
    }
    const controls = entryControls(entry, 'value-' + i);
    group.entries.push({entry, controls});
    group.details.append(controls.row);
    const light = /^Light (\d)$/.exec(entry.group);
    const curveKind = {atn_quad: 'attenuation', outerCutOff: 'falloff'}[entry.label];
    if (light && curveKind) {
      const figure = curveFigure(entry.group, curveKind);
      group.light = Number(light[1]);
      (group.curves = group.curves || []).push(figure);
      group.details.append(figure.element, figure.warning);
    }
    for (const input of controls.inputs) {
      input.addEventListener(input.type === 'range' ? 'input' : 'change', () => {
        if (setValue(entry.name, controls.text())) changed();
        // The program's value, whether it took this one or kept its own; a solo or a
        // theme may have changed others.
        controls.show(valueText(entry.name));
        for (const g of groups) if (g.details.open) refreshGroup(g);
      });
    }
  });
  // A group shows the program's values as it opens.
  for (const g of groups) g.details.addEventListener('toggle', () => refreshGroup(g));

  function refreshGroup(g) {
    if (!g.details.open) return;
    for (const {entry, controls} of g.entries) {
      // The control being dragged or typed in keeps what the user holds.
      if (!controls.inputs.includes(document.activeElement)) controls.show(valueText(entry.name));
      // A field the light's kind does not use is disabled, with the reason beside it.
      const unused = unusedField(entry.name);
      for (const input of controls.inputs) input.disabled = unused !== '';
      controls.unused.textContent = unused;
      controls.unused.hidden = unused === '';
    }
    if (g.curves) {
      const curves = JSON.parse(module.ccall('webLightCurves', 'string', ['number'], [g.light]));
      for (const figure of g.curves) figure.draw(curves);
    }
  }

  reset.addEventListener('click', () => {
    module.ccall('webResetValues', null, [], []);
    changed();
    for (const g of groups) refreshGroup(g);
  });

  return {
    // After every frame: the type's block follows the type and the text, and the open
    // groups follow the program every few frames.
    frameDrawn(renderingType) {
      markType(renderingType);
      if (++frames % refreshEveryFrames) return;
      for (const g of groups) refreshGroup(g);
    },
  };
}
