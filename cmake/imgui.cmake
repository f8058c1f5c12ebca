# Dear ImGui for the desktop's F1 panel (app/panel_imgui.cpp), as the target `imgui` with its
# GLFW and OpenGL 3 back-ends. From Debian's libimgui-dev, whose library holds the back-ends
# on Debian 12; where it lacks them, and for the cross build, compiled from Debian's imgui
# source package unpacked at QUORVALIGHT_IMGUI_SOURCE (tools/imgui-source.sh fetches it).
set(QUORVALIGHT_IMGUI_SOURCE "" CACHE PATH "Debian's imgui source, unpacked; empty for libimgui-dev")

if(QUORVALIGHT_IMGUI_SOURCE)
  set(src ${QUORVALIGHT_IMGUI_SOURCE})
  add_library(imgui STATIC ${src}/imgui.cpp ${src}/imgui_draw.cpp ${src}/imgui_tables.cpp
    ${src}/imgui_widgets.cpp ${src}/backends/imgui_impl_glfw.cpp
    ${src}/backends/imgui_impl_opengl3.cpp)
  target_include_directories(imgui SYSTEM PUBLIC ${src})
  # The OpenGL 3 back-end loads its GL entry points itself, with dlopen off Windows.
  target_link_libraries(imgui PUBLIC glfw ${CMAKE_DL_LIBS})
  return()
endif()

find_package(PkgConfig REQUIRED)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
include(CheckCXXSourceCompiles)
# In link order: the static library before the GLFW it calls.
set(CMAKE_REQUIRED_INCLUDES ${IMGUI_INCLUDE_DIRS})
set(CMAKE_REQUIRED_LIBRARIES ${IMGUI_LINK_LIBRARIES} glfw ${CMAKE_DL_LIBS})
check_cxx_source_compiles([[
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
int main() { return ImGui_ImplGlfw_InitForOpenGL(nullptr, false) && ImGui_ImplOpenGL3_Init(); }
]] QUORVALIGHT_IMGUI_HAS_BACKENDS)
unset(CMAKE_REQUIRED_INCLUDES)
unset(CMAKE_REQUIRED_LIBRARIES)
if(NOT QUORVALIGHT_IMGUI_HAS_BACKENDS)
  message(FATAL_ERROR "This Debian's libimgui-dev lacks the GLFW and OpenGL 3 back-ends: run "
    "tools/imgui-source.sh DIR and configure with -DQUORVALIGHT_IMGUI_SOURCE=DIR/src, or "
    "with -DQUORVALIGHT_PANEL=OFF for a viewer without the panel")
endif()
add_library(imgui INTERFACE)
target_link_libraries(imgui INTERFACE PkgConfig::IMGUI glfw ${CMAKE_DL_LIBS})
