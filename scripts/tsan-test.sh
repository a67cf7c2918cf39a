#!/usr/bin/env bash
# Builds the native tests with ThreadSanitizer in build-tsan/ and runs the
# unit tests there, among them the conversions that run on threads of one
# process against one PATDAT folder. Any data race fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build-tsan -G Ninja -DMOBU_TSAN=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-tsan -j "${MOBU_JOBS:-2}" --target mobu_core_tests
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}
build-tsan/mobu_core_tests --gtest_brief=1
