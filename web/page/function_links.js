// Links named after the fragment shader's functions: a click puts the fragment editor's
// cursor on the line that defines the function, in the editor's text as it is now (the
// program finds it, webFunctionLine). The type's own text and the pixel's breakdown use them.
import {withText} from './panel.js';

// `module()` is the program, `fragmentEditor()` {view, editing} once the editors exist, and
// `missing` the note that says when the edit has renamed or removed the function. Returns
// the function that makes a link for a name.
export function functionLinks(module, fragmentEditor, missing) {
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

  return function functionLink(name) {
    const link = document.createElement('button');
    link.className = 'function-link';
    link.textContent = name;
    link.type = 'button';
    link.title = `Go to ${name} in the fragment shader`;
    link.addEventListener('click', () => goToFunction(name));
    return link;
  };
}
