#!/usr/bin/env bash
# Builds the viewer for the browser (WebGL 2, emscripten) in build/web, its page into
# build/web/page/, and serves that folder on http://127.0.0.1:PORT/ (8000 unless a port is
# given).
#   --build    only builds
#   --test     builds, with the test's pages of an image missing and a broken shader, checks
#              the page's script with its pinned formatter and linter (npm run check), and
#              drives the pages in headless Chromium, and the tests tagged @firefox in
#              Firefox ESR on a virtual display, with Playwright's test runner (npm test);
#              a failure's frames, difference images and trace go to build/web/test-results;
#              further arguments go to Playwright (--test -g 'an unlit type' runs the tests whose
#              titles match)
#   --figures  builds and measures the page (web/figures.js): first frame, frames a second,
#              download size, and the screenshot docs/web.png
#   --screens  builds and takes the page at each size of window a learner has, in Chromium
#              and Firefox ESR, into docs/screens/ (web/screens.js)
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"
bash "$root/tools/setup.sh" web

mode=serve
port=8000
case "${1:-}" in
  --build) mode=build ;;
  --test)
    mode=test
    shift
    ;;
  --figures) mode=figures ;;
  --screens) mode=screens ;;
  "") ;;
  *) port=$1 ;;
esac

tree="$root/build/web"
page="$tree/page"
variants=OFF
[ "$mode" = test ] && variants=ON
# emscripten's link step runs JavaScript tools that need Debian's node modules (acorn).
# Debian's emscripten ships its libraries prebuilt in a frozen cache, so nothing is built
# into /usr/share/emscripten.
export NODE_PATH=/usr/share/nodejs
(cd "$root" && emcmake cmake --preset web -DQUORVALIGHT_WEB_TEST_VARIANTS="$variants" >/dev/null)
(cd "$root" && cmake --build --preset web)
echo "Page: $page/index.html"

# Playwright drives Debian's Chromium (web/browser.js); it never downloads a browser.
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
case "$mode" in
  build) ;;
  test)
    cd "$root/web"
    export QUORVALIGHT_WEB_PAGE_DIR="$page" QUORVALIGHT_WEB_VARIANTS_DIR="$tree/variants"
    export QUORVALIGHT_WEB_RESULTS_DIR="$tree/test-results"
    echo "A failing test leaves its frames, difference images and trace in $QUORVALIGHT_WEB_RESULTS_DIR"
    # The script's format and lint first, as clang-format is for the C++; then the tests.
    npm run --silent check
    # Firefox draws WebGL only on a display; Chromium runs headless on it alike.
    on_display npm test --silent -- "$@"
    ;;
  figures)
    cd "$root/web"
    exec node figures.js "$page" "$root/docs/web.png"
    ;;
  screens)
    cd "$root/web"
    exec node screens.js "$page" "$root/docs/screens"
    ;;
  serve)
    echo "Serving $page on http://127.0.0.1:$port/ (Ctrl+C stops)"
    cd "$page"
    exec /usr/bin/python3 -m http.server --bind 127.0.0.1 "$port"
    ;;
esac
