// The build's state beside the picture: built, or each fault as a link to its line.
import {faultWords} from './fault_words.js';
import {notRunLine} from './link_changes.js';

// The marks last shown, to show again when a link's edit stops waiting.
const build = {
  line: document.getElementById('build'),
  everBuilt: false,
  marks: [],
  goToLine: null,
  linkWaits: false,
};

// `goToLine(stage, line)` takes a fault's link to its line in the editor.
export function showBuild(marks, goToLine) {
  build.marks = marks;
  build.goToLine = goToLine;
  if (build.linkWaits) {
    build.line.replaceChildren(notRunLine);
    build.line.className = 'note';
    return;
  }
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

// While a link's edit waits for Run them the build line says so; after, the build's state.
export function buildWaitsForLink(waits) {
  build.linkWaits = waits;
  showBuild(build.marks, build.goToLine);
}
