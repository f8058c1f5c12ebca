#!/usr/bin/env bash
# Remakes docs/gallery.png, the contact sheet of the README: builds the gallery tool,
# renders its tiles with the viewer's own code under Mesa (on a virtual display when
# there is none) and lays them out with ImageMagick, six to a row, each labelled.
# QUORVALIGHT_BUILD_DIR overrides the build folder (default build/gallery).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/tools/setup.sh"

build="${QUORVALIGHT_BUILD_DIR:-$root/build/gallery}"
cmake -S "$root" -B "$build" -DQUORVALIGHT_TESTS=ON -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target quorvalight_gallery

tiles="$build/gallery-tiles"
rm -rf "$tiles"
render=("$build/tools/gallery/quorvalight_gallery" "$root/assets" "$tiles")
if [ -n "${DISPLAY:-}" ]; then
  "${render[@]}"
else
  xvfb-run -a -s "-screen 0 1024x768x24" "${render[@]}"
fi

args=()
while IFS=$'\t' read -r file label; do
  args+=(-label "$label" "$file")
done <"$tiles/tiles.txt"

mkdir -p "$root/docs"
# No time stamps in the file, so that an unchanged picture gives an unchanged file.
montage "${args[@]}" -tile 6x -geometry 320x240+4+4 -font DejaVu-Sans -pointsize 15 -background white \
  -depth 8 -define png:exclude-chunks=date,time +set date:create +set date:modify \
  "PNG24:$root/docs/gallery.png"
echo "Gallery: $root/docs/gallery.png"
