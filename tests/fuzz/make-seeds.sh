#!/usr/bin/env bash
# Writes the seed corpora from the viewer's own assets: the seven images as they are,
# small copies of them in each form the decoder handles (JPEG: baseline, progressive,
# 4:4:4, 4:2:2 and 4:2:0, grey, CMYK, restart intervals; PNG: palettes of 4 and 8 bits,
# grey of 1, 8 and 16 bits, grey with alpha, RGB and RGBA at 8 and 16 bits, interlaced),
# inputs that cost more than they look (JPEGs of many scans, PNGs that compress a
# thousandfold), the shader pair and the exercise files. Small seeds run fast and reach the
# decoder's branches sooner than the big ones.
# Usage: make-seeds.sh <assets dir> <out dir>  (writes <out>/image, <out>/shader and <out>/json)
set -euo pipefail
assets=$1
out=$2
rm -rf "$out/image" "$out/shader" "$out/json"
mkdir -p "$out/image" "$out/shader" "$out/json"

cp "$assets"/resources/* "$out/image/"
jpeg="$assets/resources/image_icon1.jpg"
png="$assets/resources/image_icon2_w_transparency.png"
# Small and of odd sizes, so that blocks and rows end part-way.
small=(-strip -resize 13x11!)
# seed [WRITER:]NAME SOURCE OPTIONS...: ImageMagick's writer prefix goes on the output.
seed() {
  local name=$1 source=$2 writer=""
  shift 2
  if [[ "$name" == *:* ]]; then
    writer=${name%%:*}:
    name=${name#*:}
  fi
  convert "$source" "${small[@]}" "$@" "$writer$out/image/$name"
}
# writer and name                     source   ImageMagick's options
seed small_baseline.jpg                 "$jpeg"  -quality 80
seed small_baseline_444.jpg             "$jpeg"  -sampling-factor 1x1 -define jpeg:optimize-coding=false
seed small_420.jpg                      "$jpeg"  -sampling-factor 2x2 -quality 70
seed small_422.jpg                      "$jpeg"  -sampling-factor 2x1
seed small_progressive.jpg              "$jpeg"  -quality 80 -interlace JPEG
seed small_progressive_420.jpg          "$jpeg"  -sampling-factor 2x2 -interlace JPEG
seed small_grey.jpg                     "$jpeg"  -colorspace Gray -quality 80
seed small_grey_progressive.jpg         "$jpeg"  -colorspace Gray -interlace JPEG
seed small_restart.jpg                  "$jpeg"  -sampling-factor 2x2 -define jpeg:restart-interval=1
seed small_restart_444.jpg              "$jpeg"  -sampling-factor 1x1 -define jpeg:restart-interval=2
seed small_restart_progressive.jpg      "$jpeg"  -interlace JPEG -define jpeg:restart-interval=1
seed small_cmyk.jpg                     "$jpeg"  -colorspace CMYK
seed PNG8:small_palette.png             "$png"   -colorspace Gray -depth 8
seed PNG8:small_palette_colour.png      "$png"   -colors 16
seed small_palette_4bit.png             "$png"   -alpha off -colors 16 -define png:bit-depth=4 -define png:color-type=3
seed PNG8:small_palette_interlaced.png  "$png"   -colors 16 -interlace PNG
seed PNG:small_grey.png                 "$png"   -colorspace Gray -alpha off -depth 8
seed PNG:small_grey_1bit.png            "$png"   -colorspace Gray -alpha off -depth 1
seed small_grey_alpha.png               "$png"   -colorspace Gray -depth 8 -define png:color-type=4
seed small_grey_alpha16.png             "$png"   -colorspace Gray -depth 16 -define png:color-type=4
seed small_grey16.png                   "$png"   -colorspace Gray -alpha off -depth 16 -define png:color-type=0
seed PNG48:small_rgb16.png              "$png"   -alpha off -depth 16
seed PNG64:small_rgba16.png             "$png"   -depth 16
seed PNG32:small_rgba_interlaced.png    "$png"   -depth 8 -interlace PNG
seed PNG48:small_rgb16_interlaced.png   "$png"   -alpha off -depth 16 -interlace PNG

# Bytes from hex digits: hex FFD8.
hex() {
  local h=$1 out="" i
  for ((i = 0; i < ${#h}; i += 2)); do out+="\\x${h:i:2}"; done
  printf "$out"
}
# segment MARKER HEXBODY: a JPEG marker segment with its length.
segment() { hex "FF$1$(printf '%04X' $((${#2} / 2 + 2)))$2"; }
zeros() { printf '0%.0s' $(seq 1 $((2 * $1))); }
# many_scans NAME SIZE DC AC: a progressive SIZE x SIZE four-component JPEG of DC first
# scans over all components and AC scans of one coefficient of one component, with no
# coded data: the decoder makes up every block of every scan.
many_scans() {
  local name=$1 size dc=$3 ac=$4 i
  size=$(printf '%04X' "$2")
  {
    hex FFD8
    segment DB "00$(printf '01%.0s' $(seq 1 64))"
    segment C2 "08${size}${size}04011100021100031100041100"
    # One table for DC, one for AC: a single one-bit code for symbol 0.
    segment C4 "0001$(zeros 15)00"
    segment C4 "1001$(zeros 15)00"
    for ((i = 0; i < dc; i++)); do segment DA "040100020003000400000000"; done
    for ((i = 0; i < ac; i++)); do segment DA "010$((i % 4 + 1))00010100"; done
    hex FFD9
  } >"$out/image/$name"
}
many_scans progressive_256_dc_scans.jpg 1024 256 0
many_scans progressive_150_ac_scans.jpg 64 1 150
# A plain picture compresses a thousandfold; with its header made 1 x 1 its data inflates
# far past what the image needs.
convert -size 1024x1024 xc:black PNG24:"$out/image/compressible_1024.png"
cp "$out/image/compressible_1024.png" "$out/image/inflates_past_1x1.png"
hex 0000000100000001 | dd of="$out/image/inflates_past_1x1.png" bs=1 seek=16 conv=notrunc status=none

# PNGs of more data than their header needs (make-oversized.py, which the tests run for a
# gibibyte in one chunk and 8 MiB in one-byte chunks): here the image in one-byte chunks, 4 KB
# of data past zlib's worst for it in one chunk and in one-byte chunks, and 12.5 MB, past the
# longest file the decoding takes (maxImageFileBytes).
oversized() {
  python3 "$(dirname "${BASH_SOURCE[0]}")/make-oversized.py" "$out/image/small_rgb16.png" \
    "$out/oversized" "$@" >/dev/null
}
oversized --data-bytes 0 --chunks data
mv "$out/oversized/"*-one-byte-data-chunks.png "$out/image/one_byte_data_chunks.png"
oversized --data-bytes 4096 --chunks 4096
mv "$out/oversized/data-chunk-of-4096-bytes.png" "$out/image/data_past_the_worst.png"
mv "$out/oversized/4096-one-byte-data-chunks.png" "$out/image/one_byte_chunks_past_the_worst.png"
oversized --data-bytes 12500000 --chunks 0
mv "$out/oversized/data-chunk-of-12500000-bytes.png" "$out/image/file_past_the_bound.png"
rm -r "$out/oversized"

# One input holds both sources: see shader_fuzz.cpp for the split.
vs="$assets/Quorvalight_Multiple_Lights_Shader.vs"
fs="$assets/Quorvalight_Multiple_Lights_Shader.fs"
{ cat "$vs"; printf '\0'; cat "$fs"; } >"$out/shader/pair"
{ printf 'PROGRAM\0'; head -c 1500 "$fs"; } >"$out/shader/long_log"

cp "$assets"/exercises/*.json "$out/json/"
