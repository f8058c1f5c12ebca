// What a link's edit changes, shown beside its question before anything of it runs: each
// edited stage's hunks against the lesson as a small diff, the lines taken out with the
// lesson's numbers and the lines put in with the edit's, and the build line's word while
// the question stands.
import {lineHunks} from './address.js';

// Rows past this many are counted, not shown: the question stays beside the picture.
export const rowsShown = 8;

export const notRunLine = "Not run yet: the link's edit waits for Run them; the lesson draws.";

// The rows of a diff from hunks [first line of the lesson (from 0), lines taken out, lines
// put in] over the lesson's lines: {kind: 'removed' | 'added', line, text}, each hunk's
// removed lines before its added ones, and `more`, the rows past `atMost`.
export function hunkRows(lessonLines, hunks, atMost = rowsShown) {
  const rows = [];
  let shift = 0; // lines the edit has more than the lesson before this hunk
  for (const [first, taken, put] of hunks) {
    for (let i = 0; i < taken; i++)
      rows.push({kind: 'removed', line: first + i + 1, text: lessonLines[first + i]});
    put.forEach((text, i) => rows.push({kind: 'added', line: first + shift + i + 1, text}));
    shift += put.length - taken;
  }
  return {rows: rows.slice(0, atMost), more: Math.max(0, rows.length - atMost)};
}

const stageNames = {fragment: 'Fragment shader', vertex: 'Vertex shader'};
const signs = {removed: '−', added: '+'};
const said = {removed: 'taken out', added: 'put in'};

// The diff of `pair`'s stages ({fragment, vertex}, those edited) against `lesson` into
// `container`, a stage a block.
export function showLinkChanges(container, pair, lesson) {
  const blocks = [];
  for (const stage of ['fragment', 'vertex']) {
    if (pair[stage] === undefined || pair[stage] === lesson[stage]) continue;
    const lessonLines = lesson[stage].split('\n');
    const {rows, more} = hunkRows(lessonLines, lineHunks(lessonLines, pair[stage].split('\n')));
    const heading = document.createElement('p');
    heading.className = 'diff-stage';
    heading.textContent = `${stageNames[stage]}, against the lesson:`;
    const list = document.createElement('ul');
    list.className = 'diff';
    list.setAttribute('aria-label', `${stageNames[stage]}: the lines changed`);
    for (const row of rows) {
      const item = document.createElement('li');
      item.className = row.kind;
      // The sign is for the eye; a screen reader reads the words.
      const mark = document.createElement('span');
      mark.className = 'diff-mark';
      mark.setAttribute('aria-hidden', 'true');
      mark.textContent = `${signs[row.kind]} ${row.line}`;
      const words = document.createElement('span');
      words.className = 'unseen';
      words.textContent = `line ${row.line} ${said[row.kind]}: `;
      const code = document.createElement('code');
      code.textContent = row.text;
      item.append(mark, words, ' ', code);
      list.append(item);
    }
    blocks.push(heading, list);
    if (more) {
      const rest = document.createElement('p');
      rest.className = 'note';
      rest.textContent = `and ${more} more changed line${more === 1 ? '' : 's'}`;
      blocks.push(rest);
    }
  }
  container.replaceChildren(...blocks);
}
