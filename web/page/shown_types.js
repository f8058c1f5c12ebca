// The rendering types on screen and how the page speaks of them: one type, or while the
// wipe shows the types of both its sides, which the readout, the unlit line and the code
// mark then follow. The names are the program's (webPageFacts' typeNames); which side R
// and the pickers step is the program's too (the wipe's side).

// Types 1 to 3 draw the vertex colours and pictures as they are.
const lastUnlitType = 3;
const names = {};
const sideWords = ['left', 'right'];

export function nameTypes(typeNames) {
  Object.assign(names, typeNames);
}

// "type 7: Phong", or "type 4" for a type without a name.
export function typeChoiceText(type) {
  return `type ${type}` + (names[type] ? `: ${names[type]}` : '');
}

// The wipe of two types; that of two shader pairs shows one type, as the frame does.
const typesWiped = (wipe) => wipe.on === 1;

// [type] or, while the wipe of types shows, [left, right]: the same array at every call, as the page
// asks after every frame.
const onScreen = [];
export function typesOnScreen(renderingType, wipe) {
  onScreen.length = 0;
  if (typesWiped(wipe)) onScreen.push(wipe.left, wipe.right);
  else onScreen.push(renderingType);
  return onScreen;
}

// The type R steps and "Go to type N" goes to: the one on screen, or the side last touched.
export function steppedType(renderingType, wipe) {
  return typesWiped(wipe) ? (wipe.side ? wipe.right : wipe.left) : renderingType;
}

// A side's words in the readout: its name, or the head of what it shows ("ambient only").
function shortly(type, descriptions) {
  return names[type] || descriptions[type].split(/[:;,]/)[0];
}

// The readout's row: "7: what it shows", or for the wipe "7 | 8: Phong | Blinn-Phong; R
// steps the left side".
export function readoutText(renderingType, wipe, descriptions) {
  if (!typesWiped(wipe)) return `${renderingType}: ${descriptions[renderingType]}`;
  return (
    `${wipe.left} | ${wipe.right}: ${shortly(wipe.left, descriptions)} | ` +
    `${shortly(wipe.right, descriptions)}; R steps the ${sideWords[wipe.side]} side`
  );
}

// The line said while a type on screen is unlit, or ''.
export function unlitText(renderingType, wipe) {
  const from = `an edit to the lighting shows from type ${lastUnlitType + 1} on`;
  if (!typesWiped(wipe))
    return renderingType <= lastUnlitType
      ? `Type ${renderingType} is unlit: ${from} (R steps the type).`
      : '';
  const unlit = [wipe.left, wipe.right].map((type) => type <= lastUnlitType);
  const stepping = `(R steps the ${sideWords[wipe.side]} side)`;
  if (unlit[0] && unlit[1])
    return `Types ${wipe.left} | ${wipe.right} on both sides are unlit: ${from} ${stepping}.`;
  const side = unlit.indexOf(true);
  if (side < 0) return '';
  const type = side ? wipe.right : wipe.left;
  return `Type ${type}, ${sideWords[side]} of the line, is unlit: ${from} ${stepping}.`;
}
