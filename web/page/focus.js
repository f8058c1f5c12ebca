// Where the focus goes when the control that held it goes away: the link's question is
// answered and hidden, and the keys go back to the picture rather than to the page's body.
export function focusPictureAfter(buttons, canvas) {
  for (const button of buttons)
    button.addEventListener('click', () => {
      if (button.offsetParent === null) canvas.focus({preventScroll: true});
    });
}
