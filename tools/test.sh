#!/usr/bin/env bash
# Builds and runs the tests. With no argument, every suite in turn: everything built with
# warnings as errors and every test run on a virtual display when there is no display
# (desktop); the viewer and the driver and process tests built once more under
# AddressSanitizer and UndefinedBehaviorSanitizer and the tests labelled for them run
# (asan); then the other targets, each in a build tree of its own: the Windows zip
# (windows), the Debian package (package), the browser page (web), the fuzz targets (fuzz).
#
# With arguments, only what they name: suite words first, then arguments for the suites
# that take them (ctest's in desktop, asan and windows; Playwright's in web). Arguments
# and no suite word mean the desktop suite:
#   bash tools/test.sh -R '^unit\.Scroll\.'        some cases of the desktop tree
#   bash tools/test.sh asan -R '^process_faults\.'  one suite of the sanitizer tree
#   bash tools/test.sh web -g 'an unlit type'     the page's tests whose titles match
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"

all=(desktop asan windows package web fuzz)
suites=()
while [ $# -gt 0 ] && [[ " ${all[*]} " == *" $1 "* ]]; do
  suites+=("$1")
  shift
done
if [ ${#suites[@]} -eq 0 ]; then
  if [ $# -eq 0 ]; then suites=("${all[@]}"); else suites=(desktop); fi
fi
named() { [[ " ${suites[*]} " == *" $1 "* ]]; }

bash "$root/tools/setup.sh"

# Every test runs as under an X11 desktop session (on_display); the process tests give the
# viewer such an environment themselves.
run_tests() {
  (cd "$root" && on_display ctest --preset "$@")
}

status=0

if named desktop; then
  build_preset test
  run_tests test "$@" || status=1
fi

# Only what the sanitizers have something to say about is built and run there.
if named asan; then
  build_preset asan
  run_tests asan "$@" || status=1
fi

# The other targets, each in a build tree of its own.
if named windows; then bash "$root/tools/windows.sh" --test "$@" || status=1; fi
if named package; then bash "$root/tools/package.sh" --test || status=1; fi
if named web; then bash "$root/tools/web.sh" --test "$@" || status=1; fi
if named fuzz; then bash "$root/tools/fuzz.sh" --ci || status=1; fi

exit "$status"
