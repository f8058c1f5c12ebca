#!/usr/bin/env bash
# Builds everything (viewer, tests, benchmarks) with warnings as errors and runs every
# test, on a virtual display when there is no display.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/tools/setup.sh"

build="$root/build/test"
cmake -S "$root" -B "$build" -DQUORVALIGHT_TESTS=ON -DQUORVALIGHT_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)"

cd "$build"
if [ -n "${DISPLAY:-}" ]; then
  ctest --output-on-failure "$@"
else
  xvfb-run -a -s "-screen 0 1024x768x24" ctest --output-on-failure "$@"
fi
