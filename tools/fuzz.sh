#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer,
# recovery off) in build/fuzz and runs each for the given time, all workers at once on the
# fuzzing cores. Every run grows build/fuzz/corpus/<target> from the seeds and the
# committed corpus; an input that crashes, takes more than a second or more than 512 MB is
# kept in build/fuzz/findings/<target>/.
# Prints each target's executions, coverage and new findings with their paths, and exits
# 1 when there is a finding.
#
# Usage: fuzz.sh [seconds] [target...]   seconds per target (default 300); the targets
#                                        default to image_fuzz, shader_fuzz and json_fuzz
#        fuzz.sh --ci                    60 s per target from the committed corpus alone
# unmended_fuzz, the decoder as it was before the mends, runs only when named.
# QUORVALIGHT_FUZZ_CPUS sets the cores (default 6-11 where there are twelve, else all).
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ci=0
seconds=300
if [ "${1:-}" = "--ci" ]; then
  ci=1
  seconds=60
  shift
elif [[ "${1:-}" =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(image_fuzz shader_fuzz json_fuzz)

bash "$root/tools/setup.sh" fuzz

build="$root/build/fuzz"
build_preset --source "$root/tests/fuzz" fuzz >/dev/null

if [ -n "${QUORVALIGHT_FUZZ_CPUS:-}" ]; then
  cpus=$QUORVALIGHT_FUZZ_CPUS
elif [ "$(nproc)" -ge 12 ]; then
  cpus=6-11
else
  cpus=0-$(($(nproc) - 1))
fi
# One worker a core: "6-11" or "0,2-3" counted.
workers=0
IFS=, read -ra ranges <<<"$cpus"
for r in "${ranges[@]}"; do
  workers=$((workers + ${r#*-} - ${r%-*} + 1))
done

# What a report says about an input: the sanitizer's line and, for a memory error, the
# place it names first.
first_error() {
  local line frame
  line=$(grep -m1 -E 'runtime error|ERROR: (Address|Leak)Sanitizer|ERROR: libFuzzer|^(shader|json)_fuzz: ' "$1" || true)
  if [ -z "$line" ]; then
    echo "no report on a second run (see the fuzzer's log)"
    return
  fi
  line=$(sed -E 's/^==[0-9]+==//; s/ on address 0x[0-9a-f]+.*//' <<<"$line")
  if [[ "$line" == *Sanitizer* ]]; then
    frame=$(grep -m1 -E '^ +#[0-9]+ 0x[0-9a-f]+ in ' "$1" | sed -E 's/^ +#[0-9]+ 0x[0-9a-f]+ in //' || true)
    line="$line in $frame"
  fi
  echo "$line"
}

# A finding: an input slower than a second, or one that takes more than 512 MB, in RSS or
# in one allocation (libFuzzer's malloc limit, the same as the RSS limit unless set).
limits=(-timeout=1 -rss_limit_mb=512 -malloc_limit_mb=512)

# An input counts when it fails alone too. The fuzzer's clock is the wall's, and on a
# loaded machine an input of 50 ms can overrun a second; a real finding fails every time,
# so one of three runs alone within the limits clears it.
reproduces() {
  local i
  for i in 1 2 3; do
    if (cd "$build/tmp" && timeout 60 "$build/$target" "${limits[@]}" "$1" >"$1.txt" 2>&1); then
      return 1
    fi
  done
  return 0
}

# 16 MiB: past maxImageFileBytes (a test holds the two together).
image_max_len=16777216

status=0
for target in "${targets[@]}"; do
  case "$target" in
    image_fuzz | unmended_fuzz) kind=image ;;
    shader_fuzz) kind=shader ;;
    json_fuzz) kind=json ;;
    *)
      echo "fuzz.sh: unknown target '$target'" >&2
      exit 2
      ;;
  esac
  committed="$root/tests/fuzz/corpus/$kind"
  findings="$build/findings/$target"
  logs="$build/logs"
  mkdir -p "$findings" "$logs" "$build/tmp"
  if [ "$ci" = 1 ]; then
    corpus="$build/ci-corpus/$target"
    rm -rf "$corpus"
    mkdir -p "$corpus"
    cp "$committed"/* "$corpus/"
  else
    corpus="$build/corpus/$target"
    mkdir -p "$corpus"
    cp -n "$build/seeds/$kind"/* "$committed"/* "$corpus/"
  fi
  dict=()
  # Inputs may grow past the longest file the decoding takes (maxImageFileBytes in
  # gpu/image_file.h, 11.8 MB), so that what refuses a longer one is reached too.
  [ "$kind" = image ] && dict=(-dict="$root/tests/fuzz/image.dict" -max_len="$image_max_len")
  log="$logs/$target.log"
  before=$(mktemp)
  ls "$findings" | sort >"$before"

  # The shader target writes its scratch files under TMPDIR.
  (cd "$findings" && TMPDIR="$build/tmp" taskset -c "$cpus" "$build/$target" \
    -fork="$workers" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -max_total_time="$seconds" "${limits[@]}" "${dict[@]}" -artifact_prefix="$findings/" \
    -print_final_stats=1 "$corpus" >"$log" 2>&1) || true

  stats=$(grep -E '^#[0-9]+: cov: ' "$log" | tail -1 || true)
  execs=$(sed -E 's/^#([0-9]+):.*/\1/' <<<"$stats")
  cov=$(sed -E 's/.* cov: ([0-9]+) ft: ([0-9]+) corp: ([0-9]+).*/\1 edges, \2 features, corpus \3/' <<<"$stats")
  new=$(ls "$findings" | sort | comm -13 "$before" - | grep -E '^(crash|timeout|oom|leak)-[0-9a-f]+$' || true)
  rm -f "$before"
  echo "$target: ${execs:-0} executions in ${seconds} s on cores $cpus, coverage ${cov:-unknown}"
  if [ -z "$new" ]; then
    echo "  no findings"
    continue
  fi
  places=$(mktemp)
  shown=0
  loaded=0
  for f in $new; do
    input="$findings/$f"
    if ! reproduces "$input"; then
      loaded=$((loaded + 1))
      continue
    fi
    error=$(first_error "$input.txt")
    shown=$((shown + 1))
    [ "$shown" -le 20 ] && echo "  $input: $error"
    # A place is the source line the report names, else the report itself.
    place=$(grep -oE '[^ ]+:[0-9]+:[0-9]+' <<<"$error" | head -1 || true)
    echo "${place:-$error}" >>"$places"
  done
  [ "$shown" -gt 20 ] && echo "  ... and $((shown - 20)) more in $findings"
  [ "$loaded" -gt 0 ] && echo "  $loaded inputs failed only while fuzzing and passed when run alone" \
    "(not findings; kept in $findings)"
  if [ "$shown" -gt 0 ]; then
    status=1
    echo "  $shown findings at $(sort -u "$places" | wc -l) distinct places" \
      "(reports beside each input, in .txt)"
  else
    echo "  no findings"
  fi
  rm -f "$places"
done
exit "$status"
