// What this tab remembers of edited pairs, in session storage: the pairs the visitor chose
// to run (a link's edit runs only once chosen), and the pair being tried, noted before it
// runs and cleared once it has drawn, so that a pair that hung or killed the tab is not
// run again by the reload that follows. Pairs are known by a digest of their texts.
const chosenKey = 'quorvalight.chosen';
const tryingKey = 'quorvalight.trying';
const chosenKept = 16;

// SHA-256 of the edited texts ({vertex, fragment}, each only where edited), or null where the browser offers no digest (a page not served from
// a secure origin): there nothing is remembered, and every link asks.
export async function pairDigest(pair) {
  if (!globalThis.crypto || !crypto.subtle) return null;
  const bytes = new TextEncoder().encode(
    JSON.stringify([pair.vertex ?? null, pair.fragment ?? null]),
  );
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

// Storage may be refused (a private window's quota, a setting); then the tab remembers
// nothing, which only means asking again.
function read(key) {
  try {
    return sessionStorage.getItem(key);
  } catch (e) {
    return null;
  }
}

function store(key, value) {
  try {
    if (value === null) sessionStorage.removeItem(key);
    else sessionStorage.setItem(key, value);
  } catch (e) {
    // Nothing remembered.
  }
}

function chosenDigests() {
  try {
    const list = JSON.parse(read(chosenKey) || '[]');
    return Array.isArray(list) ? list : [];
  } catch (e) {
    return [];
  }
}

export function wasChosen(digest) {
  return digest !== null && chosenDigests().includes(digest);
}

export function rememberChosen(digest) {
  if (digest === null) return;
  const list = chosenDigests().filter((d) => d !== digest);
  list.push(digest);
  store(chosenKey, JSON.stringify(list.slice(-chosenKept)));
}

export function forgetChosen(digest) {
  store(chosenKey, JSON.stringify(chosenDigests().filter((d) => d !== digest)));
}

// The pair noted as being tried when the tab last ran, or null.
export function pairBeingTried() {
  return read(tryingKey);
}

export function noteTrying(digest) {
  store(tryingKey, digest === null ? 'unknown' : digest);
}

export function clearTrying() {
  store(tryingKey, null);
}
