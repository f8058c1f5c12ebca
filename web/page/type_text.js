// The rendering type's own text beside the picture: what it shows, its equation, the
// fragment shader's functions that compute each term, each a link that moves the fragment
// editor to the function, and one thing to try. The data is docs/type_texts.json, which the
// desktop's panel shows too; the links are function_links.js's.
import typeTexts from '../../docs/type_texts.json';
import {functionLinks} from './function_links.js';

function element(tag, className, text) {
  const e = document.createElement(tag);
  if (className) e.className = className;
  if (text) e.textContent = text;
  return e;
}

// `box` is the element beside the picture, `module()` the program, `fragmentEditor()`
// {view, editing} once the editors exist. Returns the function to call with the type shown.
export function typeText(box, module, fragmentEditor) {
  let shown = 0;
  const missing = element('p', 'note');
  missing.setAttribute('aria-live', 'polite');

  const functionLink = functionLinks(module, fragmentEditor, missing);

  return function showTypeText(type) {
    if (type === shown) return;
    shown = type;
    const t = typeTexts.types[type - 1];
    if (!t) return;
    const heading = element('strong', '', t.name ? `Type ${type}, ${t.name}. ` : `Type ${type}. `);
    const shows = element('p', 'shows');
    shows.append(heading, t.shows);
    const equation = element('p', 'equation');
    equation.append(element('code', '', t.equation));
    if (t.over) equation.append(`, ${t.over}.`);
    const terms = element('p', 'terms');
    terms.append('Worked out by ');
    t.terms.forEach((term, i) => {
      if (i) terms.append('; ');
      terms.append(`${term.term}: `);
      term.functions.forEach((name, j) => {
        if (j) terms.append(', ');
        terms.append(functionLink(name));
      });
    });
    terms.append('.');
    const tryThis = element('p', 'try');
    tryThis.append(element('strong', '', 'Try: '), t.try);
    missing.textContent = '';
    box.replaceChildren(shows, equation, terms, tryThis, missing);
  };
}
