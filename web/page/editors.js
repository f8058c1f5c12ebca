// The two shader editors: CodeMirror with C-like highlighting, line numbers, bracket
// matching, search and replace (Ctrl+F), lines wrapped on a narrow screen, and the marks of
// a failed build: each line the driver blamed with its messages under it, a mark in the
// gutter and one on the scroll bar's track.
import {Compartment, EditorState, RangeSet, StateEffect, StateField} from '@codemirror/state';
import {
  Decoration,
  EditorView,
  GutterMarker,
  ViewPlugin,
  WidgetType,
  drawSelection,
  gutter,
  highlightActiveLine,
  highlightActiveLineGutter,
  keymap,
  lineNumbers,
} from '@codemirror/view';
import {highlightSelectionMatches, search, searchKeymap} from '@codemirror/search';
import {
  HighlightStyle,
  bracketMatching,
  defaultHighlightStyle,
  indentOnInput,
  syntaxHighlighting,
} from '@codemirror/language';
import {defaultKeymap, history, historyKeymap} from '@codemirror/commands';
import {cpp} from '@codemirror/lang-cpp';
import {faultWords} from './fault_words.js';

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

// The marked lines, {number, error, messages}, in order; each message in the build line's
// words, with its hint.
function markedLines(doc, marks) {
  const byLine = new Map();
  for (const mark of marks) {
    const line = Math.min(Math.max(mark.line, 1), doc.lines);
    if (!byLine.has(line)) byLine.set(line, {number: line, error: false, messages: []});
    const entry = byLine.get(line);
    entry.error = entry.error || mark.error;
    entry.messages.push(faultWords(mark));
  }
  return [...byLine.values()].sort((a, b) => a.number - b.number);
}

class FaultMarker extends GutterMarker {
  constructor(error) {
    super();
    this.error = error;
  }
  eq(other) {
    return other.error === this.error;
  }
  toDOM() {
    const mark = document.createElement('span');
    mark.className = this.error ? 'cm-faultMark' : 'cm-warningMark';
    mark.textContent = this.error ? '●' : '▲';
    return mark;
  }
}

// One line decoration, one block of messages and one gutter mark for each marked line.
function markDecorations(doc, marks) {
  const lines = [];
  const gutterMarks = [];
  for (const entry of markedLines(doc, marks)) {
    const line = doc.line(entry.number);
    lines.push(
      Decoration.line({
        class: entry.error ? 'cm-failingLine' : 'cm-warningLine',
        attributes: {title: entry.messages.join('\n')},
      }).range(line.from),
    );
    lines.push(
      Decoration.widget({widget: new MessagesWidget(entry.messages), block: true, side: 1}).range(
        line.to,
      ),
    );
    gutterMarks.push(new FaultMarker(entry.error).range(line.from));
  }
  return {lines: Decoration.set(lines, true), gutter: RangeSet.of(gutterMarks, true)};
}

const marksField = StateField.define({
  create: () => ({lines: Decoration.none, gutter: RangeSet.empty}),
  update(marks, transaction) {
    for (const effect of transaction.effects)
      if (effect.is(setMarks)) return markDecorations(transaction.state.doc, effect.value);
    return {
      lines: marks.lines.map(transaction.changes),
      gutter: marks.gutter.map(transaction.changes),
    };
  },
  provide: (field) => EditorView.decorations.from(field, (marks) => marks.lines),
});

const faultGutter = gutter({
  class: 'cm-faultGutter',
  markers: (view) => view.state.field(marksField).gutter,
});

// Ticks on the scroll bar's track where the marked lines are, so that a fault out of view
// is seen.
const scrollMarks = ViewPlugin.fromClass(
  class {
    constructor(view) {
      this.track = document.createElement('div');
      this.track.className = 'cm-scrollMarks';
      this.track.setAttribute('aria-hidden', 'true');
      view.dom.append(this.track);
      this.draw(view);
    }
    update(update) {
      if (
        update.docChanged ||
        update.transactions.some((t) => t.effects.some((e) => e.is(setMarks)))
      )
        this.draw(update.view);
    }
    draw(view) {
      const doc = view.state.doc;
      const ticks = [];
      view.state.field(marksField).gutter.between(0, doc.length, (from, to, marker) => {
        const tick = document.createElement('span');
        tick.className = marker.error ? 'error' : 'warning';
        tick.style.top = `${(100 * (doc.lineAt(from).number - 1)) / Math.max(doc.lines, 1)}%`;
        ticks.push(tick);
      });
      this.track.replaceChildren(...ticks);
    }
    destroy() {
      this.track.remove();
    }
  },
);

// The messages under a line wrap at the editor's right edge, not at its longest line's end.
const messageWidth = ViewPlugin.fromClass(
  class {
    constructor(view) {
      this.measure(view);
    }
    update(update) {
      if (update.geometryChanged) this.measure(update.view);
    }
    measure(view) {
      view.requestMeasure({
        read: () => {
          const gutters = view.dom.querySelector('.cm-gutters');
          const taken = gutters ? gutters.getBoundingClientRect().width : 0;
          return Math.floor(view.scrollDOM.clientWidth - taken);
        },
        write: (width) => view.dom.style.setProperty('--message-width', `${width}px`),
      });
    }
  },
);

// The rendering type's own lines and, apart, the lines it shares with other types, marked
// without moving the cursor or taking the focus; they move with the text as it is edited.
const setTypeBlock = StateEffect.define();
const typeBlockField = StateField.define({
  create: () => Decoration.none,
  update(value, transaction) {
    value = value.map(transaction.changes);
    for (const effect of transaction.effects) {
      if (!effect.is(setTypeBlock)) continue;
      const doc = transaction.state.doc;
      const lines = [];
      const mark = ([first, last], kind) => {
        for (let n = first; n >= 1 && n <= last && n <= doc.lines; n++)
          lines.push({n, decoration: Decoration.line({class: kind}).range(doc.line(n).from)});
      };
      for (const span of effect.value.own) mark(span, 'cm-typeBlock');
      for (const span of effect.value.shared) mark(span, 'cm-typeShared');
      // A line marked twice (two types sharing it) keeps its first, own, mark.
      const once = lines.filter((line, i) => lines.findIndex((l) => l.n === line.n) === i);
      once.sort((a, b) => a.n - b.n);
      value = Decoration.set(once.map((line) => line.decoration));
    }
    return value;
  },
  provide: (field) => EditorView.decorations.from(field),
});

// The highlighting's colours, each darkened where it would read at less than 4.5:1 on a
// line the editor tints: the failing, the warned, the active and the type's lines.
const tintedLines = ['#ffdddd', '#ffffdd', '#e8f2ff', '#eef3ff', '#f5f6f9'];

function channelsOf(hex) {
  const digits = hex.length === 4 ? [...hex.slice(1)].map((d) => d + d) : hex.slice(1).match(/../g);
  return digits.map((d) => parseInt(d, 16));
}

function luminance(channels) {
  const [r, g, b] = channels.map((channel) => {
    const c = channel / 255;
    return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

function readable(colour) {
  const lightest = Math.min(...tintedLines.map((line) => luminance(channelsOf(line))));
  let channels = channelsOf(colour);
  while ((lightest + 0.05) / (luminance(channels) + 0.05) < 4.5)
    channels = channels.map((c) => Math.floor(c * 0.9));
  return '#' + channels.map((c) => c.toString(16).padStart(2, '0')).join('');
}

const readableHighlightStyle = HighlightStyle.define(
  defaultHighlightStyle.specs.map((spec) =>
    /^#[0-9a-f]{3,6}$/i.test(spec.color || '') ? {...spec, color: readable(spec.color)} : spec,
  ),
);

const wrapping = new Compartment();
const narrow = window.matchMedia('(max-width: 600px)');

// An editor under parent, labelled for people and tools; onEdit runs after every change
// of its text.
export function createEditor(parent, label, onEdit) {
  return new EditorView({
    parent,
    state: EditorState.create({
      doc: '',
      extensions: [
        lineNumbers(),
        highlightActiveLineGutter(),
        history(),
        drawSelection(),
        indentOnInput(),
        bracketMatching(),
        highlightActiveLine(),
        syntaxHighlighting(readableHighlightStyle),
        cpp(),
        search({top: true}),
        highlightSelectionMatches(),
        keymap.of([...searchKeymap, ...defaultKeymap, ...historyKeymap]),
        marksField,
        typeBlockField,
        faultGutter,
        scrollMarks,
        messageWidth,
        wrapping.of(narrow.matches ? EditorView.lineWrapping : []),
        // In the Tab order as a text field is, which also makes the scrolled region one a
        // keyboard reaches.
        EditorView.contentAttributes.of({'aria-label': label, tabindex: '0'}),
        EditorView.updateListener.of((update) => {
          if (update.docChanged) onEdit();
        }),
      ],
    }),
  });
}

// Lines wrap on a narrow screen, so that nothing scrolls sideways, the messages least.
export function followScreenWidth(views) {
  narrow.addEventListener('change', () => {
    for (const view of views)
      view.dispatch({effects: wrapping.reconfigure(narrow.matches ? EditorView.lineWrapping : [])});
  });
}

// The band of the editor's scroller that the learner sees: inside the window, below
// whatever lies over its top (on a phone the picture stays over the page's top).
function seenBand(view) {
  const box = view.scrollDOM.getBoundingClientRect();
  const x = (box.left + box.right) / 2;
  const bottom = Math.min(box.bottom, innerHeight);
  let top = Math.max(box.top, 0);
  while (top < bottom && !view.dom.contains(document.elementFromPoint(x, top + 1)))
    top += view.defaultLineHeight / 2;
  return {top, bottom};
}

// The line and the messages under it in the middle of the part of the editor in view. The
// window moves only when the editor is out of it, and then only as far as brings the whole
// editor in: CodeMirror's own scrolling would centre the line in the window as well, under
// the picture where it stays at the top. Lines out of view have guessed heights when they
// wrap: put right once they are drawn.
function centreLine(view, number, tries = 3) {
  const line = view.state.doc.line(number);
  const scroller = view.scrollDOM;
  let band = seenBand(view);
  if (band.bottom - band.top < scroller.clientHeight / 2) {
    scroller.scrollIntoView({block: 'end'});
    band = seenBand(view);
  }
  // The line's block holds the messages' widget under it; one taller than the band starts
  // a line below the band's top.
  const block = view.lineBlockAt(line.from);
  const room = band.bottom - band.top;
  const shift =
    block.height < room
      ? view.documentTop + block.top + block.height / 2 - (band.top + room / 2)
      : view.documentTop + block.top - view.defaultLineHeight - band.top;
  const top = Math.max(0, scroller.scrollTop + shift);
  if (tries === 0 || Math.abs(scroller.scrollTop - top) < 1) return;
  scroller.scrollTop = top;
  requestAnimationFrame(() => requestAnimationFrame(() => centreLine(view, number, tries - 1)));
}

// The cursor to the start of the line (as the file numbers it), the line in the middle of
// the editor with its messages, and the focus.
export function goToLine(view, number) {
  const line = view.state.doc.line(Math.min(Math.max(number, 1), view.state.doc.lines));
  view.dispatch({selection: {anchor: line.from}});
  view.focus();
  // The line's start, where the cursor is, and its messages from their first word.
  view.scrollDOM.scrollLeft = 0;
  centreLine(view, line.number);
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

// own: [[first, last], ...], each shown type's own lines; shared: runs of the lines they
// share; [0, 0] clears them.
export function showTypeBlock(view, own, shared = []) {
  view.dispatch({effects: setTypeBlock.of({own, shared})});
}

// The line near the top of the editor's own scroller; the window and the cursor stay where
// they are (CodeMirror's own scrolling to the start moves every scroller up to the window).
// Lines out of the editor's view have guessed heights when they wrap: the scroll is put
// right again once they are drawn.
export function scrollToBlock(view, number, tries = 3) {
  const line = view.state.doc.line(Math.min(Math.max(number, 1), view.state.doc.lines));
  const top = Math.max(0, view.lineBlockAt(line.from).top - 2 * view.defaultLineHeight);
  if (tries === 0 || Math.abs(view.scrollDOM.scrollTop - top) < 1) return;
  view.scrollDOM.scrollTop = top;
  requestAnimationFrame(() => requestAnimationFrame(() => scrollToBlock(view, number, tries - 1)));
}

// The cursor to the block's first line, near the editor's top, with the focus.
export function goToBlock(view, number) {
  const line = view.state.doc.line(Math.min(Math.max(number, 1), view.state.doc.lines));
  view.dispatch({selection: {anchor: line.from}});
  scrollToBlock(view, number);
  view.contentDOM.focus({preventScroll: true});
}
