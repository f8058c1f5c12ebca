#!/usr/bin/env bash
# Cross-builds the viewer for Windows x86-64 with mingw-w64 and writes the zip a Windows
# user unpacks: build/windows/quorvalight-<version>-win64.zip (its path is printed).
# GLFW is built from Debian's own source package into the build tree, as a static library;
# Dear ImGui, for the F1 panel, is compiled from Debian's imgui source package by the build.
#   --run   then starts the exe under wine (on a virtual display when there is none), saves
#           a screenshot of its window and prints where it is.
#   --test  then runs the Windows tests: the exe from the unpacked zip under wine, against
#           a native build in build/windows-test. Further arguments go to ctest.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"
mode=${1:-}
case "$mode" in
  "" | --run) ;;
  --test) shift ;;
  *)
    echo "usage: tools/windows.sh [--run | --test [ctest arguments]]" >&2
    exit 2
    ;;
esac
bash "$root/tools/setup.sh" windows

build="$root/build/windows"
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
# GLFW lies inside the Windows tree; the windows preset points glfw3_DIR at it.
glfw="$build/glfw"

# apt-get source needs deb-src entries, derived from the machine's own sources.
. "$root/tools/private-apt.sh"

build_glfw() {
  local apt="$glfw/apt" tarball
  [ -f "$glfw/install/lib/cmake/glfw3/glfw3Config.cmake" ] && return
  derive_source_lists "$apt" deb-src
  private_apt_options "$apt"
  apt-get "${apt_options[@]}" update -qq
  mkdir -p "$glfw/download"
  (cd "$glfw/download" && apt-get "${apt_options[@]}" source --download-only -qq glfw3)
  tarball=$(ls "$glfw/download"/glfw3_*.orig.tar.*)
  rm -rf "$glfw/src"
  mkdir -p "$glfw/src"
  tar -xf "$tarball" -C "$glfw/src" --strip-components=1
  cmake -S "$glfw/src" -B "$glfw/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DGLFW_BUILD_EXAMPLES=OFF \
    -DGLFW_BUILD_TESTS=OFF -DGLFW_BUILD_DOCS=OFF -DCMAKE_INSTALL_PREFIX="$glfw/install" >/dev/null
  cmake --build "$glfw/build"
  cmake --install "$glfw/build" >/dev/null
}

build_glfw
bash "$root/tools/imgui-source.sh" "$build/imgui"
# The gallery tool comes along for the tests, which hold its frames against the native
# build's; it is not in the zip.
build_preset windows -DQUORVALIGHT_IMGUI_SOURCE="$build/imgui/src"
# A zip of an earlier version would stay beside the new one.
rm -f "$build"/quorvalight-*-win64.zip
(cd "$build" && cpack -G ZIP >/dev/null)
zip=$(ls "$build"/quorvalight-*-win64.zip)
echo "Windows zip: $zip"

if [ "$mode" = --test ]; then
  # The native viewer and gallery tool the Windows build is held against, and the tests.
  build_preset windows-test
  cd "$root"
  # wineserver outlives the last program by a few seconds: the display waits for it.
  export WINEPREFIX="$build/wine-prefix"
  tests='ctest --preset windows-test "$@"; status=$?; wineserver -w; exit $status'
  on_display bash -c "$tests" _ "$@"
  exit
fi

[ "$mode" = --run ] || exit 0
prefix="$build/wine-prefix"
bash "$root/tools/wine-prefix.sh" "$prefix"
unpacked="$build/unpacked"
rm -rf "$unpacked"
mkdir -p "$unpacked"
cmake -E chdir "$unpacked" cmake -E tar xf "$zip"
cd "$unpacked"/quorvalight-*-win64
export WINEPREFIX="$prefix" WINEDEBUG=-all
if [ -n "${DISPLAY:-}" ]; then
  exec wine quorvalight.exe
fi
shot="$build/screenshot.png"
# Wine draws the window frame itself, around the 800 x 600 client area. Its server and
# desktop process are let end before the display does, which they would report.
on_display bash -c 'bash "$1" "$2" wine quorvalight.exe && wineserver -w' \
  _ "$root/tools/headless-shot.sh" "$shot"
echo "Screenshot of the Windows viewer under wine: $shot"
