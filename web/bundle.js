// Bundles the page's script into OUT_DIR: page.js (page/main.js and its modules) and
// editors.js (page/editors.js with CodeMirror), which the page imports after the program's
// first frame so that the editors never hold it up. node bundle.js OUT_DIR
import path from 'path';
import {fileURLToPath} from 'url';
import esbuild from 'esbuild';

const here = path.dirname(fileURLToPath(import.meta.url));

const outDir = process.argv[2];
const common = {
  bundle: true,
  minify: true,
  target: ['es2020'],
  legalComments: 'none',
  logLevel: 'warning',
};

Promise.all([
  // A classic script, so that a page opened as a file still runs it and says what is wrong.
  esbuild.build({
    ...common,
    entryPoints: [path.join(here, 'page', 'main.js')],
    outfile: path.join(outDir, 'page.js'),
    format: 'iife',
    external: ['./editors.js'],
  }),
  esbuild.build({
    ...common,
    entryPoints: [path.join(here, 'page', 'editors.js')],
    outfile: path.join(outDir, 'editors.js'),
    format: 'esm',
  }),
]).catch(() => process.exit(1));
