#!/usr/bin/env bash
# Builds everything: native Linux in build/, Windows x86_64 in build-win64/ (the
# build the tests run under Wine) and Windows i686 in build-win32/ (the product,
# mobu.exe as a 32-bit program).
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${MOBU_JOBS:-2}
configure() {  # folder, extra arguments
  local dir=$1; shift
  [ -f "$dir/build.ninja" ] || cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
}

configure build
configure build-win64 -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-x86_64.cmake"
configure build-win32 -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-i686.cmake"

for dir in build build-win64 build-win32; do
  echo "== building $dir"
  cmake --build "$dir" -j "$jobs"
done
