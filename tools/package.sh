#!/usr/bin/env bash
# Builds the Debian package in build/package (Release, installed under /usr) and prints its
# path. With --test, then runs the package's tests on it, on a virtual display when there is
# no display.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

tests=OFF
case "${1:-}" in
  "") ;;
  --test) tests=ON ;;
  *)
    echo "usage: package.sh [--test]" >&2
    exit 2
    ;;
esac

bash "$root/tools/setup.sh" package

build="$root/build/package"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DQUORVALIGHT_PACKAGE_TESTS="$tests" >/dev/null
cmake --build "$build" -j "$(nproc)"
# CPack names the file it wrote; its other lines are kept for when it fails.
log="$build/cpack.log"
deb=""
if (cd "$build" && cpack -G DEB) >"$log" 2>&1; then
  deb=$(sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p' "$log")
fi
if [ ! -f "$deb" ]; then
  cat "$log" >&2
  echo "package.sh: cpack wrote no package" >&2
  exit 1
fi
echo "$deb"

# The tests are declared under packaging/, the only folder with tests in this tree.
if [ "$tests" = ON ]; then
  if [ -n "${DISPLAY:-}" ]; then
    ctest --test-dir "$build/packaging" --output-on-failure
  else
    xvfb-run -a -s "-screen 0 1024x768x24" ctest --test-dir "$build/packaging" --output-on-failure
  fi
fi
