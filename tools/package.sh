#!/usr/bin/env bash
# Builds the Debian package in build/package (Release, installed under /usr) and prints its
# path. With --test, then runs the package's tests on it, on a virtual display when there is
# no display.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"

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
build_preset package -DQUORVALIGHT_PACKAGE_TESTS="$tests"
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
  on_display ctest --test-dir "$build/packaging" --output-on-failure
fi
