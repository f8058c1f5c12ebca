// The page around the browser's viewer: the legend and the readout (texts from the
// README's tables, tables.js), the console panel, the wheel, and the failures a visitor
// may meet, each said in words. `viewerPage` is what the page knows of the running viewer.
const viewerPage = {started: false, frames: 0, firstFrameAt: null, stopped: false,
                    state: null};

(function() {
  const canvas = document.getElementById('canvas');
  const status = document.getElementById('status');
  const panel = document.getElementById('console');

  function say(text, kind) {
    status.textContent = text;
    status.className = kind;
  }

  // Every line of standard output: the panel and the browser's console, one call a line.
  function printLine(text) {
    console.log(text);
    panel.append(text + '\n');
    panel.scrollTop = panel.scrollHeight;
  }

  const legend = document.querySelector('#legend tbody');
  for (const [input, effect] of readmeTables.controls) {
    const row = legend.insertRow();
    row.insertCell().textContent = input;
    row.insertCell().textContent = effect;
  }

  const readout = document.getElementById('readout');
  const readoutRows = {};
  for (const name of ['rendering type', 'mesh', 'material', 'light 0', 'colour theme']) {
    const term = document.createElement('dt');
    term.textContent = name;
    readoutRows[name] = document.createElement('dd');
    readout.append(term, readoutRows[name]);
  }

  function showControls(renderingType, meshToggle, materialToggle, lightType, theme) {
    if (viewerPage.frames++ === 0) {
      viewerPage.firstFrameAt = performance.now();
      say('Running.', 'note');
    }
    // Called every frame; an unchanged state leaves the readout as it is.
    const state = [renderingType, meshToggle, materialToggle, lightType, theme].join();
    if (state === viewerPage.state)
      return;
    viewerPage.state = state;
    readoutRows['rendering type'].textContent =
        renderingType + ': ' + readmeTables.renderingTypes[renderingType];
    readoutRows['mesh'].textContent = meshToggle ? 'cube' : 'quad';
    readoutRows['material'].textContent =
        materialToggle ? 'table of ten, one per object' : 'one built-in material';
    readoutRows['light 0'].textContent = 'type ' + lightType + ': ' +
        readmeTables.lightTypes[lightType];
    readoutRows['colour theme'].textContent = theme + ' of 0 to 4';
  }

  function fail(text) {
    say(text, 'failure');
  }

  if (location.protocol === 'file:') {
    fail('This page cannot run from a file: the browser will not let it load the viewer ' +
         'from disk. Serve its folder instead, for example with "bash tools/web.sh", and ' +
         'open http://127.0.0.1:8000/.');
    return;
  }

  window.addEventListener('error', (e) => fail('The viewer failed: ' + e.message));
  window.addEventListener('unhandledrejection', (e) => fail('The viewer failed: ' + e.reason));

  // Asking for the mouse without a click is refused; that is no failure, the click asks
  // again.
  const requestPointerLock = canvas.requestPointerLock.bind(canvas);
  canvas.requestPointerLock = function() {
    const asked = requestPointerLock();
    if (asked && asked.catch)
      asked.catch(() => {});
    return asked;
  };

  // Ahead of every other listener: the browser's GLFW would hand on raw pixel deltas, and
  // the page must neither scroll nor zoom under the canvas.
  function onWheel(event) {
    if (event.target !== canvas)
      return;
    event.preventDefault();
    event.stopPropagation();
    if (event.type !== 'wheel' || viewerPage.stopped || !viewerPage.frames)
      return;
    const steps = wheelSteps(event);
    if (steps !== 0)
      Module._webScroll(steps);
  }
  for (const type of ['wheel', 'mousewheel'])
    window.addEventListener(type, onWheel, {capture: true, passive: false});

  // The arrow keys fly the camera; they must not scroll the page as well.
  window.addEventListener('keydown', (event) => {
    if (event.key.startsWith('Arrow') && !viewerPage.stopped && viewerPage.frames)
      event.preventDefault();
  });

  const clock = new URLSearchParams(location.search).get('clock');
  window.Module = {
    canvas: canvas,
    print: printLine,
    printErr: (text) => console.error(text),
    pinnedClock: clock !== null && Number.isFinite(Number(clock)) ? Number(clock) : undefined,
    showControls: showControls,
    frameLoopStarted: () => { viewerPage.started = true; },
    // Start-up ends before the frame loop only when the window cannot be made, and in a
    // browser that means no WebGL 2 context. Asking the program spares a second context
    // made only to find out, which costs a quarter of a second before the first frame.
    postRun: function() {
      if (!viewerPage.started)
        fail('This browser offers no WebGL 2, which the viewer needs. Try a current ' +
             'browser with hardware acceleration (or WebGL) switched on.');
    },
    viewerStopped: function() {
      viewerPage.stopped = true;
      if (document.pointerLockElement)
        document.exitPointerLock();
      say('The viewer has stopped (Escape). Reload the page to start it again.', 'stopped');
    },
    onAbort: (what) => fail('The viewer failed: ' + what),
  };

  const program = document.createElement('script');
  program.src = 'quorvalight.js';
  program.onerror = () => fail('The viewer could not be loaded from the server.');
  document.body.append(program);
})();
