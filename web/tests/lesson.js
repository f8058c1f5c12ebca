// What the editing tests share: the lesson's pair as the files have it, a pair that paints
// every object one colour, and the ways a test types into the editors and reads the
// canvas.
import fs from 'fs';
import path from 'path';
import zlib from 'zlib';
import {repoDir} from '../browser.js';

const assets = path.join(repoDir, 'assets');
export const lesson = {
  vertex: fs.readFileSync(path.join(assets, 'Quorvalight_Multiple_Lights_Shader.vs'), 'utf8'),
  fragment: fs.readFileSync(path.join(assets, 'Quorvalight_Multiple_Lights_Shader.fs'), 'utf8'),
};
// Paints every fragment of every object one colour; the background stays the clear colour.
export const magentaFragment =
  '#version 330 core\nout vec4 FragColor;\n' +
  'void main() { FragColor = vec4(1.0, 0.0, 1.0, 1.0); }\n';
export const rebuiltLine = 'Shader pair rebuilt';

const labels = {vertex: 'Vertex shader', fragment: 'Fragment shader'};

export function editor(page, stage) {
  return page.getByLabel(labels[stage]);
}

// The line the fragment editor's cursor is on.
export function cursorLine(page) {
  return page.evaluate(() => {
    const state = viewerPage.editors.fragment.state;
    return state.doc.lineAt(state.selection.main.head).text;
  });
}

// The editors load after the first frame.
export async function editorText(page, stage) {
  await page.waitForFunction(() => viewerPage.editors !== null);
  return page.evaluate((s) => viewerPage.editors[s].state.doc.toString(), stage);
}

// Replaces the editor's whole text as typing would, in one input.
export async function typeInto(page, stage, text) {
  await editor(page, stage).click();
  await page.keyboard.press('Control+A');
  await page.keyboard.insertText(text);
}

// The share of the canvas's pixels within 8 levels of the colour, from a screenshot.
export async function colourShare(viewer, colour) {
  const png = await viewer.canvas().screenshot();
  return viewer.page.evaluate(
    async ([base64, colour]) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + base64;
      await image.decode();
      const context = new OffscreenCanvas(image.width, image.height).getContext('2d');
      context.drawImage(image, 0, 0);
      const data = context.getImageData(0, 0, image.width, image.height).data;
      let near = 0;
      for (let i = 0; i < data.length; i += 4)
        if (colour.every((c, k) => Math.abs(data[i + k] - c) <= 8)) near++;
      return near / (data.length / 4);
    },
    [png.toString('base64'), colour],
  );
}

export function magentaShare(viewer) {
  return colourShare(viewer, [255, 0, 255]);
}

// The address fragment of a link that carries the edited texts whole (the older `#edit=`
// form, which still opens).
export function wholeEditFragment(edited) {
  return '#edit=' + zlib.deflateRawSync(Buffer.from(JSON.stringify(edited))).toString('base64url');
}
