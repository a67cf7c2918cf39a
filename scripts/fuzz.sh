#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs each, one after the
# other in one process, for SECONDS (default 60).
#   scripts/fuzz.sh SECONDS [TARGET...]     targets: field_reader line_reader codec run boring_xml
# Seeds come from fuzz/corpus/<target>/ (committed, never written to), tokens
# from fuzz/<target>.dict where there is one, else fuzz/text.dict; what a
# run finds goes to build-fuzz/corpus/<target>/ and is used by the next run;
# a crashing input is saved in build-fuzz/artifacts/<target>/ and fails the
# script. Each target's log is build-fuzz/logs/<target>.log.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(field_reader line_reader codec run boring_xml)

cmake -S . -B build-fuzz -G Ninja -DMOBU_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz --target fuzzers -j "${MOBU_JOBS:-2}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
failed=()
printf '%-13s %8s %12s %7s %7s %6s  %s\n' target seconds executions exec/s cov corpus result
for t in "${targets[@]}"; do
  corpus=build-fuzz/corpus/$t artifacts=build-fuzz/artifacts/$t log=build-fuzz/logs/$t.log
  mkdir -p "$corpus" "$artifacts" build-fuzz/logs
  status=0
  # -timeout: an input that takes 10 s is a hang (a table lock waits 30 s).
  dict=fuzz/$t.dict
  [ -f "$dict" ] || dict=fuzz/text.dict
  "build-fuzz/${t}_fuzzer" "$corpus" "fuzz/corpus/$t" -dict="$dict" \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
      -artifact_prefix="$artifacts/" -print_final_stats=1 >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  cov=$( (grep -o 'cov: [0-9]*' "$log" || true) | tail -1 | cut -d' ' -f2)
  corp=$( (grep -o 'corp: [0-9]*' "$log" || true) | tail -1 | cut -d' ' -f2)
  result=ok
  if [ $status -ne 0 ]; then result="FAILED (status $status)"; failed+=("$t"); fi
  printf '%-13s %8s %12s %7s %7s %6s  %s\n' "$t" "$seconds" "${runs:-?}" "${speed:-?}" "${cov:-?}" "${corp:-?}" "$result"
  if [ $status -ne 0 ]; then
    # sed reads to the end (a reader that stops early could kill grep under pipefail).
    { grep -E 'ERROR|invariant broken|runtime error|escaped|SUMMARY|Test unit written' "$log" || tail -5 "$log"; } |
      sed -n '1,20s/^/    /p'
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found a fault in: ${failed[*]} (inputs in build-fuzz/artifacts/, logs in build-fuzz/logs/)" >&2
  exit 1
fi
