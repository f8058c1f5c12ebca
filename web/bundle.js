// Bundles the page's script (page/main.js and its modules, CodeMirror with them) into one
// file for the page: node bundle.js OUT_FILE.
const esbuild = require('esbuild');

esbuild.build({
  entryPoints: [require('path').join(__dirname, 'page', 'main.js')],
  outfile: process.argv[2],
  bundle: true,
  minify: true,
  format: 'iife',
  target: ['es2020'],
  legalComments: 'none',
  logLevel: 'warning',
}).catch(() => process.exit(1));
