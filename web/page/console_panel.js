// The console panel: every line the program writes, shown on the page and in the
// browser's console, one call a line.
export function consolePanel(panel) {
  return function printLine(text) {
    console.log(text);
    panel.append(text + '\n');
    panel.scrollTop = panel.scrollHeight;
  };
}
