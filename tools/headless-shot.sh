#!/usr/bin/env bash
# Runs the viewer from the current folder on the current display, lets it draw for a
# few seconds, saves its window to $1 and closes it with Escape. Further arguments are
# the command that starts it (default ./quorvalight).
set -euo pipefail
shot=$1
shift
[ $# -gt 0 ] || set -- ./quorvalight
# What an X11 desktop session gives a program: a private runtime folder (mktemp makes it
# 0700) and no Wayland display. Without the folder a GLFW that tries Wayland first (3.4,
# Debian 13's) has the Wayland library complain on stderr.
runtime=$(mktemp -d /tmp/quorvalight-runtime-XXXXXX)
trap 'rm -rf "$runtime"' EXIT
env -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$runtime" "$@" &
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
