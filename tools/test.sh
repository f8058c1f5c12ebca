#!/usr/bin/env bash
# Builds everything (viewer, tests, benchmarks) with warnings as errors and runs every
# test, on a virtual display when there is no display; then builds the viewer and the
# driver and process tests once more under AddressSanitizer and UndefinedBehaviorSanitizer
# and runs the tests labelled for them. Arguments go to both ctest runs. Last, the other
# targets' tests: the Windows zip, the Debian package, the browser page, the fuzz targets.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/tools/setup.sh"

# On the virtual display every test runs as under an X11 desktop session: a private runtime
# folder (mktemp makes it 0700) and no Wayland display. Without the folder a GLFW that tries
# Wayland first (3.4, Debian 13's) has the Wayland library complain in the driver tests'
# output; the process tests give the viewer such an environment themselves.
runtime=$(mktemp -d /tmp/quorvalight-runtime-XXXXXX)
trap 'rm -rf "$runtime"' EXIT
run_ctest() {
  (
    cd "$1"
    shift
    if [ -n "${DISPLAY:-}" ]; then
      ctest --output-on-failure "$@"
    else
      env -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$runtime" \
        xvfb-run -a -s "-screen 0 1024x768x24" ctest --output-on-failure "$@"
    fi
  )
}

status=0

build="$root/build/test"
cmake -S "$root" -B "$build" -DQUORVALIGHT_TESTS=ON -DQUORVALIGHT_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
run_ctest "$build" "$@" || status=1

# Only what the sanitizers have something to say about is built and run there.
asan="$root/build/asan"
cmake -S "$root" -B "$asan" -DQUORVALIGHT_TESTS=ON -DQUORVALIGHT_WERROR=ON \
  -DQUORVALIGHT_SANITIZE=ON >/dev/null
cmake --build "$asan" -j "$(nproc)" \
  --target quorvalight quorvalight_gl_tests quorvalight_process_tests
run_ctest "$asan" -L sanitize "$@" || status=1

# The other targets, each in a build tree of its own.
bash "$root/tools/windows.sh" --test || status=1
bash "$root/tools/package.sh" --test || status=1
bash "$root/tools/web.sh" --test || status=1
bash "$root/tools/fuzz.sh" --ci || status=1

exit "$status"
