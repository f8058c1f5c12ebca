#!/usr/bin/env bash
# Rebuilds the image generator and regenerates the sample textures in assets/resources/
# and the menu icons in packaging/icons/.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"

build_preset --source "$root/tools/imagegen" imagegen >/dev/null
"$root/build/imagegen/make_images" "$root/assets/resources" "$root/packaging/icons"
