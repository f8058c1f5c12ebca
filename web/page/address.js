// The experiment's address. The query is the program's (webAddressQuery, app/address.cpp),
// written back here as it changes; the fragment holds the edited shader text when it
// differs from the lesson's: "#lines=" and base64url of deflate-raw of the JSON of
// {lesson, vertex, fragment}, each stage only when edited, as the lines changed against the
// lesson (hunks of [first line, lines taken out, lines put in]), and `lesson` a check of the
// lesson they were made against. A one-line edit makes a short link. Links of the form
// "#edit=" (the whole texts, {vertex, fragment}) still open.
//
// A link is a stranger's input: everything read here is bounded before any of it reaches
// the program (docs/links.md says what a link may carry and why).
const wholePrefix = '#edit=';
const linesPrefix = '#lines=';
export const limits = {
  parameters: 32,
  parameterCharacters: 64,
  fragmentBytes: 64 * 1024,
  editedTextBytes: 256 * 1024,
  // Longer links are refused by Copy link: not every browser or mail program opens them.
  sharedLinkCharacters: 32 * 1024,
};

let query = location.search.slice(1);
let hash = location.hash;

function write() {
  history.replaceState(history.state, '', location.pathname + (query ? '?' + query : '') + hash);
}

// The program's query, written as URLSearchParams writes it, so that it reads back the same.
export function setAddressQuery(text) {
  const next = new URLSearchParams(text).toString();
  if (next === query) return;
  query = next;
  write();
}

// Control characters as '?', so that a line stays one line; long texts cut.
function printableCut(text, length = 32) {
  // eslint-disable-next-line no-control-regex -- the control characters are what is replaced
  const printable = text.replace(/[\u0000-\u001f\u007f]/g, '?');
  return printable.length > length ? printable.slice(0, length) + '…' : printable;
}

// The query's first parameters, as URLSearchParams reads them, and a count of the rest:
// the rest are counted where they stand, never cut out or decoded, so a query of megabytes
// costs what a short one does.
function firstParameters(search, count) {
  const query = search.startsWith('?') ? search.slice(1) : search;
  const first = [];
  let more = 0;
  for (let at = 0; at <= query.length;) {
    let end = query.indexOf('&', at);
    if (end < 0) end = query.length;
    // Empty ones ('&&') are no parameter, as URLSearchParams has it.
    if (end > at) {
      if (first.length < count) first.push(...new URLSearchParams(query.slice(at, end)));
      else more++;
    }
    at = end + 1;
  }
  return {first, more};
}

// The query's parameters in order, each either {name, value} for the program or {line}
// saying why the page keeps it from the program; then a line for those past the count.
export function readAddressParameters(search = location.search) {
  const {first, more} = firstParameters(search, limits.parameters);
  const entries = first.map(([name, value]) => {
    if (name.length > limits.parameterCharacters || value.length > limits.parameterCharacters)
      return {
        line:
          `Address: ${printableCut(name + '=' + value)} ignored, names and values are at ` +
          `most ${limits.parameterCharacters} characters`,
      };
    if ((name + value).includes('\0'))
      return {
        line: `Address: ${printableCut(name + '=' + value)} ignored, it holds a NUL character`,
      };
    return {name, value};
  });
  if (more > 0)
    entries.push({
      line: `Address: ${more} more parameters ignored, at most ${limits.parameters} are read`,
    });
  return entries;
}

// Line ends as the editor and the compiler count them.
export function normaliseLineEnds(text) {
  return text.replace(/\r\n?/g, '\n');
}

function toBase64Url(bytes) {
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000)
    binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function fromBase64Url(text) {
  if (!/^[A-Za-z0-9_-]*$/.test(text)) throw new Error('not base64url');
  const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
  return Uint8Array.from(binary, (c) => c.charCodeAt(0));
}

async function through(bytes, stream) {
  const piped = new Blob([bytes]).stream().pipeThrough(stream);
  return new Uint8Array(await new Response(piped).arrayBuffer());
}

class TooLong extends Error {}

// Inflates as a stream and stops as soon as the text passes `limit` bytes: a small link
// may inflate to far more than any shader.
async function inflateAtMost(bytes, limit) {
  const reader = new Blob([bytes])
    .stream()
    .pipeThrough(new DecompressionStream('deflate-raw'))
    .getReader();
  const chunks = [];
  let total = 0;
  for (;;) {
    const {done, value} = await reader.read();
    if (done) break;
    total += value.length;
    if (total > limit) {
      reader.cancel();
      throw new TooLong();
    }
    chunks.push(value);
  }
  const text = new Uint8Array(total);
  let at = 0;
  for (const chunk of chunks) {
    text.set(chunk, at);
    at += chunk.length;
  }
  return text;
}

const unreadable = {pair: null, line: null}; // the program says its own line for this one

function refused(why) {
  return {pair: null, line: 'Address: the edited shader text ignored, ' + why};
}

// FNV-1a of the lesson's two texts: which lesson a link's lines were made against.
export function lessonCheck(lesson) {
  let h = 0x811c9dc5;
  const text = lesson.vertex + '\0' + lesson.fragment;
  for (let i = 0; i < text.length; i++) {
    h ^= text.charCodeAt(i);
    h = Math.imul(h, 0x01000193) >>> 0;
  }
  return h.toString(16).padStart(8, '0');
}

// The changed lines of `after` against `before` (arrays of lines), as hunks
// [first line of before, lines taken out, lines put in], in order.
export function lineHunks(before, after) {
  let start = 0;
  while (start < before.length && start < after.length && before[start] === after[start]) start++;
  let endBefore = before.length;
  let endAfter = after.length;
  while (endBefore > start && endAfter > start && before[endBefore - 1] === after[endAfter - 1]) {
    endBefore--;
    endAfter--;
  }
  const b = before.slice(start, endBefore);
  const a = after.slice(start, endAfter);
  if (!b.length && !a.length) return [];
  // The longest common run of lines; a text far from the lesson is one hunk instead.
  if (!b.length || !a.length || b.length * a.length > 4e6) return [[start, b.length, a]];
  const width = a.length + 1;
  const common = new Uint32Array((b.length + 1) * width);
  for (let i = b.length - 1; i >= 0; i--)
    for (let j = a.length - 1; j >= 0; j--)
      common[i * width + j] =
        b[i] === a[j]
          ? common[(i + 1) * width + j + 1] + 1
          : Math.max(common[(i + 1) * width + j], common[i * width + j + 1]);
  const hunks = [];
  let hunk = null;
  for (let i = 0, j = 0; i < b.length || j < a.length;) {
    if (i < b.length && j < a.length && b[i] === a[j]) {
      hunk = null;
      i++;
      j++;
      continue;
    }
    if (!hunk) {
      hunk = [start + i, 0, []];
      hunks.push(hunk);
    }
    if (
      j < a.length &&
      (i === b.length || common[i * width + j + 1] >= common[(i + 1) * width + j])
    )
      hunk[2].push(a[j++]);
    else {
      hunk[1]++;
      i++;
    }
  }
  return hunks;
}

// The text of `hunks` laid over `lines`, or null when they do not fit it.
function applyHunks(lines, hunks) {
  if (!Array.isArray(hunks)) return null;
  const out = [];
  let at = 0;
  for (const hunk of hunks) {
    if (!Array.isArray(hunk) || hunk.length !== 3) return null;
    const [first, taken, put] = hunk;
    if (
      !Number.isInteger(first) ||
      !Number.isInteger(taken) ||
      first < at ||
      taken < 0 ||
      first + taken > lines.length ||
      !Array.isArray(put) ||
      !put.every((l) => typeof l === 'string')
    )
      return null;
    out.push(...lines.slice(at, first), ...put);
    at = first + taken;
  }
  out.push(...lines.slice(at));
  return out.join('\n');
}

// The address's edit as read before the program runs: {kind, data, line}; kind is 'none',
// 'whole' (data: the texts), 'lines' (data: the hunks, laid over the lesson once it is
// known, editedPair) or 'refused' (line: why, or null for the program's own line).
export async function readEditedFragment(fragment = hash) {
  const kind = fragment.startsWith(wholePrefix)
    ? 'whole'
    : fragment.startsWith(linesPrefix)
      ? 'lines'
      : 'none';
  if (kind === 'none') return {kind};
  if (fragment.length > limits.fragmentBytes)
    return {
      kind: 'refused',
      line: refused(`the link's edit is over ${limits.fragmentBytes / 1024} KB`).line,
    };
  let edited;
  try {
    const prefix = kind === 'whole' ? wholePrefix : linesPrefix;
    edited = JSON.parse(
      new TextDecoder('utf-8', {fatal: true}).decode(
        await inflateAtMost(fromBase64Url(fragment.slice(prefix.length)), limits.editedTextBytes),
      ),
    );
  } catch (e) {
    if (e instanceof TooLong)
      return {
        kind: 'refused',
        line: refused(`it inflates to over ${limits.editedTextBytes / 1024} KB`).line,
      };
    return {kind: 'refused', line: null};
  }
  if (edited === null || typeof edited !== 'object' || Array.isArray(edited))
    return {kind: 'refused', line: null};
  return {kind, data: edited};
}

// The edited texts of the address's edit, as {pair, line}: pair is {} without an edit,
// the edited stages' texts (line ends as the editor has them) when it reads back, null
// when it does not; line says why an edit was refused (null: the program says it).
export function editedPair(read, lesson) {
  if (read.kind === 'none') return {pair: {}, line: null};
  if (read.kind === 'refused') return {pair: null, line: read.line};
  const edited = read.data;
  const stages = Object.keys(edited).filter((k) => read.kind === 'whole' || k !== 'lesson');
  if (read.kind === 'lines' && edited.lesson !== lessonCheck(lesson))
    return refused('it was made against another version of the lesson');
  const pair = {};
  for (const stage of ['vertex', 'fragment']) {
    if (edited[stage] === undefined) continue;
    let text = edited[stage];
    if (read.kind === 'lines') text = applyHunks(lesson[stage].split('\n'), text);
    if (typeof text !== 'string') return unreadable;
    if (text.length > limits.editedTextBytes)
      return refused(`it makes a text of over ${limits.editedTextBytes / 1024} KB`);
    if (text.includes('\0')) return refused('it holds a NUL character');
    pair[stage] = normaliseLineEnds(text);
  }
  return Object.keys(pair).length === stages.length ? {pair, line: null} : unreadable;
}

let writes = 0;

// The fragment for the editors' texts: '' when both are the lesson's.
export async function editFragment(texts, lesson) {
  const edited = {lesson: lessonCheck(lesson)};
  for (const stage of ['vertex', 'fragment'])
    if (texts[stage] !== lesson[stage])
      edited[stage] = lineHunks(lesson[stage].split('\n'), texts[stage].split('\n'));
  if (Object.keys(edited).length === 1) return '';
  const bytes = new TextEncoder().encode(JSON.stringify(edited));
  return linesPrefix + toBase64Url(await through(bytes, new CompressionStream('deflate-raw')));
}

// Writes the fragment for the editors' texts; none when both are the lesson's, and none
// when it is longer than a link may carry, as it would not be read back. Returns the
// fragment's length, written or not.
export async function setEditedPair(texts, lesson) {
  const mine = ++writes;
  let next = await editFragment(texts, lesson);
  const length = next.length;
  if (length > limits.fragmentBytes) next = '';
  // Only the latest edit's text is written, whichever compression ends first.
  if (mine !== writes || next === hash) return length;
  hash = next;
  write();
  return length;
}

// The address as the page has written it.
export function currentAddress() {
  return location.href;
}
