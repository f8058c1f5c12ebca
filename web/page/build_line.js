// The build's state beside the picture: built, or each fault as a link to its line.
import {faultWords} from './fault_words.js';

const build = {line: document.getElementById('build'), everBuilt: false};

// `goToLine(stage, line)` takes a fault's link to its line in the editor.
export function showBuild(marks, goToLine) {
  const faults = marks.filter((m) => m.error);
  if (!faults.length) {
    build.everBuilt = true;
    build.line.replaceChildren('Built');
    build.line.className = 'note';
    return;
  }
  const parts = ['Build failed: '];
  faults.forEach((fault, i) => {
    const jump = document.createElement('button');
    jump.type = 'button';
    jump.className = 'fault';
    jump.textContent = `${fault.stage} shader ${faultWords(fault)}`;
    jump.addEventListener('click', () => goToLine(fault.stage, fault.line));
    parts.push(...(i ? ['; ', jump] : [jump]));
  });
  parts.push(
    build.everBuilt ? '; the last good build is drawing' : '; nothing is drawn until it builds',
  );
  build.line.replaceChildren(...parts);
  build.line.className = 'failure';
}
