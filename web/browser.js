// What the browser tests and the browser figures share: Debian's Chromium with software
// WebGL 2 and a profile that talks to nothing but the page, and a static server for the
// built page on a free port of 127.0.0.1.
import {execFileSync} from 'child_process';
import fs from 'fs';
import http from 'http';
import path from 'path';
import {fileURLToPath} from 'url';

const here = path.dirname(fileURLToPath(import.meta.url));

const repoDir = path.resolve(here, '..');
// tools/web.sh names the folders; these are its defaults.
const pageDir = process.env.QUORVALIGHT_WEB_PAGE_DIR || path.join(repoDir, 'build', 'web', 'page');
const variantsDir =
  process.env.QUORVALIGHT_WEB_VARIANTS_DIR || path.join(repoDir, 'build', 'web', 'variants');
// The clock of tests/references/, pinned with the page's ?clock=.
const referenceClock = 1.2;

// The browser is the system's, never one downloaded for Playwright.
function chromiumPath() {
  if (process.env.QUORVALIGHT_WEB_CHROMIUM) return process.env.QUORVALIGHT_WEB_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(dir, 'chromium');
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch (e) {
      // not in this folder
    }
  }
  throw new Error(
    'No chromium on PATH: run "bash tools/setup.sh web", or point ' +
      'QUORVALIGHT_WEB_CHROMIUM at a Chromium',
  );
}

// Debian's Firefox ESR, driven over WebDriver BiDi: Playwright's own Firefox build is never
// downloaded. It draws WebGL with Mesa's llvmpipe on the display it is given (tools/web.sh
// runs the tests under Xvfb).
function firefoxPath() {
  return process.env.QUORVALIGHT_WEB_FIREFOX || '/usr/bin/firefox-esr';
}

// Playwright's WebDriver BiDi client asks for commands an older Firefox ESR lacks
// (network.addDataCollector: refused by 140, answered by 153), so an older one is left out.
const firefoxOldest = 153;

function firefoxAvailable() {
  try {
    fs.accessSync(firefoxPath(), fs.constants.X_OK);
    const version = execFileSync(firefoxPath(), ['--version'], {encoding: 'utf8'});
    const major = Number((/(\d+)\./.exec(version) || [])[1]);
    return major >= firefoxOldest;
  } catch (e) {
    return false;
  }
}

// SwiftShader is Chromium's own software GL, the same on every machine; the rest keeps the
// browser off the network. Playwright adds --no-sandbox, headless mode and a fresh profile.
const chromiumFlags = [
  '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
  '--disable-quic',
  '--hide-scrollbars',
  '--mute-audio',
  // Containers often have a small /dev/shm.
  '--disable-dev-shm-usage',
];

function launchOptions(extraFlags = []) {
  return {executablePath: chromiumPath(), args: chromiumFlags.concat(extraFlags)};
}

const contentTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.data': 'application/octet-stream',
};

// Serves each folder of `routes` ({'/': dir, '/variants/': dir, ...}) under its URL prefix
// on a free port; resolves to {origin, close()}. Files carry their modification time, so
// that a reload may take them from the browser's cache as from any plain server.
function serve(routes) {
  const prefixes = Object.keys(routes).sort((a, b) => b.length - a.length);
  // Links as long as a browser opens (tests/links.spec.js): node's default cuts at 16 KB.
  const server = http.createServer({maxHeaderSize: 4 * 1024 * 1024}, (request, response) => {
    const urlPath = decodeURIComponent(new URL(request.url, 'http://host').pathname);
    const prefix = prefixes.find((p) => urlPath.startsWith(p));
    const root = prefix === undefined ? null : path.resolve(routes[prefix]);
    let file = root && path.join(root, urlPath.slice(prefix.length));
    if (file && urlPath.endsWith('/')) file = path.join(file, 'index.html');
    let stat = null;
    try {
      if (file && (file + path.sep).startsWith(root + path.sep)) stat = fs.statSync(file);
    } catch (e) {
      // missing: 404 below
    }
    if (!stat || !stat.isFile()) {
      response.writeHead(404, {'Content-Type': 'text/plain'});
      response.end('not found\n');
      return;
    }
    const modified = new Date(Math.floor(stat.mtimeMs / 1000) * 1000);
    const since = Date.parse(request.headers['if-modified-since'] || '');
    if (!Number.isNaN(since) && modified.getTime() <= since) {
      response.writeHead(304);
      response.end();
      return;
    }
    response.writeHead(200, {
      'Content-Type': contentTypes[path.extname(file)] || 'application/octet-stream',
      'Content-Length': stat.size,
      'Last-Modified': modified.toUTCString(),
    });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () =>
      resolve({
        origin: `http://127.0.0.1:${server.address().port}`,
        close: () =>
          new Promise((done) => {
            server.closeAllConnections();
            server.close(done);
          }),
      }),
    );
  });
}

// Returns after `page` has shown `count` more animation frames.
async function framesLater(page, count = 3) {
  await page.evaluate(
    (n) =>
      new Promise((resolve) => {
        const frame = () => (--n ? requestAnimationFrame(frame) : resolve());
        requestAnimationFrame(frame);
      }),
    count,
  );
}

export {
  repoDir,
  pageDir,
  variantsDir,
  referenceClock,
  launchOptions,
  firefoxPath,
  firefoxAvailable,
  serve,
  framesLater,
};
