// Preloaded into the viewer by the process and package tests: the window library's clock
// stands still at the gallery's 1.2 s, so every frame, and every run, is the same picture.
// Nothing else of the library, and no GL call, is replaced.
double glfwGetTime(void);

double glfwGetTime(void) { return 1.2; }
