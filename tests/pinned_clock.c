// Preloaded into the viewer by the package tests: the window library's clock stands still, so
// two runs draw the same frame. Nothing else of the library, and no GL call, is replaced.
double glfwGetTime(void);

double glfwGetTime(void) { return 1.2; }
