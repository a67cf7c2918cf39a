#!/usr/bin/env bash
# Runs every test: installs what is missing, builds all three builds, then the
# tests natively, under the sanitizers (build-asan/, build-tsan/), a short run of every fuzz
# target (build-fuzz/), the Windows build's tests under Wine, the user guide
# (docs/guide.html), what scripts/convert-example.sh shows while it builds and
# the Windows package (dist/).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh

echo "== native tests"
ctest --test-dir build --output-on-failure -j 2

echo "== native tests under AddressSanitizer and UndefinedBehaviorSanitizer"
scripts/asan-test.sh

echo "== native tests under ThreadSanitizer"
scripts/tsan-test.sh

echo "== fuzz targets, 10 seconds each"
scripts/fuzz.sh 10

echo "== Windows tests under Wine"
source scripts/wine-env.sh
wine_prefix_ready
# One Wine server for all the Windows programs; its background services are
# started first, detached, so that they never hold a test's output open.
LANG=ja_JP.UTF-8 wineserver -p || true  # already running: keep it
LANG=ja_JP.UTF-8 wineboot </dev/null >/dev/null 2>&1 || true
trap 'wineserver -k 2>/dev/null || true' EXIT
ctest --test-dir build-win64 --output-on-failure -j 2

trap - EXIT
wineserver -k 2>/dev/null || true

echo "== the window under Xvfb and Wine"
scripts/gui-test.sh build-win64

scripts/check-windows-imports.sh build-win32 build-win64

echo "== the user guide"
tests/package/check_guide.sh

echo "== what the first command shows while it builds"
tests/package/check_convert_example.sh

echo "== the Windows package"
package=$(scripts/package.sh)
tests/package/check_package.sh "$package"
echo "== all tests passed"
