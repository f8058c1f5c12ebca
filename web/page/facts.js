// The program's own shader files, in its virtual file system, and its address words: the
// program says them once its runtime is up (webPageFacts, app/page_facts.h).
export const pageFacts = {
  shaderFiles: {vertex: null, fragment: null},
  addressWords: null, // {name: {words, range}}
};

export function takePageFacts() {
  const facts = JSON.parse(Module.ccall('webPageFacts', 'string', [], []));
  Object.assign(pageFacts.shaderFiles, facts.shaderPair);
  pageFacts.addressWords = Object.fromEntries(facts.parameters.map((p) => [p.name, p]));
}
