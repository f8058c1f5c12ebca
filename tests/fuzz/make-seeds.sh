#!/usr/bin/env bash
# Writes the seed corpora from the viewer's own assets: the seven images as they are,
# small copies of them in each form the decoder handles (baseline and progressive JPEG,
# grey, grey with alpha, RGB and RGBA PNG at 8 and 16 bits, interlaced), and the shader
# pair. Small seeds run fast and reach the decoder's branches sooner than the big ones.
# Usage: make-seeds.sh <assets dir> <out dir>  (writes <out>/image and <out>/shader)
set -euo pipefail
assets=$1
out=$2
rm -rf "$out/image" "$out/shader"
mkdir -p "$out/image" "$out/shader"

cp "$assets"/resources/* "$out/image/"
jpeg="$assets/resources/image_icon1.jpg"
png="$assets/resources/image_icon2_w_transparency.png"
small=(-strip -resize 13x11!)
convert "$jpeg" "${small[@]}" -quality 80 "$out/image/small_baseline.jpg"
convert "$jpeg" "${small[@]}" -quality 80 -interlace JPEG "$out/image/small_progressive.jpg"
convert "$jpeg" "${small[@]}" -colorspace Gray -quality 80 "$out/image/small_grey.jpg"
convert "$jpeg" "${small[@]}" -sampling-factor 2x2 -define jpeg:restart-interval=1 \
  "$out/image/small_restart.jpg"
convert "$png" "${small[@]}" -colorspace Gray -depth 8 "PNG8:$out/image/small_palette.png"
convert "$png" "${small[@]}" -colorspace Gray -alpha off -depth 8 "PNG:$out/image/small_grey.png"
convert "$png" "${small[@]}" -colorspace Gray -depth 8 "PNG:$out/image/small_grey_alpha.png"
convert "$png" "${small[@]}" -alpha off -depth 16 "PNG48:$out/image/small_rgb16.png"
convert "$png" "${small[@]}" -depth 8 -interlace PNG "PNG32:$out/image/small_rgba_interlaced.png"

# One input holds both sources: see shader_fuzz.cpp for the split.
vs="$assets/Quorvalight_Multiple_Lights_Shader.vs"
fs="$assets/Quorvalight_Multiple_Lights_Shader.fs"
{ cat "$vs"; printf '\0'; cat "$fs"; } >"$out/shader/pair"
{ printf 'PROGRAM\0'; head -c 1500 "$fs"; } >"$out/shader/long_log"
