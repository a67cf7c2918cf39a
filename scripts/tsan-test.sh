#!/usr/bin/env bash
# Builds the native tests with ThreadSanitizer in build-tsan/ and runs the
# unit tests there, among them the conversions that run on threads of one
# process against one PATDAT folder. Any data race fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build-tsan -G Ninja -DMOBU_TSAN=ON -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" >/dev/null
cmake --build build-tsan -j "${MOBU_JOBS:-2}" --target mobu_core_tests
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}
# The tests in two halves at once, one a core; each half's output is shown
# whole once both have ended.
shard() {
  GTEST_TOTAL_SHARDS=2 GTEST_SHARD_INDEX=$1 build-tsan/mobu_core_tests --gtest_brief=1 \
    >"build-tsan/shard-$1.log" 2>&1
}
shard 0 & first=$!
shard 1 & second=$!
status=0
wait $first || status=1
wait $second || status=1
cat build-tsan/shard-0.log build-tsan/shard-1.log
exit $status
