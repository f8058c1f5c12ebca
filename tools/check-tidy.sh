#!/usr/bin/env bash
# check-tidy.sh BUILD
# Runs clang-tidy with the checks of .clang-tidy over every C++ source of ours that the
# build tree BUILD compiles (its compile_commands.json), and the headers of ours they
# include; fails on any finding, printing it. The checks are held on clang-tidy 14
# (Debian 12's) and 19 (Debian 13's); with neither installed it says so and fails, which
# ctest counts as skipped. The page's C++ is compiled by emscripten, in a tree of its own,
# and is left out.
set -euo pipefail
build=$1
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

tidy=""
for candidate in clang-tidy-14 clang-tidy-19; do
  if command -v "$candidate" >/dev/null; then
    tidy=$candidate
    break
  fi
done
if [ -z "$tidy" ]; then
  echo "tidy check skipped: neither clang-tidy-14 nor clang-tidy-19 is installed (tools/setup.sh installs one where the machine's Debian has it)"
  exit 1
fi

# Our own sources: not the generated loader, not the decoder's single header compiled in.
mapfile -t sources < <(python3 - "$build/compile_commands.json" "$root" <<'PY'
import json, sys
entries, root = json.load(open(sys.argv[1])), sys.argv[2] + "/"
files = {e["file"] for e in entries}
for f in sorted(files):
    if f.startswith(root) and f.endswith(".cpp") and not f.endswith("/stb_image.cpp"):
        if not f.startswith(root + "build/"):
            print(f)
PY
)
ours="^$root/(app|gpu|scene|lighting|tests|bench|tools|packaging)/"
out=$(mktemp)
trap 'rm -f "$out"' EXIT
status=0
printf '%s\n' "${sources[@]}" |
  xargs -P "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" -n 4 "$tidy" -p "$build" --quiet \
    --header-filter="$ours" >"$out" 2>&1 || status=1
if [ "$status" -ne 0 ]; then
  # clang-tidy counts its warnings on stderr; the findings themselves are what matters.
  grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' "$out"
  echo "$tidy found the above in ${#sources[@]} sources (checks in $root/.clang-tidy)"
  exit 1
fi
echo "$tidy: ${#sources[@]} sources, nothing found"
