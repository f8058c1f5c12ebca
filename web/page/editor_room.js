// On a phone the fragment editor takes what is left of the window under what stands above it
// (the picture with the viewer's and the build line, the readout, the type's own text), which
// change height with the state, so that all of them and the line being typed are in view
// together. The style sheet reads the editor's place from --editor-top; wider layouts do not
// use it. Only the parts above are watched: the editor's own height moves none of them.
export function fitEditorRoom(editor, above) {
  const root = document.documentElement.style;
  const fit = () => {
    const top = `${Math.round(editor.getBoundingClientRect().top + scrollY)}px`;
    if (root.getPropertyValue('--editor-top') !== top) root.setProperty('--editor-top', top);
  };
  // On the next frame, not inside the observer's turn: the editor's new height would reach
  // other observers (the editor's own) in a turn already past them.
  const watch = new ResizeObserver(() => requestAnimationFrame(fit));
  for (const part of above) watch.observe(part);
}
