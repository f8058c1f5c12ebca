// The wheel as the desktop's window library reports it: one notch of an ordinary wheel is
// one step, positive when the wheel turns away from the user, whatever unit the browser
// gives its delta in.
const wheelPixelsPerNotch = 100; // what Chromium reports for a notch
const wheelLinesPerNotch = 3; // what a browser counting lines reports
const wheelDeltaModes = [wheelPixelsPerNotch, wheelLinesPerNotch, 1]; // pixel, line, page

export function wheelSteps(event) {
  let delta = event.deltaY;
  // Some browsers turn Shift + wheel into a sideways delta.
  if (delta === 0 && event.shiftKey) delta = event.deltaX;
  if (delta === 0) return 0;
  const perNotch = wheelDeltaModes[event.deltaMode] || wheelPixelsPerNotch;
  return -delta / perNotch;
}
