#!/usr/bin/env bash
# Builds the benchmarks in the release tree (build/release) and runs them on the real
# driver, on a virtual display when there is no display: first every benchmark with the
# driver's shader cache as it stands, then the start-up steps again with the cache off, as
# on the first run on a machine. Arguments go to the benchmark binary in both runs, for
# example --benchmark_filter=frame.
# --process [viewer folder...] instead times whole processes from exec to their first frame
# shown: a bare window against the viewer (and the viewers of other trees' run folders).
# --reload [viewer folder...] instead times the live reload of the shader pair after saves
# of its fragment shader, in this tree's viewer and in those of the run folders named.
# --page [fragment shader...] instead builds the page (tools/web.sh --build) and counts its
# frames a second in headless Chromium in every rendering type on the cube and the sphere
# (bench/page_fps.mjs), with the lesson and each fragment shader named in turns.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"
bash "$root/tools/setup.sh"

if [ "${1:-}" = "--page" ]; then
  shift
  bash "$root/tools/web.sh" --build
  export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
  exec node "$root/bench/page_fps.mjs" "$root/build/web/page" "$@"
fi

build="$root/build/release"
if [ "${1:-}" = "--process" ]; then
  shift
  build_preset release -- --target quorvalight quorvalight_bare_window \
    quorvalight_exit_after_first_swap quorvalight_startup_steps
  on_display bash "$root/bench/process/startup.sh" "$build" "$@"
  exit
fi

if [ "${1:-}" = "--reload" ]; then
  shift
  build_preset release -- --target quorvalight quorvalight_swap_log
  on_display python3 "$root/bench/process/reload.py" \
    "$build/bench/libquorvalight_swap_log.so" "$build/viewer" "$@"
  exit
fi

build_preset release -- --target quorvalight_bench
bench="$build/bench/quorvalight_bench"

# Five repetitions: the median holds against a neighbour's build on a shared machine.
repeat=(--benchmark_repetitions=5 --benchmark_report_aggregates_only=true)

echo "== Shader cache as it stands"
on_display "$bench" "${repeat[@]}" "$@"
echo
echo "== Shader cache off: start-up as on a first run"
MESA_SHADER_CACHE_DISABLE=true on_display "$bench" "${repeat[@]}" \
  --benchmark_filter='shader|meshes|texture|firstFrame' "$@"
