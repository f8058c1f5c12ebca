// The failures a visitor may meet: an image missing and a broken shader (the test pages
// that tools/web.sh --test builds), a browser without WEBGL_polygon_mode, and the page
// opened as a file (without WebGL 2: no-webgl2.spec.js).
import fs from 'fs';
import path from 'path';
import {test, expect, VERSION_PREFIX, pageDir} from './viewer.js';
import {repoDir} from '../browser.js';

const SEPARATOR = ' -- --------------------------------------------------- -- ';

// The desktop's two reports for a fragment stage that fails: the heading, the browser's
// log naming the file's own line of the fault, the separator, then the link's.
function expectShaderReport(lines) {
  const shader = path.join(repoDir, 'assets', 'Quorvalight_Multiple_Lights_Shader.fs');
  const badLine = fs.readFileSync(shader, 'utf8').split('\n').length; // the one appended
  expect(lines[0]).toBe('ERROR::SHADER_COMPILATION_ERROR of type: FRAGMENT');
  const end = lines.indexOf(SEPARATOR);
  expect(end, 'the separator after the compile log').toBeGreaterThan(1);
  expect(lines.slice(1, end).join('\n')).toContain(`:${badLine}:`);
  const rest = lines.slice(end + 1);
  expect(rest[0]).toBe('ERROR::PROGRAM_LINKING_ERROR of type: PROGRAM');
  expect(rest.indexOf(SEPARATOR), 'one separator, at the end').toBe(rest.length - 1);
}

const variants = [
  {
    name: 'missing-image',
    expectReport: (lines) =>
      expect(lines).toEqual(['Texture failed to load at path: resources/image_icon1_specular.png']),
  },
  {name: 'broken-shader', expectReport: expectShaderReport},
];

for (const {name, expectReport} of variants) {
  test(`${name}: the version line, the desktop's report, the viewer runs on`, async ({viewer}) => {
    await viewer.openPinned(`/variants/${name}/`);
    const frames = await viewer.frameCount();
    await viewer.framesLater(5);
    expect(await viewer.frameCount()).toBeGreaterThan(frames);
    await expect(viewer.status()).toHaveText('Running.');
    const lines = await viewer.panelLines();
    expect(lines[0].startsWith(VERSION_PREFIX), lines[0]).toBe(true);
    expectReport(lines.slice(1));
  });
}

test('without WEBGL_polygon_mode: said once, wireframe drawn filled', async ({page, viewer}) => {
  await page.addInitScript(() => {
    const getExtension = WebGL2RenderingContext.prototype.getExtension;
    WebGL2RenderingContext.prototype.getExtension = function (name) {
      return name === 'WEBGL_polygon_mode' ? null : getExtension.call(this, name);
    };
  });
  await viewer.openPinned();
  await viewer.press(['s', ...Array(6).fill('r')]);
  await expect(viewer.readoutRow('rendering type')).toHaveText(/^7: /);
  // Held down: the second key-down is the key's repeat.
  for (let i = 0; i < 2; i++) {
    await page.keyboard.down('p');
    await viewer.framesLater();
  }
  await viewer.expectFrame('cube_type07');
  for (let i = 0; i < 2; i++) {
    await page.keyboard.up('p');
    await page.keyboard.down('p');
    await viewer.framesLater();
  }
  expect((await viewer.panelLines()).slice(1)).toEqual([
    'Wireframe needs WEBGL_polygon_mode, which this browser lacks: drawn filled',
  ]);
});

test('opened as a file, the page says it cannot run', async ({viewer}) => {
  await viewer.open('file://' + path.join(pageDir, 'index.html'), {frames: false});
  await expect(viewer.status()).toHaveClass('failure');
  await expect(viewer.status()).toContainText('cannot run from a file');
});
