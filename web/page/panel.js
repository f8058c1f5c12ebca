// The panel of the scene's values, built from the program's own table (webValueTable,
// app/scene_values.h): a group a <details>, a labelled input a value, each usable by touch
// and keyboard. The values stay the program's: an edit goes in as the address writes it
// (webSetValue), and what the panel shows is read back from the program, after an edit and
// every few frames while a group is open, so that a key's change shows here too.
import {curvePickMark} from './curve_pick_mark.js';
import {pickMark} from './pick_marks.js';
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

// One entry's controls: each reads the program's text into itself (show, with the text the
// program shows beside a field) and hands its own back (text); `inputs` are the elements
// that take the user's edits.
function entryControls(entry, id) {
  const name = `${entry.group} ${entry.label}`;
  const row = document.createElement('div');
  row.className = 'value';
  row.title = entry.help;
  const help = document.createElement('span');
  help.id = id + '-help';
  help.className = 'note';
  help.textContent = entry.help + (entry.unit ? ` (${entry.unit})` : '');

  // The lesson's words for the value, and the uniform the pass sends it as in code type.
  const label = (text, forId) => {
    const l = document.createElement('label');
    l.textContent = text;
    if (forId) l.htmlFor = forId;
    if (!entry.uniform) return l;
    const code = document.createElement('code');
    code.textContent = entry.uniform;
    return [l, code];
  };
  const labelled = (forId) => [label(entry.label, forId)].flat();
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
    row.append(box, ...labelled(id));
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
    row.append(...labelled(id), select);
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
    // Each slider after the first letter of its part, which the screen reader has in full;
    // the two kept on one line.
    const lettered = parts.map((input, i) => {
      const part = document.createElement('span');
      part.className = 'part';
      const letter = document.createElement('span');
      letter.setAttribute('aria-hidden', 'true');
      letter.textContent = vectorParts[entry.kind][i][0];
      part.append(letter, input);
      return part;
    });
    const output = document.createElement('output');
    output.setAttribute('aria-hidden', 'true');
    // The colour the three numbers make.
    const swatch = document.createElement('span');
    swatch.className = 'swatch';
    swatch.setAttribute('aria-hidden', 'true');
    row.append(...labelled(), ...lettered, output, ...(entry.kind === 'colour' ? [swatch] : []));
    controls = {
      inputs: parts,
      show: (t, shown) => {
        const numbers = t.split(',');
        numbers.forEach((v, i) => {
          parts[i].value = v;
        });
        output.value = shown;
        const byte = (v) => Math.round(255 * Math.min(Math.max(Number(v), 0), 1));
        swatch.style.background = `rgb(${numbers.map(byte).join(', ')})`;
      },
      text: () => parts.map((p) => numberOf(p.value, entry.step)).join(','),
    };
  } else if (entry.kind === 'readOnly') {
    const output = document.createElement('output');
    output.id = id;
    output.setAttribute('aria-label', name);
    row.append(...labelled(id), output);
    controls = {
      inputs: [],
      show: (t, shown) => {
        output.value = shown;
      },
      text: () => output.value,
    };
  } else {
    const input = range(id, entry.min, entry.max, entry.step, name);
    const output = document.createElement('output');
    output.htmlFor = id;
    row.append(...labelled(id), input, output);
    const cone = entry.kind === 'coneAngle';
    controls = {
      inputs: [input],
      show: (t, shown) => {
        input.value = t;
        output.value = cone ? `${shown}° (cos ${coneCosine(Number(t)).toFixed(4)})` : shown;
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

// The curve's frame in the figure's own units: room for the axes' numbers left and below.
const plot = {left: 22, top: 6, width: 200, height: 60};
const axes = {
  attenuation: {ticks: [0, 10, 20, 30, 40, 50], unit: 'units', caption: 'attenuationCaption'},
  falloff: {ticks: [0, 15, 30, 45], unit: 'degrees', caption: 'coneCaption'},
};

function svgElement(tag, attributes, text) {
  const element = document.createElementNS(svgNs, tag);
  for (const [name, value] of Object.entries(attributes)) element.setAttribute(name, value);
  if (text !== undefined) element.textContent = text;
  return element;
}

// A curve beside a light's terms over its fixed range, drawn from the program's samples
// (webLightCurves), with its axes: distance or angle along, the share of light 0 to 1 up.
// Its caption, the program's words, is under it and its label, for those who do not see it.
function curveFigure(group, light, kind) {
  const {ticks, unit, caption: captionKey} = axes[kind];
  const last = ticks[ticks.length - 1];
  const figure = document.createElement('figure');
  figure.className = 'curve';
  const svg = svgElement('svg', {
    viewBox: `0 0 ${plot.left + plot.width + 56} ${plot.top + plot.height + 20}`,
    width: plot.left + plot.width + 56,
    height: plot.top + plot.height + 20,
    role: 'img',
  });
  const bottom = plot.top + plot.height;
  const right = plot.left + plot.width;
  svg.append(
    svgElement('path', {
      class: 'axis',
      d: `M${plot.left} ${plot.top}V${bottom}H${right}`,
    }),
  );
  for (const tick of ticks) {
    const x = plot.left + (plot.width * tick) / last;
    svg.append(
      svgElement('path', {class: 'axis', d: `M${x} ${bottom}v3`}),
      svgElement('text', {x, y: bottom + 13, 'text-anchor': 'middle'}, String(tick)),
    );
  }
  svg.append(
    svgElement('text', {x: right + 8, y: bottom + 13}, unit),
    svgElement('text', {x: plot.left - 4, y: plot.top + 8, 'text-anchor': 'end'}, '1'),
    svgElement('text', {x: plot.left - 4, y: bottom, 'text-anchor': 'end'}, '0'),
  );
  const line = svgElement('polyline', {});
  const marks = svgElement('path', {class: 'ticks'});
  svg.append(line, marks);
  const pick = curvePickMark(svg, plot, unit);
  const caption = document.createElement('figcaption');
  caption.className = 'note';
  caption.setAttribute('aria-hidden', 'true');
  figure.append(svg, caption);
  // The shader's values may leave 0 to 1 (an infinite or negative light): drawn at the edge.
  const at = (values, i) =>
    `${(plot.left + (plot.width * i) / (values.length - 1)).toFixed(1)},` +
    `${(bottom - plot.height * Math.min(Math.max(values[i], -0.05), 1.05)).toFixed(1)}`;
  // What the program says of a curve a learner would not expect.
  const warning = document.createElement('p');
  warning.className = 'warning';
  warning.hidden = true;
  return {
    element: figure,
    warning,
    draw(curves) {
      const values = kind === 'attenuation' ? curves.attenuation : curves.falloff;
      warning.textContent = kind === 'attenuation' ? curves.attenuationWarning : curves.coneWarning;
      warning.hidden = !warning.textContent;
      line.setAttribute('points', values.map((_, i) => at(values, i)).join(' '));
      if (kind === 'attenuation') {
        const near = curves.distances.filter((d) => d <= last);
        const x = (d) => (plot.left + (plot.width * d) / last).toFixed(1);
        marks.setAttribute('d', near.map((d) => `M${x(d)} ${bottom - 8}V${bottom}`).join(''));
      }
      const picked = pick.draw(pickMark(light, kind));
      const words = curves[captionKey];
      caption.textContent = words;
      const label = `${group} ${words[0].toLowerCase()}${words.slice(1)}`;
      svg.setAttribute('aria-label', picked ? `${label}; ${picked}` : label);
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
  const shownValue = (name) => module.ccall('webShownValue', 'string', ['string'], [name]);
  const groupTitle = (name) => module.ccall('webGroupTitle', 'string', ['string'], [name]);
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
      summary.textContent = groupTitle(entry.group);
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
      const light = /^Light (\d)$/.exec(entry.group);
      group = {name: entry.group, details, summary, entries: [], light: light && Number(light[1])};
      groups.push(group);
    }
    const controls = entryControls(entry, 'value-' + i);
    group.entries.push({entry, controls});
    group.details.append(controls.row);
    const curveKind = {atn_quad: 'attenuation', outerCutOff: 'falloff'}[entry.field];
    if (group.light !== null && curveKind) {
      const figure = curveFigure(entry.group, group.light, curveKind);
      (group.curves = group.curves || []).push(figure);
      group.details.append(figure.element, figure.warning);
    }
    for (const input of controls.inputs) {
      input.addEventListener(input.type === 'range' ? 'input' : 'change', () => {
        if (setValue(entry.name, controls.text())) changed();
        // The program's value, whether it took this one or kept its own; a solo or a
        // theme may have changed others.
        controls.show(valueText(entry.name), shownValue(entry.name));
        refreshTitles();
        for (const g of groups) if (g.details.open) refreshGroup(g);
      });
    }
  });
  // A group shows the program's values as it opens.
  for (const g of groups) g.details.addEventListener('toggle', () => refreshGroup(g));

  // A light's title follows its kind and switch, open or closed.
  function refreshTitles() {
    for (const g of groups) {
      if (g.light === null) continue;
      const title = groupTitle(g.name);
      if (g.summary.textContent !== title) g.summary.textContent = title;
    }
  }

  function refreshGroup(g) {
    if (!g.details.open) return;
    for (const {entry, controls} of g.entries) {
      // The control being dragged or typed in keeps what the user holds.
      if (!controls.inputs.includes(document.activeElement))
        controls.show(valueText(entry.name), shownValue(entry.name));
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
    refreshTitles();
    for (const g of groups) refreshGroup(g);
  });

  return {
    // After every frame: the blocks of the types on screen follow them and the text, and
    // the open groups follow the program every few frames.
    frameDrawn(types, steppedType) {
      markType(types, steppedType);
      if (++frames % refreshEveryFrames) return;
      refreshTitles();
      for (const g of groups) refreshGroup(g);
    },
  };
}
