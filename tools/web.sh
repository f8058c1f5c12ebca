#!/usr/bin/env bash
# Builds the viewer for the browser (WebGL 2, emscripten) into build/web/ and serves that
# folder on http://127.0.0.1:PORT/ (8000 unless a port is given). --build only builds.
# QUORVALIGHT_WEB_BUILD names another build tree, QUORVALIGHT_WEB_PAGE another page
# folder, and QUORVALIGHT_WEB_TEST_VARIANTS=ON adds the browser test's bad-file pages.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/tools/setup.sh" web

build_only=false
port=8000
case "${1:-}" in
  --build) build_only=true ;;
  "") ;;
  *) port=$1 ;;
esac

tree="${QUORVALIGHT_WEB_BUILD:-$root/build/web-tree}"
page="${QUORVALIGHT_WEB_PAGE:-$root/build/web}"
# emscripten's link step runs JavaScript tools that need Debian's node modules (acorn).
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S "$root" -B "$tree" -DCMAKE_BUILD_TYPE=Release \
  -DQUORVALIGHT_WERROR=ON -DQUORVALIGHT_WEB_PAGE_DIR="$page" \
  -DQUORVALIGHT_WEB_TEST_VARIANTS="${QUORVALIGHT_WEB_TEST_VARIANTS:-OFF}" >/dev/null
cmake --build "$tree" -j "$(nproc)"
echo "Page: $page/index.html"
$build_only && exit 0

echo "Serving $page on http://127.0.0.1:$port/ (Ctrl+C stops)"
cd "$page"
exec python3 -m http.server --bind 127.0.0.1 "$port"
