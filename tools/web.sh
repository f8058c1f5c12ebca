#!/usr/bin/env bash
# Builds the viewer for the browser (WebGL 2, emscripten) into build/web/ and serves that
# folder on http://127.0.0.1:PORT/ (8000 unless a port is given).
#   --build    only builds
#   --test     builds, with the test's pages of an image missing and a broken shader, and
#              drives them in headless Chromium (web/browser_test.py)
#   --figures  builds and measures the page (web/browser_figures.py): first frame, frames
#              a second, download size, and the screenshot docs/web.png
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/tools/setup.sh" web

mode=serve
port=8000
case "${1:-}" in
  --build) mode=build ;;
  --test) mode=test ;;
  --figures) mode=figures ;;
  "") ;;
  *) port=$1 ;;
esac

# The page's script is bundled from the npm project in web/, installed as its lockfile
# says (again when the lockfile has changed since).
if [ ! -e "$root/web/node_modules/.package-lock.json" ] ||
   [ "$root/web/package-lock.json" -nt "$root/web/node_modules/.package-lock.json" ]; then
  (cd "$root/web" && npm ci --no-audit --no-fund >/dev/null)
fi

page="$root/build/web"
tree="$root/build/web-tree"
variants=OFF
[ "$mode" = test ] && variants=ON
# emscripten's link step runs JavaScript tools that need Debian's node modules (acorn).
# Debian's emscripten ships its libraries prebuilt in a frozen cache, so nothing is built
# into /usr/share/emscripten.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S "$root" -B "$tree" -DCMAKE_BUILD_TYPE=Release -DQUORVALIGHT_WERROR=ON \
  -DQUORVALIGHT_WEB_PAGE_DIR="$page" -DQUORVALIGHT_WEB_TEST_VARIANTS="$variants" >/dev/null
cmake --build "$tree" -j "$(nproc)"
echo "Page: $page/index.html"

# Debian's python has the DevTools client and the image reader.
python=/usr/bin/python3
case "$mode" in
  build) ;;
  test)
    exec "$python" "$root/web/browser_test.py" "$page" "$tree/variants" "$root" \
      "$tree/failures"
    ;;
  figures)
    exec "$python" "$root/web/browser_figures.py" "$page" "$root/docs/web.png"
    ;;
  serve)
    echo "Serving $page on http://127.0.0.1:$port/ (Ctrl+C stops)"
    cd "$page"
    exec "$python" -m http.server --bind 127.0.0.1 "$port"
    ;;
esac
