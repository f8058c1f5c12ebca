#!/usr/bin/env bash
# Times whole processes from exec to the end of their first buffer swap, on the display the
# caller gives: the bare window, then the viewer of this build and of every run folder named,
# in turns so that a neighbour's load falls on all alike, with the driver's shader cache as
# it stands and then turned off. Prints the median and range of each, and the medians of the
# start-up steps of this build's viewer as quorvalight_startup_steps times them in a fresh
# process. Every viewer run must print the GL version line and nothing else, and end with 0.
set -euo pipefail
build=$(cd "$1" && pwd)
shift
runs=${QUORVALIGHT_BENCH_RUNS:-11}
preload="$build/bench/libquorvalight_exit_after_first_swap.so"
bare="$build/bench/quorvalight_bare_window"
steps="$build/bench/quorvalight_startup_steps"
folders=("$build/viewer" "$@")

# One timed run of program in dir; prints milliseconds.
timed() {
  local dir=$1 program=$2 out start end
  start=$(date +%s%N)
  if ! out=$(cd "$dir" && LD_PRELOAD="$preload" "$program" 2>&1); then
    echo "failed: $program in $dir" >&2
    exit 1
  fi
  end=$(date +%s%N)
  if [ "$program" != "$bare" ] && [ "$(printf '%s\n' "$out" | wc -l)" != 1 ]; then
    echo "unexpected output from $dir/$program:" >&2
    printf '%s\n' "$out" >&2
    exit 1
  fi
  echo $(((end - start) / 1000000))
}

summary() {
  sort -n | awk '{ v[NR] = $1 } END {
    printf "median %d ms (%d to %d, %d runs)", v[int((NR + 1) / 2)], v[1], v[NR], NR }'
}

measure() {
  local label=$1 i f
  local stepsOut
  stepsOut=$(mktemp)
  declare -A times
  # One untimed round first: files into the page cache, and with the cache on, the
  # driver's shaders into it.
  timed "$build/bench" "$bare" >/dev/null
  for f in "${folders[@]}"; do timed "$f" ./quorvalight >/dev/null; done
  for ((i = 0; i < runs; ++i)); do
    times[bare]+="$(timed "$build/bench" "$bare") "
    for f in "${folders[@]}"; do times[$f]+="$(timed "$f" ./quorvalight) "; done
    (cd "$build/viewer" && "$steps") >>"$stepsOut"
  done
  echo "== $label"
  echo "bare window: $(tr ' ' '\n' <<<"${times[bare]}" | grep . | summary)"
  for f in "${folders[@]}"; do
    echo "viewer in $f: $(tr ' ' '\n' <<<"${times[$f]}" | grep . | summary)"
  done
  echo "start-up steps of the viewer in $build/viewer, each step's median:"
  awk '{ print $1 }' "$stepsOut" | awk '!seen[$0]++' | while read -r name; do
    printf '  %-20s %s\n' "$name" "$(awk -v n="$name" '$1 == n { print $2 }' "$stepsOut" |
      sort -n | awk '{ v[NR] = $1 } END { printf "%.1f ms", v[int((NR + 1) / 2)] }')"
  done
  rm -f "$stepsOut"
}

measure "Shader cache as it stands"
MESA_SHADER_CACHE_DISABLE=true measure "Shader cache off"
