// The code of the rendering types on screen (one, or both sides of the wipe), marked in the
// fragment editor as the shader's own structure gives it (the program reads it:
// webTypeBlock): each type's own lines, and apart from them the lines of its case that it
// shares with other types. A new type to step brings its block into the editor's view,
// unless the learner is typing there; "Go to type N" puts the cursor on it.

// "first,last;first,last..." as [[first, last], ...]: the own lines, then the shared runs.
function readSpans(text) {
  return text.split(';').map((span) => span.split(',').map(Number));
}

function linesText(spans) {
  return spans.map(([first, last]) => (first === last ? `${first}` : `${first} to ${last}`));
}

function typesText(types) {
  return types.length === 1 ? `Type ${types[0]} is` : `Types ${types.join(' and ')} are`;
}

// `blockOf(type, text)` gives the program's spans; `fragmentEditor()` gives {view, editing}
// once the editors exist. Returns the function to call after every frame with the types on
// screen and the one R steps, among them.
export function typeMark(blockOf, fragmentEditor, note, goButton) {
  let marked = {types: [], type: 0, doc: null, own: [0, 0]};
  const sameTypes = (types) =>
    types.length === marked.types.length && types.every((t, i) => t === marked.types[i]);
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

  return function markTypes(types, type) {
    const editor = fragmentEditor();
    if (
      !editor ||
      (sameTypes(types) && marked.type === type && marked.doc === editor.view.state.doc)
    )
      return;
    watch(editor);
    const newType = marked.type !== type;
    const text = editor.view.state.doc.toString();
    // The same type on both sides is one block.
    const shownTypes = [...new Set(types)];
    const blocks = shownTypes.map((t) => readSpans(blockOf(t, text)));
    const own = blocks[shownTypes.indexOf(type)][0];
    const shared = blocks.flatMap(([, ...runs]) => runs);
    marked = {types: [...types], type, doc: editor.view.state.doc, own};
    editor.editing.showTypeBlock(
      editor.view,
      blocks.map(([ownLines]) => ownLines),
      shared,
    );
    goButton.textContent = `Go to type ${type}`;
    goButton.disabled = !own[0];
    const missing = shownTypes.filter((t, i) => !blocks[i][0][0]);
    if (missing.length) {
      note.textContent = `The fragment shader has no Type ${missing.join(' or ')} mark.`;
      if (!own[0]) return;
    } else {
      const runs = blocks.map(([[first, last]]) => `${first} to ${last}`);
      const sharedRuns = [...new Set(linesText(shared))];
      note.textContent =
        `${typesText(shownTypes)} worked out in lines ${runs.join(' and ')} of the fragment ` +
        'shader' +
        (sharedRuns.length
          ? `, with lines ${sharedRuns.join(', ')} shared with the other types of ` +
            (shownTypes.length === 1 ? 'its case' : 'their cases')
          : '') +
        ', marked in its editor.';
    }
    if (!newType || editor.view.hasFocus) return;
    pending = own[0];
    if (inWindow) {
      editor.editing.scrollToBlock(editor.view, pending);
      pending = 0;
    }
  };
}
