// The console panel: every line the program writes, shown on the page and in the
// browser's console. Lines are appended in one batch an animation frame, so that the
// panel lays itself out once however many lines arrive.
export function consolePanel(panel) {
  let pending = [];
  function flush() {
    panel.append(pending.join(''));
    pending = [];
    panel.scrollTop = panel.scrollHeight;
  }
  return function printLine(text) {
    console.log(text);
    if (!pending.length) requestAnimationFrame(flush);
    pending.push(text + '\n');
  };
}
