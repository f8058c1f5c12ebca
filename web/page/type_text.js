// The rendering type's own text beside the picture: what it shows, its equation, the
// fragment shader's functions that compute each term, each a link that moves the fragment
// editor to the function, and one thing to try. The data is docs/type_texts.json, which the
// desktop's panel shows too; where a function stands is the program's to say
// (webFunctionLine), in the editor's text as it is now.
import typeTexts from '../../docs/type_texts.json';
import {withText} from './panel.js';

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

  function goToFunction(name) {
    const editor = fragmentEditor();
    if (!editor) return;
    const text = editor.editing.editorText(editor.view);
    const line = withText(module(), text, (pointer) =>
      module().ccall('webFunctionLine', 'number', ['string', 'number'], [name, pointer]),
    );
    missing.textContent = line ? '' : `The fragment shader defines no ${name} now.`;
    if (line) editor.editing.goToLine(editor.view, line);
  }

  function functionLink(name) {
    const link = element('button', 'function-link', name);
    link.type = 'button';
    link.title = `Go to ${name} in the fragment shader`;
    link.addEventListener('click', () => goToFunction(name));
    return link;
  }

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
