// The code of the rendering type on screen, marked in the fragment editor as the shader's
// own structure gives it (the program reads it: webTypeBlock): the type's own lines, and
// apart from them the lines of its case that it shares with other types. A new type brings
// its block into the editor's view, unless the learner is typing there; "Go to type N"
// puts the cursor on it.

// "first,last;first,last..." as [[first, last], ...]: the own lines, then the shared runs.
function readSpans(text) {
  return text.split(';').map((span) => span.split(',').map(Number));
}

function linesText(spans) {
  return spans.map(([first, last]) => (first === last ? `${first}` : `${first} to ${last}`));
}

// `blockOf(type, text)` gives the program's spans; `fragmentEditor()` gives {view, editing}
// once the editors exist. Returns the function to call after every frame with the type.
export function typeMark(blockOf, fragmentEditor, note, goButton) {
  let marked = {type: 0, doc: null, own: [0, 0]};
  // A block to bring into view once the editor is in the window (on a phone it lies under
  // the picture): scrolled while out of sight, wrapped lines' heights are only guessed.
  let pending = 0;
  let inWindow = false;
  let watched = null;
  function watch(editor) {
    if (watched) return;
    watched = new IntersectionObserver(([entry]) => {
      inWindow = entry.isIntersecting;
      if (inWindow && pending) {
        editor.editing.scrollToBlock(editor.view, pending);
        pending = 0;
      }
    });
    watched.observe(editor.view.dom);
  }

  goButton.addEventListener('click', () => {
    const editor = fragmentEditor();
    if (editor && marked.own[0]) editor.editing.goToBlock(editor.view, marked.own[0]);
  });

  return function markType(type) {
    const editor = fragmentEditor();
    if (!editor || (marked.type === type && marked.doc === editor.view.state.doc)) return;
    watch(editor);
    const newType = marked.type !== type;
    const [own, ...shared] = readSpans(blockOf(type, editor.view.state.doc.toString()));
    marked = {type, doc: editor.view.state.doc, own};
    editor.editing.showTypeBlock(editor.view, own, shared);
    goButton.textContent = `Go to type ${type}`;
    goButton.disabled = !own[0];
    if (!own[0]) {
      note.textContent = `The fragment shader has no Type ${type} mark.`;
      return;
    }
    note.textContent =
      `Type ${type} is worked out in lines ${own[0]} to ${own[1]} of the fragment shader` +
      (shared.length
        ? `, with lines ${linesText(shared).join(', ')} shared with the other types of ` +
          'its case'
        : '') +
      ', marked in its editor.';
    if (!newType || editor.view.hasFocus) return;
    pending = own[0];
    if (inWindow) {
      editor.editing.scrollToBlock(editor.view, pending);
      pending = 0;
    }
  };
}
