# Cross build for Windows x86-64 with Debian's mingw-w64, posix thread model (the win32
# model has no std::thread or std::mutex). Libraries, headers and packages come from the
# mingw root and the build tree only; programs (the glad generator) from the host.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUORVALIGHT_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUORVALIGHT_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUORVALIGHT_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${QUORVALIGHT_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${QUORVALIGHT_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# BOTH: packages built into the build tree (GLFW) are found through their own _DIR.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# The exe carries the C++ runtime, libgcc and winpthread inside, so it needs no DLL that
# Windows does not have.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
