#!/usr/bin/env bash
# Builds the viewer and starts it. Without a display it runs the viewer a few seconds
# on a virtual one, saves a screenshot of its window and prints where it is.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"
bash "$root/tools/setup.sh"

build_preset release -- --target quorvalight
cd "$root/build/release/viewer"
if [ -n "${DISPLAY:-}" ]; then
  exec ./quorvalight
fi

shot="$root/build/screenshot.png"
on_display --screen 800x600 bash "$root/tools/headless-shot.sh" "$shot"
echo "Screenshot of the viewer: $shot"
