// The words of one line of a build's report, as the build line beside the picture and the
// editor under the blamed line both say them.

// GLSL compilers report a missing ';' or ')' at the next token, often a line down.
function hintFor(message) {
  return /syntax error/i.test(message) ? ' (the fault may be at the end of the line before)' : '';
}

// {line, message}: "line 42: '}' : syntax error (the fault may be at the end of the line
// before)".
export function faultWords(fault) {
  return `line ${fault.line}: ${fault.message}${hintFor(fault.message)}`;
}
