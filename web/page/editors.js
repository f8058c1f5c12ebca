// The two shader editors: CodeMirror with C-like highlighting, line numbers and bracket
// matching, and the marks of a failed build, each line the driver blamed with its messages
// under it.
import {EditorState, StateEffect, StateField} from '@codemirror/state';
import {Decoration, EditorView, WidgetType, drawSelection, highlightActiveLine,
        highlightActiveLineGutter, keymap, lineNumbers} from '@codemirror/view';
import {bracketMatching, defaultHighlightStyle, indentOnInput,
        syntaxHighlighting} from '@codemirror/language';
import {defaultKeymap, history, historyKeymap} from '@codemirror/commands';
import {cpp} from '@codemirror/lang-cpp';

const setMarks = StateEffect.define();

class MessagesWidget extends WidgetType {
  constructor(messages) {
    super();
    this.messages = messages;
  }
  eq(other) {
    return other.messages.join('\n') === this.messages.join('\n');
  }
  toDOM() {
    const box = document.createElement('div');
    box.className = 'cm-driverMessage';
    box.textContent = this.messages.join('\n');
    return box;
  }
}

// One line decoration and one block of messages for each line that has marks.
function markDecorations(doc, marks) {
  const byLine = new Map();
  for (const mark of marks) {
    const line = Math.min(Math.max(mark.line, 1), doc.lines);
    if (!byLine.has(line))
      byLine.set(line, {error: false, messages: []});
    const entry = byLine.get(line);
    entry.error = entry.error || mark.error;
    entry.messages.push(mark.message);
  }
  const ranges = [];
  for (const [number, entry] of [...byLine].sort((a, b) => a[0] - b[0])) {
    const line = doc.line(number);
    ranges.push(Decoration.line({
      class: entry.error ? 'cm-failingLine' : 'cm-warningLine',
      attributes: {title: entry.messages.join('\n')},
    }).range(line.from));
    ranges.push(Decoration.widget({widget: new MessagesWidget(entry.messages), block: true,
                                   side: 1}).range(line.to));
  }
  return Decoration.set(ranges, true);
}

const marksField = StateField.define({
  create: () => Decoration.none,
  update(marks, transaction) {
    for (const effect of transaction.effects)
      if (effect.is(setMarks))
        return markDecorations(transaction.state.doc, effect.value);
    return marks.map(transaction.changes);
  },
  provide: (field) => EditorView.decorations.from(field),
});

// An editor under parent, labelled for people and tools; onEdit runs after every change
// of its text.
export function createEditor(parent, label, onEdit) {
  return new EditorView({
    parent,
    state: EditorState.create({
      doc: '',
      extensions: [
        lineNumbers(), highlightActiveLineGutter(), history(), drawSelection(),
        indentOnInput(), bracketMatching(), highlightActiveLine(),
        syntaxHighlighting(defaultHighlightStyle, {fallback: true}), cpp(),
        keymap.of([...defaultKeymap, ...historyKeymap]), marksField,
        EditorView.contentAttributes.of({'aria-label': label}),
        EditorView.updateListener.of((update) => {
          if (update.docChanged)
            onEdit();
        }),
      ],
    }),
  });
}

export function editorText(view) {
  return view.state.doc.toString();
}

export function setEditorText(view, text) {
  if (editorText(view) !== text)
    view.dispatch({changes: {from: 0, to: view.state.doc.length, insert: text}});
}

// marks: [{line, error, message}], the lines as the file numbers them; none clears them.
export function showMarks(view, marks) {
  view.dispatch({effects: setMarks.of(marks)});
}
