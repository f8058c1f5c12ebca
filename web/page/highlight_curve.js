// The breakdown's highlight curve: the highlight's term against its angle at the surface's
// exponent, from the program's samples, with the pick's angle and value marked on it.
import {curvePickMark} from './curve_pick_mark.js';

const svgNs = 'http://www.w3.org/2000/svg';
const plot = {left: 22, top: 6, width: 200, height: 60};
const ticks = [0, 30, 60, 90];

function svgElement(tag, attributes, text) {
  const element = document.createElementNS(svgNs, tag);
  for (const [name, value] of Object.entries(attributes)) element.setAttribute(name, value);
  if (text !== undefined) element.textContent = text;
  return element;
}

// `curve` is the breakdown's highlight curve: {caption, samples, mark}.
export function highlightFigure(curve) {
  const figure = document.createElement('figure');
  figure.className = 'curve';
  const bottom = plot.top + plot.height;
  const right = plot.left + plot.width;
  const svg = svgElement('svg', {
    viewBox: `0 0 ${right + 56} ${bottom + 20}`,
    width: right + 56,
    height: bottom + 20,
    role: 'img',
  });
  svg.append(
    svgElement('path', {class: 'axis', d: `M${plot.left} ${plot.top}V${bottom}H${right}`}),
  );
  for (const tick of ticks) {
    const x = plot.left + (plot.width * tick) / ticks[ticks.length - 1];
    svg.append(
      svgElement('path', {class: 'axis', d: `M${x} ${bottom}v3`}),
      svgElement('text', {x, y: bottom + 13, 'text-anchor': 'middle'}, String(tick)),
    );
  }
  svg.append(svgElement('text', {x: right + 8, y: bottom + 13}, 'degrees'));
  const {samples} = curve;
  const points = samples.map(
    (v, i) =>
      `${(plot.left + (plot.width * i) / (samples.length - 1)).toFixed(1)},` +
      `${(bottom - plot.height * v).toFixed(1)}`,
  );
  svg.append(svgElement('polyline', {points: points.join(' ')}));
  const mark = curvePickMark(svg, plot, 'degrees');
  svg.setAttribute('aria-label', `${curve.caption}; ${mark.draw(curve.mark)}`);
  const caption = document.createElement('figcaption');
  caption.className = 'note';
  caption.setAttribute('aria-hidden', 'true');
  caption.textContent = curve.caption;
  figure.append(svg, caption);
  return figure;
}
