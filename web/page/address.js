// The experiment's address. The query is the program's (webAddressQuery, app/address.cpp),
// written back here as it changes; the fragment holds the edited shader text, compressed,
// when it differs from the lesson's: "#edit=" and base64url of deflate-raw of the JSON of
// {vertex, fragment}, each only when edited.
//
// A link is a stranger's input: everything read here is bounded before any of it reaches
// the program (docs/links.md says what a link may carry and why).
const editPrefix = '#edit=';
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
  history.replaceState(history.state, '',
                       location.pathname + (query ? '?' + query : '') + hash);
}

// The program's query, written as URLSearchParams writes it, so that it reads back the same.
export function setAddressQuery(text) {
  const next = new URLSearchParams(text).toString();
  if (next === query)
    return;
  query = next;
  write();
}

// Control characters as '?', so that a line stays one line; long texts cut.
function shown(text, length = 32) {
  const printable = text.replace(/[\u0000-\u001f\u007f]/g, '?');
  return printable.length > length ? printable.slice(0, length) + '…' : printable;
}

// The query's parameters in order, each either {name, value} for the program or {line}
// saying why the page keeps it from the program; then a line for those past the count.
export function readAddressParameters(search = location.search) {
  const all = [...new URLSearchParams(search)];
  const entries = all.slice(0, limits.parameters).map(([name, value]) => {
    if (name.length > limits.parameterCharacters || value.length > limits.parameterCharacters)
      return {line: `Address: ${shown(name + '=' + value)} ignored, names and values are at ` +
                    `most ${limits.parameterCharacters} characters`};
    if ((name + value).includes('\0'))
      return {line: `Address: ${shown(name + '=' + value)} ignored, it holds a NUL character`};
    return {name, value};
  });
  if (all.length > limits.parameters)
    entries.push({line: `Address: ${all.length - limits.parameters} more parameters ignored, ` +
                        `at most ${limits.parameters} are read`});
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
  if (!/^[A-Za-z0-9_-]*$/.test(text))
    throw new Error('not base64url');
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
  const reader = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw'))
                     .getReader();
  const chunks = [];
  let total = 0;
  for (;;) {
    const {done, value} = await reader.read();
    if (done)
      break;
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

const unreadable = {pair: null, line: null};  // the program says its own line for this one

function refused(why) {
  return {pair: null, line: 'Address: the edited shader text ignored, ' + why};
}

// The edited texts of the address, as {pair, line}: pair is {} without a fragment of ours,
// the texts (line ends as the editor has them) when it reads back, null when it does not;
// line says why a fragment that is ours in form was refused.
export async function readEditedPair(fragment = hash) {
  if (!fragment.startsWith(editPrefix))
    return {pair: {}, line: null};
  if (fragment.length > limits.fragmentBytes)
    return refused(`the link's edit is over ${limits.fragmentBytes / 1024} KB`);
  let json;
  try {
    json = new TextDecoder('utf-8', {fatal: true}).decode(await inflateAtMost(
        fromBase64Url(fragment.slice(editPrefix.length)), limits.editedTextBytes));
  } catch (e) {
    if (e instanceof TooLong)
      return refused(`it inflates to over ${limits.editedTextBytes / 1024} KB`);
    return unreadable;
  }
  let edited;
  try {
    edited = JSON.parse(json);
  } catch (e) {
    return unreadable;
  }
  if (edited === null || typeof edited !== 'object')
    return unreadable;
  const pair = {};
  for (const stage of ['vertex', 'fragment']) {
    if (edited[stage] === undefined)
      continue;
    if (typeof edited[stage] !== 'string')
      return unreadable;
    if (edited[stage].includes('\0'))
      return refused('it holds a NUL character');
    pair[stage] = normaliseLineEnds(edited[stage]);
  }
  return Object.keys(pair).length === Object.keys(edited).length ? {pair, line: null}
                                                                  : unreadable;
}

let writes = 0;

// The fragment for the editors' texts: '' when both are the lesson's.
export async function editFragment(texts, lesson) {
  const edited = {};
  for (const stage of ['vertex', 'fragment'])
    if (texts[stage] !== lesson[stage])
      edited[stage] = texts[stage];
  if (!Object.keys(edited).length)
    return '';
  const bytes = new TextEncoder().encode(JSON.stringify(edited));
  return editPrefix + toBase64Url(await through(bytes, new CompressionStream('deflate-raw')));
}

// Writes the fragment for the editors' texts; none when both are the lesson's, and none
// when it is longer than a link may carry, as it would not be read back. Returns the
// fragment's length, written or not.
export async function setEditedPair(texts, lesson) {
  const mine = ++writes;
  let next = await editFragment(texts, lesson);
  const length = next.length;
  if (length > limits.fragmentBytes)
    next = '';
  // Only the latest edit's text is written, whichever compression ends first.
  if (mine !== writes || next === hash)
    return length;
  hash = next;
  write();
  return length;
}

// The address as the page has written it.
export function currentAddress() {
  return location.href;
}
