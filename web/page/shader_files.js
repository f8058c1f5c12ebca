// The texts the program's files hold, read and written in its virtual file system; the
// program's own watch of the files, or the page's rebuild, builds them.
import {pageFacts} from './facts.js';
import {viewerPage} from './viewer_page.js';

const shaderFiles = pageFacts.shaderFiles;

// The texts the program's files hold now.
export function filesText() {
  const texts = {};
  for (const stage in shaderFiles)
    texts[stage] = Module.FS.readFile(shaderFiles[stage], {encoding: 'utf8'});
  return texts;
}

export function writeFiles(texts) {
  const now = filesText();
  for (const stage in shaderFiles)
    if (texts[stage] !== now[stage]) Module.FS.writeFile(shaderFiles[stage], texts[stage]);
}

export function sameTexts(a, b) {
  return a.vertex === b.vertex && a.fragment === b.fragment;
}

export function editedOf(texts) {
  const edited = {};
  for (const stage in shaderFiles)
    if (texts[stage] !== viewerPage.lesson[stage]) edited[stage] = texts[stage];
  return edited;
}
