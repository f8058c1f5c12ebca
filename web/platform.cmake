# Settings of the browser build, included by the top-level CMakeLists.txt when it is
# configured with emcmake (tools/web.sh). The subsystems link `glfw` and `glad` as on the
# desktop; here they stand for the browser's own GLFW and WebGL 2.

# The shader reader relies on the stream library's exceptions; without them a read
# failure aborts instead of being reported.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

add_library(glfw INTERFACE)
target_link_options(glfw INTERFACE -sUSE_GLFW=3)
add_library(glad INTERFACE)
target_link_options(glad INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
