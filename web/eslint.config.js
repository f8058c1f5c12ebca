// The page's script, its tests and tools, linted as the web ecosystem writes them: the
// recommended rules, with each file's own globals.
import js from '@eslint/js';
import globals from 'globals';

export default [
  {ignores: ['node_modules/', 'test-results/']},
  js.configs.recommended,
  {
    files: ['page/**/*.js'],
    languageOptions: {globals: {...globals.browser, Module: 'writable', readmeTables: 'readonly'}},
  },
  // Code the tests hand to the browser runs there, beside the page's own viewerPage.
  {
    files: ['*.js', 'tests/**/*.js'],
    languageOptions: {
      globals: {
        ...globals.node,
        ...globals.browser,
        viewerPage: 'readonly',
        wheelsCancelled: 'readonly',
        firstLineAt: 'readonly',
      },
    },
  },
  // Playwright's fixtures take their needs as an object pattern, empty when there are none.
  {files: ['tests/**/*.js'], rules: {'no-empty-pattern': 'off'}},
  // emscripten's library: a script it reads and evaluates in the program's own scope.
  {
    files: ['library.js'],
    languageOptions: {
      sourceType: 'script',
      globals: {
        mergeInto: 'readonly',
        LibraryManager: 'readonly',
        GLFW: 'readonly',
        Module: 'readonly',
        FS: 'readonly',
        HEAPF64: 'readonly',
        UTF8ToString: 'readonly',
        GLctx: 'readonly',
        out: 'readonly',
        shaderMarks: 'readonly',
        polygonMode: 'readonly',
        parallelCompile: 'readonly',
        pageKeys: 'readonly',
      },
    },
  },
  {rules: {'no-unused-vars': ['error', {args: 'none', caughtErrors: 'none'}]}},
];
