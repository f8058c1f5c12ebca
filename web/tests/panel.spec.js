// The panel of the scene's values as a visitor uses it, by keyboard and by label: an edit
// changes the picture and the address, solo, a key's change shown in the panel, Reset
// values, and the address's values opening again, refused ones with their line.
import {test, expect} from './viewer.js';

function addressValue(viewer, name) {
  return viewer.page.evaluate((n) => new URLSearchParams(location.search).get(n), name);
}

// A group by its name, the start of its title ("Light 6" of "Light 6: the camera's ...").
async function openGroup(viewer, name) {
  await viewer.page
    .locator('#scene-values summary', {hasText: new RegExp(`^${name}(:|$)`)})
    .click();
}

test(
  'a value set from the keyboard changes the picture and the address; Reset values ' +
    'puts the values back and leaves the type, mesh, theme and light 0 where the keys put them',
  async ({viewer}) => {
    // Type 7 is lit: types 1 to 3 show no light.
    const place = '?type=7&mesh=cube&light0=2&theme=2';
    await viewer.open(`/${place}&clock=1.2`);
    await openGroup(viewer, 'Light 6');
    const cone = viewer.page.getByLabel('Light 6 inner half-angle', {exact: true});
    await expect(cone).toHaveValue('12.5');
    await expect(cone).toHaveAttribute('aria-valuetext', '12.5° (cos 0.9763)');
    const before = await viewer.canvas().screenshot();

    await cone.focus();
    await viewer.press(['ArrowRight', 'ArrowRight', 'ArrowRight']);
    await expect(cone).toHaveAttribute('aria-valuetext', '14.0° (cos 0.9703)');
    await expect.poll(() => addressValue(viewer, 'light6.cutOff')).toBe('14');
    const colour = viewer.page.getByLabel('Light 6 diffuse colour green', {exact: true});
    await colour.focus();
    await viewer.press(['Home']);
    await expect.poll(() => addressValue(viewer, 'light6.diffuse')).toBe('1,0,1');
    await viewer.framesLater();
    const after = await viewer.canvas().screenshot();
    expect(await viewer.changedShare(before, after, 8)).toBeGreaterThan(0.01);

    // Solo leaves one light shining; the address says which.
    const solo = viewer.page.getByLabel('Light 6 solo', {exact: true});
    await solo.check();
    await expect.poll(() => addressValue(viewer, 'light6.solo')).toBe('on');

    await viewer.page.getByRole('button', {name: 'Reset values'}).click();
    await expect(solo).not.toBeChecked();
    await expect(cone).toHaveValue('12.5');
    await expect(viewer.readoutRow('rendering type')).toHaveText(/^7: /);
    await expect(viewer.readoutRow('mesh')).toHaveText('cube');
    await expect(viewer.readoutRow('light 0')).toHaveText(/^type 2:/);
    await expect(viewer.readoutRow('colour theme')).toHaveText('2 of 0 to 4');
    await expect.poll(() => viewer.page.evaluate(() => location.search)).toBe(`${place}&clock=1.2`);
  },
);

test(
  "the panel speaks the lesson's words: titles by role and kind, the uniform beside each " +
    "label, numbers on the sliders' steps, a swatch a colour",
  async ({viewer}) => {
    await viewer.openPinned();
    const page = viewer.page;
    const summaries = page.locator('#scene-values summary');
    await expect(summaries.filter({hasText: /^Light \d/})).toHaveText([
      'Light 0: the circling soft spot',
      'Light 1: the fixed directional light',
      'Light 2: a theme-coloured attenuated point',
      'Light 3: a theme-coloured attenuated point',
      'Light 4: a theme-coloured attenuated point',
      'Light 5: a theme-coloured attenuated point',
      "Light 6: the camera's soft spot",
    ]);
    await openGroup(viewer, 'Light 6');
    const row = (label) =>
      page.locator('#scene-values details[open] .value').filter({
        has: page.locator('label', {hasText: new RegExp(`^${label}$`)}),
      });
    for (const [label, uniform] of [
      ['constant attenuation', 'light[6].atn_cnst'],
      ['linear attenuation', 'light[6].atn_lin'],
      ['quadratic attenuation', 'light[6].atn_quad'],
      ['inner half-angle', 'light[6].cutOff'],
      ['direction', 'light[6].direction'],
    ])
      await expect(row(label).locator('code')).toHaveText(uniform);
    await expect(row('on').locator('code')).toHaveCount(0);
    // Each number with its step's decimals; the camera's aim to two, never -0.00.
    await expect(row('linear attenuation').locator('output')).toHaveText('0.090');
    await expect(row('constant attenuation').locator('output')).toHaveText('1.00');
    await expect(row('direction').locator('output')).toHaveText('0.00, 0.00, -1.00');
    await expect(row('diffuse colour').locator('output')).toHaveText('1.00, 1.00, 1.00');
    const swatch = row('diffuse colour').locator('.swatch');
    await expect(swatch).toHaveCSS('background-color', 'rgb(255, 255, 255)');
    await page.getByLabel('Light 6 diffuse colour blue', {exact: true}).focus();
    await viewer.press(['Home']);
    await expect(swatch).toHaveCSS('background-color', 'rgb(255, 255, 0)');
    await expect(row('diffuse colour').locator('output')).toHaveText('1.00, 1.00, 0.00');

    // A key changes a light's kind, and its title follows, its group open or not.
    await viewer.canvas().focus();
    await viewer.press(['c']);
    await expect(summaries.first()).toHaveText('Light 0: the circling light, of type off');
    await page.getByLabel('Light 6 on', {exact: true}).uncheck();
    await expect(summaries.filter({hasText: /^Light 6/})).toHaveText(
      "Light 6: the camera's soft spot, switched off",
    );
  },
);

test("a key press shows in the panel, and the panel's choice in the readout", async ({viewer}) => {
  await viewer.openPinned();
  await openGroup(viewer, 'Scene');
  const theme = viewer.page.getByLabel('Scene colour theme', {exact: true});
  await expect(theme).toHaveValue('0');
  await viewer.canvas().focus();
  await viewer.press(['e', 'e']);
  await expect(theme).toHaveValue('2');
  await expect(viewer.readoutRow('colour theme')).toHaveText('2 of 0 to 4');

  const mesh = viewer.page.getByLabel('Scene mesh', {exact: true});
  await mesh.selectOption('cube');
  await expect(viewer.readoutRow('mesh')).toHaveText('cube');
  await expect.poll(() => addressValue(viewer, 'mesh')).toBe('cube');

  // Light 0's type is key C's: the two agree whichever moved last.
  await openGroup(viewer, 'Light 0');
  const type = viewer.page.getByLabel('Light 0 light type', {exact: true});
  await expect(type).toHaveValue('soft spot');
  await viewer.canvas().focus();
  await viewer.press(['c']);
  await expect(type).toHaveValue('off');
  await type.selectOption('point');
  await expect(viewer.readoutRow('light 0')).toHaveText(/^type 2:/);
});

test("the mesh picker's sphere is drawn and kept in the address; S from it goes to the cube", async ({
  viewer,
}) => {
  await viewer.openPinned();
  await openGroup(viewer, 'Scene');
  const mesh = viewer.page.getByLabel('Scene mesh', {exact: true});
  await mesh.selectOption('sphere');
  await expect(viewer.readoutRow('mesh')).toHaveText('sphere');
  await expect.poll(() => addressValue(viewer, 'mesh')).toBe('sphere');
  await viewer.expectFrame('sphere_type01');

  await viewer.canvas().focus();
  await viewer.press(['s']);
  await expect(mesh).toHaveValue('cube');
  await expect(viewer.readoutRow('mesh')).toHaveText('cube');
  await expect.poll(() => addressValue(viewer, 'mesh')).toBe('cube');
});

test("the address's values open in the panel; one out of range is ignored with a line", async ({
  viewer,
}) => {
  await viewer.open(
    '/?clock=1.2&theme=1&light3.diffuse=0,1,0.5&light6.cutOff=20' +
      '&light3.atn_lin=7&table4.shinyNess=0.5&light2.on=off',
  );
  const lines = await viewer.panelLines();
  expect(lines.slice(1)).toEqual([
    'Address: light3.atn_lin=7 ignored, light3.atn_lin is 0 to 1 per unit',
    'Address: table4.shinyNess=0.5 ignored, table4.shinyNess is 1 to 256',
  ]);
  await openGroup(viewer, 'Light 3');
  // The hand colour holds over the theme named before it.
  await expect(viewer.page.getByLabel('Light 3 diffuse colour red', {exact: true})).toHaveValue(
    '0',
  );
  await expect(viewer.page.getByLabel('Light 3 diffuse colour blue', {exact: true})).toHaveValue(
    '0.5',
  );
  await expect(viewer.page.getByLabel('Light 3 linear attenuation', {exact: true})).toHaveValue(
    '0.09',
  );
  await openGroup(viewer, 'Light 2');
  await expect(viewer.page.getByLabel('Light 2 on', {exact: true})).not.toBeChecked();
  // What the page writes back is what it opened, less what it refused.
  await expect
    .poll(() => viewer.page.evaluate(() => location.search))
    .toBe('?theme=1&light2.on=off&light3.diffuse=0%2C1%2C0.5&light6.cutOff=20&clock=1.2');
});

test(
  'the fragment editor marks the block of the type on screen; R and the picker move it, ' +
    'and the cursor and the focus stay where they were',
  async ({viewer}) => {
    await viewer.openPinned();
    const page = viewer.page;
    const note = page.getByText(/^Type \d+ is worked out in lines/);
    await expect(note).toHaveText(/^Type 1 is worked out in lines \d+ to \d+ of the fragment /);
    // The marked lines open with the type's own mark, and the editor keeps its cursor.
    const markedFirstLine = () =>
      page.evaluate(() => {
        const view = viewerPage.editors.fragment;
        const first = Number(
          document.querySelector('#scene-values p.note').textContent.match(/lines (\d+)/)[1],
        );
        return {text: view.state.doc.line(first).text.trim(), head: view.state.selection.main.head};
      });
    expect(await markedFirstLine()).toEqual({
      text: '// Type 1: the vertex colours, unlit.',
      head: 0,
    });

    await viewer.canvas().focus();
    await viewer.press(['r', 'r', 'r', 'r', 'r', 'r']);
    await expect(note).toHaveText(/^Type 7 is worked out/);
    const seven = await markedFirstLine();
    expect(seven.text, 'the block opens with its own mark').toMatch(/^\/\/ Type 7\b/);
    expect(seven.head).toBe(0);
    await expect(viewer.canvas()).toBeFocused();
    // The block is drawn in the editor once it is scrolled into view.
    await page.evaluate(() => {
      const view = viewerPage.editors.fragment;
      const first = Number(
        document.querySelector('#scene-values p.note').textContent.match(/lines (\d+)/)[1],
      );
      view.scrollDOM.scrollTop = view.lineBlockAt(view.state.doc.line(first).from).top;
    });
    await expect(page.locator('.cm-typeBlock').first()).toContainText('Type 7');

    await openGroup(viewer, 'Scene');
    const type = page.getByLabel('Scene rendering type', {exact: true});
    await type.focus();
    await viewer.press(['ArrowRight']);
    await expect(note).toHaveText(/^Type 8 is worked out/);
    await expect(type).toBeFocused();
  },
);

test("beside a light's terms its curves over fixed ranges, read out in their labels and captions, follow the values", async ({
  viewer,
}) => {
  await viewer.openPinned();
  await openGroup(viewer, 'Light 4');
  const attenuation = viewer.page.getByRole('img', {name: /^Light 4 attenuation/});
  // 1 / (1 + 0.09 d + 0.032 d d), and object 0 at the origin 12.8 units from the light.
  await expect(attenuation).toHaveAccessibleName(
    new RegExp(
      '^Light 4 attenuation over 0 to 50 units: 1 at 0, 0.444 at 5, 0.196 at 10, 0.043 at 25, ' +
        '0.012 at 50; the ten objects at 12.806, ',
    ),
  );
  const figure = viewer.page.locator('figure', {has: attenuation});
  await expect(figure.locator('figcaption')).toHaveText(
    /^Attenuation over 0 to 50 units: 1 at 0, /,
  );
  // Its axes: distance along in units, the share of light up.
  await expect(attenuation.locator('text')).toHaveText([
    '0',
    '10',
    '20',
    '30',
    '40',
    '50',
    'units',
    '1',
    '0',
  ]);
  const quad = viewer.page.getByLabel('Light 4 quadratic attenuation', {exact: true});
  await quad.focus();
  await viewer.press(['Home']);
  await expect(attenuation).toHaveAccessibleName(/: 1 at 0, 0.69 at 5, 0.526 at 10, /);

  // The cone's words are its sliders' angles, over 0 to 45 degrees whatever they are.
  await openGroup(viewer, 'Light 6');
  const cone = viewer.page.getByRole('img', {name: /^Light 6 light across the cone/});
  const coneWords = (words) =>
    `Light 6 light across the cone, 0 to 45 degrees off its axis: ${words} degrees`;
  await expect(cone).toHaveAccessibleName(coneWords('full to 12.5, dark from 17.5'));
  await expect(cone.locator('text')).toHaveText(['0', '15', '30', '45', 'degrees', '1', '0']);
  const points = () => cone.locator('polyline').getAttribute('points');
  const wide = await points();
  const outer = viewer.page.getByLabel('Light 6 outer half-angle', {exact: true});
  await outer.focus();
  await viewer.press(['ArrowLeft', 'ArrowLeft', 'ArrowLeft', 'ArrowLeft']);
  await expect(outer).toHaveAttribute('aria-valuetext', '15.5° (cos 0.9636)');
  await expect(cone).toHaveAccessibleName(coneWords('full to 12.5, dark from 15.5'));
  // Narrower on the same range: the curve falls to 0 sooner.
  expect(await points()).not.toBe(wide);
  const dark = (list) => list.split(' ').findIndex((p) => p.endsWith(',66.0'));
  expect(dark(await points())).toBe(31);
  expect(dark(wide)).toBe(35);
});

test("fields a light's kind does not use are disabled with the reason, and a turned-out cone says so", async ({
  viewer,
}) => {
  await viewer.openPinned();
  await openGroup(viewer, 'Light 0');
  const type = viewer.page.getByLabel('Light 0 light type', {exact: true});
  const cutOff = viewer.page.getByLabel('Light 0 inner half-angle', {exact: true});
  const atnLin = viewer.page.getByLabel('Light 0 linear attenuation', {exact: true});
  await expect(cutOff).toBeEnabled();
  await type.selectOption('point');
  await expect(cutOff).toBeDisabled();
  await expect(atnLin).toBeDisabled();
  await expect(viewer.page.getByText('Only the spots have a cone')).toHaveCount(2);
  await expect(
    viewer.page.getByText('Only an attenuated point and a soft spot fade with distance'),
  ).toHaveCount(3);

  // Back to a soft spot, and its inner angle past the outer: the cone the shader draws is
  // dark on its axis, and the line under the curve says why.
  await type.selectOption('soft spot');
  await expect(cutOff).toBeEnabled();
  const warning = viewer.page.getByText(/^The inner angle is wider than the outer/);
  await expect(warning).toBeHidden();
  await cutOff.focus();
  await viewer.press(['End']);
  await expect(warning).toBeVisible();
  const cone = viewer.page.getByRole('img', {name: /^Light 0 light across the cone/});
  await expect(cone).toHaveAccessibleName(/off its axis: dark to 17.5, full from 90.0 degrees$/);
});
