// A standing pick's place on a light's curve in the scene's values: a line at the point's
// distance or angle, a dot where the curve passes it, and its place and value, as the
// desktop's panel marks it.
const svgNs = 'http://www.w3.org/2000/svg';

function svgElement(tag, attributes) {
  const element = document.createElementNS(svgNs, tag);
  for (const [name, value] of Object.entries(attributes)) element.setAttribute(name, value);
  return element;
}

// On `svg`, whose curve's frame is `plot` {left, top, width, height}; `unit` is its axis's
// unit. The mark is in the figure only while there is one.
export function curvePickMark(svg, plot, unit) {
  const element = svgElement('g', {class: 'pick-mark'});
  const line = svgElement('path', {});
  const dot = svgElement('circle', {r: 3});
  const text = svgElement('text', {y: plot.top + 8});
  element.append(line, dot, text);
  return {
    // `mark` {along, at, value}, or null for none. Returns its words, '' for none.
    draw(mark) {
      if (!mark) {
        element.remove();
        return '';
      }
      svg.append(element);
      const x = plot.left + plot.width * mark.along;
      const bottom = plot.top + plot.height;
      const y = bottom - plot.height * Math.min(Math.max(mark.value, 0), 1);
      line.setAttribute('d', `M${x.toFixed(1)} ${plot.top}V${bottom}`);
      dot.setAttribute('cx', x.toFixed(1));
      dot.setAttribute('cy', y.toFixed(1));
      text.setAttribute('x', (x + 4).toFixed(1));
      text.setAttribute('text-anchor', mark.along > 0.5 ? 'end' : 'start');
      if (mark.along > 0.5) text.setAttribute('x', (x - 4).toFixed(1));
      text.textContent = `pick: ${mark.at.toFixed(2)} ${unit}, ${mark.value.toFixed(3)}`;
      return text.textContent;
    },
  };
}
