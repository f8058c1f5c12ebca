// Prints the changed lines of an edited fragment shader against the lesson's, in the page's
// own hunk form (lineHunks of web/page/address.js), for an exercise's "solution":
//   node tools/exercise-hunks.mjs assets/Quorvalight_Multiple_Lights_Shader.fs edited.fs
import {readFileSync} from 'node:fs';

globalThis.location = {search: '', hash: ''};
const {lineHunks} = await import('../web/page/address.js');
const [lesson, edited] = process.argv.slice(2).map((p) => readFileSync(p, 'utf8').split('\n'));
const hunks = lineHunks(lesson, edited);
console.log('[' + hunks.map((h) => '\n    ' + JSON.stringify(h)).join(',') + '\n  ]');
