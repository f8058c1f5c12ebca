// The program's own shader files, in its virtual file system, its address words and ranges,
// and the numbers its calls answer with: the program says them once its runtime is up
// (webPageFacts, app/page_facts.h).
import {nameTypes} from './shown_types.js';

export const pageFacts = {
  shaderFiles: {vertex: null, fragment: null},
  addressWords: null, // {name: {first, count, words, range}}
  // webRebuildShaderPair's and webTryShaderPair's: {nothing, rebuilt, failed, started}
  outcomes: null,
  verdicts: null, // webJudgePairTrial's: {nextStep, draws, dropped, again}
};

export function takePageFacts() {
  const facts = JSON.parse(Module.ccall('webPageFacts', 'string', [], []));
  Object.assign(pageFacts.shaderFiles, facts.shaderPair);
  pageFacts.addressWords = Object.fromEntries(facts.parameters.map((p) => [p.name, p]));
  pageFacts.outcomes = facts.outcomes;
  pageFacts.verdicts = facts.verdicts;
  nameTypes(facts.typeNames);
}
