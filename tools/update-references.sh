#!/usr/bin/env bash
# Rewrites the reference frames in tests/references/ from the current code, shader pair
# and images, in the test tree (build/test, as tools/test.sh). Only this command writes
# them: run it after a change to the look that is meant, look at the new pictures, and
# commit them with the change.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"
bash "$root/tools/setup.sh"

build_preset test -- --target quorvalight_gl_tests
QUORVALIGHT_TEST_UPDATE_REFERENCES=1 on_display "$root/build/test/tests/quorvalight_gl_tests" \
  "--gtest_filter=States/ReferenceImageTest.*"
