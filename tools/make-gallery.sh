#!/usr/bin/env bash
# Remakes docs/gallery.png, the contact sheet of the README: builds the gallery tool in the
# release tree, renders its tiles with the viewer's own code under Mesa (on a virtual
# display when there is none) and lays them out with ImageMagick, six to a row, each
# labelled.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"
bash "$root/tools/setup.sh"

build="$root/build/release"
build_preset release -- --target quorvalight_gallery

tiles="$build/gallery-tiles"
rm -rf "$tiles"
on_display "$build/tools/gallery/quorvalight_gallery" "$root/assets" "$tiles"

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
