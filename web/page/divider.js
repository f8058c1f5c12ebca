// The divider between the picture and the code: dragged by mouse or finger, or moved by
// the arrow keys (Home and End to its ends), it sets the picture's share of the page's
// width. The drawing buffer stays 800 x 600; only the picture's scale changes.
const shareFirst = 30;
const shareLast = 70;
const keyStep = 2;

function clampShare(share) {
  return Math.min(shareLast, Math.max(shareFirst, Math.round(share)));
}

export function setUpDivider(divider, desk) {
  let share = Number(divider.getAttribute('aria-valuenow'));
  function setShare(next) {
    next = clampShare(next);
    if (next === share) return;
    share = next;
    desk.style.setProperty('--picture-share', `${share}%`);
    divider.setAttribute('aria-valuenow', String(share));
    divider.setAttribute('aria-valuetext', `the picture ${share} % of the width`);
    // What lies over the picture (the wipe's handle) follows its new size.
    window.dispatchEvent(new Event('resize'));
  }
  divider.setAttribute('aria-valuetext', `the picture ${share} % of the width`);

  function shareAt(clientX) {
    const box = desk.getBoundingClientRect();
    return ((clientX - box.left) / box.width) * 100;
  }
  divider.addEventListener('pointerdown', (event) => {
    divider.setPointerCapture(event.pointerId);
    divider.classList.add('dragged');
    event.preventDefault();
  });
  divider.addEventListener('pointermove', (event) => {
    if (divider.hasPointerCapture(event.pointerId)) setShare(shareAt(event.clientX));
  });
  const end = () => divider.classList.remove('dragged');
  divider.addEventListener('pointerup', end);
  divider.addEventListener('pointercancel', end);
  divider.addEventListener('keydown', (event) => {
    const moves = {
      ArrowLeft: share - keyStep,
      ArrowRight: share + keyStep,
      Home: shareFirst,
      End: shareLast,
    };
    if (!(event.key in moves)) return;
    event.preventDefault();
    setShare(moves[event.key]);
  });
}
