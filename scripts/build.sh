#!/usr/bin/env bash
# Builds everything: native Linux in build/, Windows x86_64 in build-win64/ (the
# build the tests run under Wine) and Windows i686 in build-win32/ (the product,
# mobu.exe as a 32-bit program).
#   build.sh                      all three builds: everything in build/ and
#                                 build-win64/, the two programs in build-win32/
#   build.sh FOLDER [TARGET...]   one of them (build, build-win64, build-win32),
#                                 configured as above, only the targets named
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${MOBU_JOBS:-2}
configure() {  # folder
  local dir=$1 extra=()
  case $dir in
    build) ;;
    build-win64) extra=(-DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-x86_64.cmake") ;;
    build-win32) extra=(-DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-i686.cmake") ;;
    *) echo "no such build: $dir (build, build-win64 or build-win32)" >&2; exit 64 ;;
  esac
  [ -f "$dir/build.ninja" ] || cmake -S . -B "$dir" -G Ninja "${extra[@]}" >/dev/null
}

if [ $# -gt 0 ]; then
  dir=$1; shift
  configure "$dir"
  targets=()
  [ $# -eq 0 ] || targets=(--target "$@")
  echo "== building $dir${*:+ ($*)}"
  cmake --build "$dir" -j "$jobs" "${targets[@]}"
  exit
fi

for dir in build build-win64 build-win32; do
  configure "$dir"
done
for dir in build build-win64 build-win32; do
  echo "== building $dir"
  if [ "$dir" = build-win32 ]; then
    # The 32-bit build is the product: its tests run nowhere (Wine runs the
    # x86_64 build's), so only its two programs are built.
    cmake --build "$dir" -j "$jobs" --target mobu mobu-convert
  else
    cmake --build "$dir" -j "$jobs"
  fi
done
