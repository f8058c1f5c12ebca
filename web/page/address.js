// The experiment's address. The query is the program's (webAddressQuery, app/address.cpp),
// written back here as it changes; the fragment holds the edited shader text, compressed,
// when it differs from the lesson's: "#edit=" and base64url of deflate-raw of the JSON of
// {vertex, fragment}, each only when edited.
const editPrefix = '#edit=';

let query = location.search.slice(1);
let hash = location.hash;

function write() {
  history.replaceState(history.state, '',
                       location.pathname + (query ? '?' + query : '') + hash);
}

export function setAddressQuery(text) {
  if (text === query)
    return;
  query = text;
  write();
}

function toBase64Url(bytes) {
  let binary = '';
  for (const b of bytes)
    binary += String.fromCharCode(b);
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

// The edited texts of the address: {} without a fragment of ours, null when the fragment
// is one but cannot be read back.
export async function readEditedPair() {
  if (!hash.startsWith(editPrefix))
    return {};
  try {
    const json = new TextDecoder('utf-8', {fatal: true}).decode(
        await through(fromBase64Url(hash.slice(editPrefix.length)),
                      new DecompressionStream('deflate-raw')));
    const edited = JSON.parse(json);
    const pair = {};
    for (const stage of ['vertex', 'fragment']) {
      if (edited[stage] === undefined)
        continue;
      if (typeof edited[stage] !== 'string')
        return null;
      pair[stage] = edited[stage];
    }
    return Object.keys(pair).length === Object.keys(edited).length ? pair : null;
  } catch (e) {
    return null;
  }
}

let writes = 0;

// Writes the fragment for the editors' texts; none when both are the lesson's.
export async function setEditedPair(texts, lesson) {
  const edited = {};
  for (const stage of ['vertex', 'fragment'])
    if (texts[stage] !== lesson[stage])
      edited[stage] = texts[stage];
  const mine = ++writes;
  let next = '';
  if (Object.keys(edited).length) {
    const bytes = new TextEncoder().encode(JSON.stringify(edited));
    next = editPrefix + toBase64Url(await through(bytes, new CompressionStream('deflate-raw')));
  }
  // Only the latest edit's text is written, whichever compression ends first.
  if (mine !== writes || next === hash)
    return;
  hash = next;
  write();
}
