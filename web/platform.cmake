# Settings of the browser build, included by the top-level CMakeLists.txt when it is
# configured with emcmake (tools/web.sh). The subsystems link `glfw` and `glad` as on the
# desktop; here they stand for the browser's own GLFW and WebGL 2.

# The shader pair's read-failure line takes the stream library's own text from the exception
# a failed stream throws (streamFailureText); without exceptions that throw aborts instead.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

add_library(glfw INTERFACE)
target_link_options(glfw INTERFACE -sUSE_GLFW=3)
add_library(glad INTERFACE)
target_link_options(glad INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
