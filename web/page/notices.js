// The viewer's line under the picture, and the lines beside it, each under a key so that a
// newer one of its kind replaces it.
const lines = {
  status: document.getElementById('status'),
  notices: document.getElementById('notices'),
};

export function say(text, kind) {
  lines.status.textContent = text;
  lines.status.className = kind;
}

export function fail(text) {
  say(text, 'failure');
}

export function notice(key, text) {
  let line = lines.notices.querySelector(`[data-key="${key}"]`);
  if (!text) {
    if (line) line.remove();
    return;
  }
  if (!line) {
    line = document.createElement('p');
    line.dataset.key = key;
    lines.notices.append(line);
  }
  line.textContent = text;
}
