#!/usr/bin/env bash
# Puts Debian 13's stb_image.h (libstb-dev at the version below, stb_image 2.30) and the
# same package's stb_image_write.h into INCLUDE_DIR/stb/, for a machine whose own is older.
# The package is fetched once with apt-get download, through sources derived from the
# machine's own with the suite trixie, into CACHE_DIR, and its SHA-256 is checked against
# the one here before anything is taken from it; later runs use the cached package and need
# no network.
# Called by cmake/stb_image.cmake at configure time; prints the package and version taken.
# Usage: fetch-stb.sh CACHE_DIR INCLUDE_DIR
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cache=$1
include=$2

version=0.0~git20241109.5c20573+ds-1
# The header is the same in every architecture's package: the amd64 one is taken on
# every machine, so that one checksum holds.
sha256=36fbe0c268c76daa655180ea3c9933afc41c6449ec5e53ef3d4907b516147650
deb="$cache/libstb-dev_${version}_amd64.deb"

fail() {
  echo "fetch-stb.sh: $*" >&2
  exit 1
}

checksum_of() { sha256sum "$1" | cut -d' ' -f1; }

mkdir -p "$cache"
# Build trees configured at once share the cache.
exec 9>"$cache/lock"
flock 9

if [ ! -f "$deb" ]; then
  . "$root/tools/private-apt.sh"
  apt="$cache/apt"
  derive_source_lists "$apt" deb trixie
  private_apt_options "$apt"
  apt_options+=(-o APT::Architecture=amd64 -o APT::Architectures::=amd64)
  apt-get "${apt_options[@]}" update -qq ||
    fail "apt-get update of the trixie sources derived from this machine's failed"
  rm -rf "$cache/download"
  mkdir -p "$cache/download"
  (cd "$cache/download" && apt-get "${apt_options[@]}" download -qq "libstb-dev:amd64=$version") ||
    fail "apt-get download of libstb-dev $version (trixie) failed"
  fetched=$(ls "$cache/download"/libstb-dev_*_amd64.deb)
  got=$(checksum_of "$fetched")
  if [ "$got" != "$sha256" ]; then
    rm -f "$fetched"
    fail "the libstb-dev $version that apt fetched has SHA-256 $got, not $sha256; not used"
  fi
  mv "$fetched" "$deb"
  rm -rf "$cache/download"
fi

got=$(checksum_of "$deb")
[ "$got" = "$sha256" ] ||
  fail "$deb has SHA-256 $got, not $sha256; not used (remove it to fetch it again)"

rm -rf "$cache/extract"
dpkg-deb -x "$deb" "$cache/extract"
mkdir -p "$include/stb"
# Copied only when it differs, so that a new configure rebuilds nothing.
for name in stb_image.h stb_image_write.h; do
  header="$cache/extract/usr/include/stb/$name"
  cmp -s "$header" "$include/stb/$name" || cp "$header" "$include/stb/$name"
done
rm -rf "$cache/extract"
echo "libstb-dev $version"
