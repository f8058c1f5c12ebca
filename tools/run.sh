#!/usr/bin/env bash
# Builds the viewer and starts it. Without a display it runs the viewer a few seconds
# on a virtual one, saves a screenshot of its window and prints where it is.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/tools/setup.sh"

build="$root/build/viewer-release"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target quorvalight

cd "$build/viewer"
if [ -n "${DISPLAY:-}" ]; then
  exec ./quorvalight
fi

shot="$root/build/screenshot.png"
# xvfb-run -a picks a free display number and stops the server it started.
xvfb-run -a -s "-screen 0 800x600x24" bash "$root/tools/headless-shot.sh" "$shot"
echo "Screenshot of the viewer: $shot"
