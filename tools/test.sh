#!/usr/bin/env bash
# Builds everything (viewer, tests, benchmarks) with warnings as errors and runs every
# test, on a virtual display when there is no display; then builds the viewer and the
# driver and process tests once more under AddressSanitizer and UndefinedBehaviorSanitizer
# and runs the tests labelled for them. Arguments go to both ctest runs. Last, the other
# targets' tests: the Windows zip, the Debian package, the browser page, the fuzz targets.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"
bash "$root/tools/setup.sh"

# Every test runs as under an X11 desktop session (on_display); the process tests give the
# viewer such an environment themselves.
run_tests() {
  (cd "$root" && on_display ctest --preset "$@")
}

status=0

build_preset test
run_tests test "$@" || status=1

# Only what the sanitizers have something to say about is built and run there.
build_preset asan
run_tests asan "$@" || status=1

# The other targets, each in a build tree of its own.
bash "$root/tools/windows.sh" --test || status=1
bash "$root/tools/package.sh" --test || status=1
bash "$root/tools/web.sh" --test || status=1
bash "$root/tools/fuzz.sh" --ci || status=1

exit "$status"
