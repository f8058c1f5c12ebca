#!/usr/bin/env bash
# Runs the viewer from the current folder on the current display, lets it draw for a
# few seconds, saves its window to $1 and closes it with Escape. Further arguments are
# the command that starts it (default ./quorvalight). Run through on_display (common.sh),
# which gives it a desktop session's runtime folder.
set -euo pipefail
shot=$1
shift
[ $# -gt 0 ] || set -- ./quorvalight
"$@" &
viewer=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quorvalight_Multiple_Lights$' | head -n 1)
# Early in the turn most quads face the camera with their drawn side. A first start on a
# fresh, busy machine can take longer to its first frame (Mesa compiles the shaders before
# its cache holds them): while the window is one colour, it is taken again.
sleep 2
for _ in $(seq 20); do
  import -window "$window" "$shot"
  [ "$(identify -format '%k' "$shot")" -gt 1 ] && break
  sleep 0.5
done
xdotool windowfocus --sync "$window" key Escape
wait "$viewer"
