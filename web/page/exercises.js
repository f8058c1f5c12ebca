// The exercises' group: a picker of the program's exercises, one open at a time, its goal
// and its hints one by one, and the check of the drawing program against the solution's,
// by the Check button and after each build that draws. The program reads, sets and checks;
// nothing here calls it before the group is first opened. Which passed is kept in local
// storage.
import {setUpFindings} from './exercise_findings.js';

const storageKey = 'quorvalight.exercisesPassed';

// The names of the exercises passed, as stored; a value that is not a list of names is
// ignored, and said once in `printLine`.
function readPassed(stored, printLine) {
  if (stored === null) return new Set();
  try {
    const names = JSON.parse(stored);
    if (Array.isArray(names) && names.every((n) => typeof n === 'string')) return new Set(names);
  } catch {
    // Said below, as a value of the wrong shape is.
  }
  printLine('The exercises passed in this browser could not be read; they start again.');
  return new Set();
}

function element(tag, properties = {}) {
  return Object.assign(document.createElement(tag), properties);
}

// `group` is the details element, `checkLine` the status beside the picture, `viewer` the
// page's view of the running program.
export function setUpExercises(group, checkLine, viewer, printLine) {
  const ex = {list: null, open: -1, hintsShown: 0, passed: null};
  const body = group.querySelector('.exercise-body');
  const picker = element('select', {id: 'exercise-picker'});
  const pickerLabel = element('label', {htmlFor: 'exercise-picker', textContent: 'Exercise '});
  const goal = element('p', {className: 'goal'});
  const hints = element('ol', {className: 'hints'});
  hints.setAttribute('aria-label', 'Hints');
  const hintButton = element('button', {type: 'button'});
  const check = element('button', {type: 'button', textContent: 'Check'});
  const close = element('button', {type: 'button', textContent: 'Close the exercise'});
  const module = () => viewer.module();
  const findings = setUpFindings(module);
  const buttons = element('div', {className: 'buttons'});
  buttons.append(hintButton, check, ...findings.buttons, close);

  const exercise = () => ex.list[ex.open];

  function optionText(item) {
    return ex.passed.has(item.name) ? `${item.title} (passed)` : item.title;
  }

  function showOpen() {
    const open = ex.open >= 0;
    goal.hidden = hints.hidden = buttons.hidden = !open;
    if (!open) return;
    goal.textContent = exercise().goal;
    hints.replaceChildren(
      ...exercise()
        .hints.slice(0, ex.hintsShown)
        .map((text) => element('li', {textContent: text})),
    );
    const count = exercise().hints.length;
    hintButton.textContent = `Hint ${Math.min(ex.hintsShown + 1, count)} of ${count}`;
    hintButton.disabled = ex.hintsShown >= count;
  }

  function notePassed() {
    const name = exercise().name;
    if (ex.passed.has(name)) return;
    ex.passed.add(name);
    try {
      localStorage.setItem(storageKey, JSON.stringify([...ex.passed]));
    } catch {
      // Storage refused (private mode, full): the pass counts for this visit.
    }
    picker.options[ex.open + 1].textContent = optionText(exercise());
  }

  function runCheck() {
    if (ex.open < 0 || !viewer.running()) return;
    const line = module().ccall('webCheckExercise', 'string', [], []);
    checkLine.textContent = line;
    checkLine.className = /^Check passed/.test(line) ? 'note' : 'failure';
    findings.afterCheck();
    if (/^Check passed/.test(line)) notePassed();
  }

  // A stopped viewer has let go of its context: nothing more is asked of it.
  function closeExercise() {
    if (ex.open < 0 || !viewer.running()) return;
    module()._webCloseExercise();
    ex.open = -1;
    picker.value = '';
    checkLine.textContent = '';
    findings.reset();
    showOpen();
  }

  function openExercise(index) {
    closeExercise();
    if (index < 0 || !viewer.running()) return;
    if (!module()._webOpenExercise(index)) {
      checkLine.textContent = `The exercise "${ex.list[index].title}" could not be opened.`;
      checkLine.className = 'failure';
      picker.value = '';
      return;
    }
    ex.open = index;
    ex.hintsShown = 0;
    findings.reset();
    picker.value = String(index);
    showOpen();
  }

  // The list is the program's, asked for when the learner first opens the group.
  function fill() {
    if (ex.list || !viewer.running()) return;
    let stored = null;
    try {
      stored = localStorage.getItem(storageKey);
    } catch {
      // No storage: nothing was kept.
    }
    ex.passed = readPassed(stored, printLine);
    ex.list = JSON.parse(module().ccall('webExercises', 'string', [], []));
    picker.replaceChildren(
      element('option', {value: '', textContent: 'None: the scene as you left it'}),
      ...ex.list.map((item, i) =>
        element('option', {value: String(i), textContent: optionText(item)}),
      ),
    );
    picker.value = '';
    body.replaceChildren(pickerLabel, picker, goal, hints, buttons, ...findings.blocks);
    showOpen();
  }

  group.addEventListener('toggle', () => {
    if (group.open) fill();
  });
  picker.addEventListener('change', () => openExercise(picker.value === '' ? -1 : +picker.value));
  hintButton.addEventListener('click', () => {
    ex.hintsShown++;
    showOpen();
  });
  check.addEventListener('click', runCheck);
  close.addEventListener('click', closeExercise);

  // A build that now draws, checked while an exercise is open.
  return {pairDrawing: runCheck};
}
