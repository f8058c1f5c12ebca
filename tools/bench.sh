#!/usr/bin/env bash
# Builds the benchmarks in a Release tree of their own and runs them on the real driver,
# on a virtual display when there is no display: first every benchmark with the driver's
# shader cache as it stands, then the start-up steps again with the cache off, as on the
# first run on a machine. Arguments go to the benchmark binary in both runs, for example
# --benchmark_filter=frame; QUORVALIGHT_BENCH_BUILD names another build folder.
# --process [viewer folder...] instead times whole processes from exec to their first frame
# shown: a bare window against the viewer (and the viewers of other trees' run folders).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/tools/setup.sh"

build="${QUORVALIGHT_BENCH_BUILD:-$root/build/bench-release}"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUORVALIGHT_TESTS=ON \
  -DQUORVALIGHT_WERROR=ON >/dev/null

if [ "${1:-}" = "--process" ]; then
  shift
  cmake --build "$build" -j "$(nproc)" \
    --target quorvalight quorvalight_bare_window quorvalight_exit_after_first_swap \
    quorvalight_startup_steps
  if [ -n "${DISPLAY:-}" ]; then
    exec bash "$root/bench/process/startup.sh" "$build" "$@"
  fi
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$root/bench/process/startup.sh" "$build" "$@"
fi

cmake --build "$build" -j "$(nproc)" --target quorvalight_bench
bench="$build/bench/quorvalight_bench"

run() {
  if [ -n "${DISPLAY:-}" ]; then
    "$bench" "$@"
  else
    xvfb-run -a -s "-screen 0 1024x768x24" "$bench" "$@"
  fi
}

# Five repetitions: the median holds against a neighbour's build on a shared machine.
repeat=(--benchmark_repetitions=5 --benchmark_report_aggregates_only=true)

echo "== Shader cache as it stands"
run "${repeat[@]}" "$@"
echo
echo "== Shader cache off: start-up as on a first run"
MESA_SHADER_CACHE_DISABLE=true run "${repeat[@]}" --benchmark_filter='shader|meshes|texture|firstFrame' "$@"
