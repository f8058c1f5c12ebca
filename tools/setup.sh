#!/usr/bin/env bash
# Installs every Debian package the build, the viewer and the tests need, and nothing
# that is already there. Sourced by run.sh and test.sh; safe to run on its own.
set -euo pipefail

packages=(
  g++ make cmake pkg-config clang-format
  libglfw3-dev libgl-dev libgl1-mesa-dri libx11-dev python3-glad libstb-dev
  libgtest-dev libbenchmark-dev
  xvfb xauth x11-utils xdotool imagemagick apitrace glslang-tools
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  # A fresh machine may have no package lists yet.
  if ! ls /var/lib/apt/lists/*_Packages* >/dev/null 2>&1; then
    $sudo apt-get update -qq
  fi
  echo "Installing: ${missing[*]}"
  if ! $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
    # Lists can be stale on a machine that has not updated for a while.
    $sudo apt-get update -qq
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
fi
