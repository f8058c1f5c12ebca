#!/usr/bin/env bash
# Rewrites the reference frames in tests/references/ from the current code, shader pair
# and images. Only this command writes them: run it after a change to the look that is
# meant, look at the new pictures, and commit them with the change.
# QUORVALIGHT_BUILD_DIR overrides the build folder (default build/test, as tools/test.sh).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/tools/setup.sh"

build="${QUORVALIGHT_BUILD_DIR:-$root/build/test}"
cmake -S "$root" -B "$build" -DQUORVALIGHT_TESTS=ON -DQUORVALIGHT_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target quorvalight_gl_tests

tests=("$build/tests/quorvalight_gl_tests" "--gtest_filter=States/ReferenceImageTest.*")
export QUORVALIGHT_UPDATE_REFERENCES=1
if [ -n "${DISPLAY:-}" ]; then
  "${tests[@]}"
else
  xvfb-run -a -s "-screen 0 1024x768x24" "${tests[@]}"
fi
