#!/usr/bin/env bash
# Fetches Debian's imgui source package and unpacks its upstream tree into DIR/src, for the
# builds that compile Dear ImGui and its GLFW and OpenGL 3 back-ends themselves: the Windows
# cross build, and a Debian whose libimgui-dev lacks the back-ends. Configure with
# -DQUORVALIGHT_IMGUI_SOURCE=DIR/src. Does nothing when DIR/src is already there.
#   tools/imgui-source.sh DIR
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [ $# -ne 1 ]; then
  echo "usage: tools/imgui-source.sh DIR" >&2
  exit 2
fi
dir=$1
[ -f "$dir/src/imgui.cpp" ] && exit 0

# apt-get source needs deb-src entries, derived from the machine's own sources.
. "$root/tools/private-apt.sh"
apt="$dir/apt"
derive_source_lists "$apt" deb-src
private_apt_options "$apt"
apt-get "${apt_options[@]}" update -qq
rm -rf "$dir/download" "$dir/src"
mkdir -p "$dir/download" "$dir/src"
(cd "$dir/download" && apt-get "${apt_options[@]}" source --download-only -qq imgui)
tarball=$(ls "$dir/download"/imgui_*.orig.tar.*)
tar -xf "$tarball" -C "$dir/src" --strip-components=1
