// What the page knows of the running viewer, one record that every room reads and the tests
// read too (window.viewerPage).
export const viewerPage = {
  started: false,
  frames: 0,
  firstFrameAt: null,
  addressReadMs: null,
  stopped: false,
  contextLost: false,
  state: null,
  paused: false,
  editors: null,
  lesson: null,
};
window.viewerPage = viewerPage;

export const viewer = {
  running: () => viewerPage.frames > 0 && !viewerPage.stopped,
  module: () => window.Module,
};
