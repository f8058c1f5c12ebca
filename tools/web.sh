#!/usr/bin/env bash
# Builds the viewer for the browser (WebGL 2, emscripten) into build/web/ and serves that
# folder on http://127.0.0.1:PORT/ (8000 unless a port is given).
#   --build    only builds
#   --test     builds, with the test's pages of an image missing and a broken shader, and
#              drives them in headless Chromium with Playwright's test runner (web/tests/);
#              a failure's frames, difference images and trace go to build/web-tree/test-results
#   --figures  builds and measures the page (web/figures.js): first frame, frames a second,
#              download size, and the screenshot docs/web.png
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

# Playwright drives Debian's Chromium (web/browser.js); it never downloads a browser.
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
case "$mode" in
  build) ;;
  test)
    cd "$root/web"
    export QUORVALIGHT_WEB_PAGE="$page" QUORVALIGHT_WEB_VARIANTS="$tree/variants"
    export QUORVALIGHT_WEB_RESULTS="$tree/test-results"
    echo "A failing test leaves its frames, difference images and trace in $QUORVALIGHT_WEB_RESULTS"
    exec node_modules/.bin/playwright test --config playwright.config.js
    ;;
  figures)
    cd "$root/web"
    exec node figures.js "$page" "$root/docs/web.png"
    ;;
  serve)
    echo "Serving $page on http://127.0.0.1:$port/ (Ctrl+C stops)"
    cd "$page"
    exec /usr/bin/python3 -m http.server --bind 127.0.0.1 "$port"
    ;;
esac
