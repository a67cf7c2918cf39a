#!/usr/bin/env bash
# Builds the native program and tests with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/ (g++ at -O1, which AddressSanitizer
# is made for: it builds quickly, runs about twice as fast as without
# optimisation and still reports file and line) and runs the unit tests and
# the whole-run tests there, two at a time. Any sanitizer report fails the
# test that caused it.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build-asan -G Ninja -DMOBU_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" >/dev/null
cmake --build build-asan -j "${MOBU_JOBS:-2}"
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir build-asan --output-on-failure -j 2
