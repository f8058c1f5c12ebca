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

# The decoder is Debian's header; its folder is reached through a link of its own, since
# the system include folder would bring the host's C library along.
find_path(QUORVALIGHT_STB_DIR stb/stb_image.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
  NO_DEFAULT_PATH REQUIRED)
set(stb_link_dir ${CMAKE_BINARY_DIR}/stb-include)
file(MAKE_DIRECTORY ${stb_link_dir})
file(CREATE_LINK ${QUORVALIGHT_STB_DIR}/stb ${stb_link_dir}/stb SYMBOLIC)
include_directories(SYSTEM ${stb_link_dir})
