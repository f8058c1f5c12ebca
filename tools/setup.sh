#!/usr/bin/env bash
# Installs the Debian packages a build needs, and nothing that is already there.
# With no argument: the desktop build, the viewer and its tests. Each argument names one
# more group below (the other targets). Called by the other scripts; safe to run alone.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"

packages=(
  g++ make cmake pkg-config
  libglfw3-dev libgl-dev libgl1-mesa-dri libx11-dev python3-glad libstb-dev
  libimgui-dev
  libgtest-dev libbenchmark-dev
  xvfb xauth x11-utils xdotool imagemagick apitrace glslang-tools
  # The tests' oversized images are made by a script; F12 asks xdg-user-dir for the
  # pictures folder when the lesson's cannot be written.
  python3 xdg-user-dirs
)
# Installed where the machine's Debian has them, the first of a|b that it has; elsewhere
# left out with a word, and the check that needs them is skipped. The format and tidy
# checks run version 14 (Debian 12's) or 19 (Debian 13's, which has no 14).
optional=("clang-format-14|clang-format-19" "clang-tidy-14|clang-tidy-19")

web=false
for group in "$@"; do
  case "$group" in
    # The browser build and its tests: the compiler, python for the page's legend tables,
    # the browsers, and node for the test runner (web/package.json, installed below by npm).
    web)
      packages+=(emscripten python3 chromium firefox-esr nodejs)
      web=true
      ;;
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

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
# Several scripts may install at once: wait for the package lock, do not fail on it.
apt=(apt-get -o DPkg::Lock::Timeout=600)

update_lists_once() {
  # A fresh machine may have no package lists yet.
  if ! ls /var/lib/apt/lists/*_Packages* >/dev/null 2>&1; then
    $sudo "${apt[@]}" update -qq
  fi
}

apt_install() {
  update_lists_once
  echo "Installing: $*"
  if ! $sudo env DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -qq --no-install-recommends "$@"; then
    # Lists can be stale on a machine that has not updated for a while.
    $sudo "${apt[@]}" update -qq
    $sudo env DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -qq --no-install-recommends "$@"
  fi
}

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
has_candidate() {
  [ -n "$(apt-cache policy "$1" 2>/dev/null | sed -n 's/^ *Candidate: *//p' | grep -v '(none)')" ]
}
for choice in "${optional[@]}"; do
  IFS='|' read -r -a alternatives <<<"$choice"
  chosen=""
  for p in "${alternatives[@]}"; do
    if installed "$p"; then
      chosen=$p
      break
    fi
  done
  [ -z "$chosen" ] || continue
  update_lists_once
  for p in "${alternatives[@]}"; do
    if has_candidate "$p"; then
      chosen=$p
      break
    fi
  done
  if [ -n "$chosen" ]; then
    missing+=("$chosen")
  else
    echo "setup.sh: this Debian has none of ${alternatives[*]}; the check that needs it will be skipped"
  fi
done
[ ${#missing[@]} -eq 0 ] || apt_install "${missing[@]}"

if $web; then
  # Debian's nodejs leaves npm to a package of its own; a nodejs from elsewhere may bring
  # its own npm, which Debian's would conflict with.
  command -v npm >/dev/null || apt_install npm
  # The page's npm packages at the versions of web/package-lock.json, again whenever the
  # lockfile changes. The tests run Debian's Chromium: no browser is downloaded.
  stamp="$root/web/node_modules/.installed"
  if [ ! -e "$stamp" ] || [ "$root/web/package-lock.json" -nt "$stamp" ]; then
    (cd "$root/web" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund)
    touch "$stamp"
  fi
fi
