#!/usr/bin/env bash
# Installs the Debian packages a build needs, and nothing that is already there.
# With no argument: the desktop build, the viewer and its tests. Each argument names one
# more group below (the other targets). Called by the other scripts; safe to run alone.
set -euo pipefail

packages=(
  g++ make cmake pkg-config
  libglfw3-dev libgl-dev libgl1-mesa-dri libx11-dev python3-glad libstb-dev
  libgtest-dev libbenchmark-dev
  xvfb xauth x11-utils xdotool imagemagick apitrace glslang-tools
)
# Installed where the machine's Debian has them; elsewhere left out with a word, and the
# check that needs them is skipped. The sources are formatted as clang-format 14 does it.
optional=(clang-format-14)

for group in "$@"; do
  case "$group" in
    # The browser build and its test: the compiler, a headless browser, the test's
    # DevTools client and image reader.
    web) packages+=(emscripten nodejs chromium python3 python3-websocket python3-pil) ;;
    # The fuzz targets: Debian's clang (14 on Debian 12, 19 on 13; 14 is gone from 13) with
    # libFuzzer and the sanitizer runtimes.
    fuzz) packages+=(clang libclang-rt-dev) ;;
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

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
wanted=()
for p in "${optional[@]}"; do
  installed "$p" || wanted+=("$p")
done

if [ ${#missing[@]} -gt 0 ] || [ ${#wanted[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  # Several scripts may install at once: wait for the package lock, do not fail on it.
  apt=(apt-get -o DPkg::Lock::Timeout=600)
  # A fresh machine may have no package lists yet.
  if ! ls /var/lib/apt/lists/*_Packages* >/dev/null 2>&1; then
    $sudo "${apt[@]}" update -qq
  fi
  for p in "${wanted[@]}"; do
    if [ -n "$(apt-cache policy "$p" 2>/dev/null | sed -n 's/^ *Candidate: *//p' | grep -v '(none)')" ]; then
      missing+=("$p")
    else
      echo "setup.sh: this Debian has no package $p; the check that needs it will be skipped"
    fi
  done
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if ! $sudo env DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"; then
    # Lists can be stale on a machine that has not updated for a while.
    $sudo "${apt[@]}" update -qq
    $sudo env DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
  fi
fi
