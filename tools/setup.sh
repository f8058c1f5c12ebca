#!/usr/bin/env bash
# Installs the Debian packages a build needs, and nothing that is already there.
# With no argument: the desktop build, the viewer and its tests. Each argument names one
# more group below (the other targets). Called by the other scripts; safe to run alone.
set -euo pipefail

packages=(
  g++ make cmake pkg-config clang-format
  libglfw3-dev libgl-dev libgl1-mesa-dri libx11-dev python3-glad libstb-dev
  libgtest-dev libbenchmark-dev
  xvfb xauth x11-utils xdotool imagemagick apitrace glslang-tools
)

for group in "$@"; do
  case "$group" in
    # The browser build and its test: the compiler, a headless browser, the test's
    # DevTools client and image reader, and npm for the page's script (Debian's own
    # package, unless the installed nodejs carries its npm with it).
    web)
      packages+=(emscripten nodejs chromium python3 python3-websocket python3-pil)
      command -v npm >/dev/null || packages+=(npm)
      ;;
    # The fuzz targets: clang with libFuzzer and the sanitizer runtimes.
    fuzz) packages+=(clang-14 libclang-rt-14-dev libfuzzer-14-dev) ;;
    # The Debian package and its checks.
    package) packages+=(dpkg-dev fakeroot file lintian desktop-file-utils man-db) ;;
    # The Windows build: the cross compiler, wine to run what it makes, and apt-get source.
    windows) packages+=(g++-mingw-w64-x86-64-posix wine wine64 dpkg-dev) ;;
    *)
      echo "setup.sh: unknown package group '$group'" >&2
      exit 2
      ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  # Several scripts may install at once: wait for the package lock, do not fail on it.
  apt=(apt-get -o DPkg::Lock::Timeout=600)
  # A fresh machine may have no package lists yet.
  if ! ls /var/lib/apt/lists/*_Packages* >/dev/null 2>&1; then
    $sudo "${apt[@]}" update -qq
  fi
  echo "Installing: ${missing[*]}"
  if ! $sudo env DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"; then
    # Lists can be stale on a machine that has not updated for a while.
    $sudo "${apt[@]}" update -qq
    $sudo env DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
  fi
fi
