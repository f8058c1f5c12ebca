// A browser with WebGL 2 turned off: the page says so instead of showing a blank canvas.
// A file of its own, since the browser starts with another flag.
import {test, expect} from './viewer.js';
import {launchOptions} from '../browser.js';

test.use({launchOptions: launchOptions(['--disable-webgl2'])});

test('without WebGL 2 the page says so', async ({viewer}) => {
  await viewer.open('/', {frames: false});
  await expect(viewer.status()).toHaveClass('failure', {timeout: 20000});
  await expect(viewer.status()).toContainText('no WebGL 2');
});
