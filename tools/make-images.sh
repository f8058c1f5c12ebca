#!/usr/bin/env bash
# Rebuilds the image generator and regenerates the sample textures in assets/resources/
# and the menu icons in packaging/icons/.
set -euo pipefail

repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="$repo_root/build/imagegen"

cmake -S "$repo_root/tools/imagegen" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build_dir" --parallel >/dev/null
"$build_dir/make_images" "$repo_root/assets/resources" "$repo_root/packaging/icons"
