#!/usr/bin/env bash
# Kills the headless converter at random moments of runs that add many names
# to the reference tables, then checks that every table is whole, that
# XKISHITU.TXT exists and that the two soil lists agree on every code they
# both hold; a second, complete run must then leave every name in both lists
# exactly once. Not part of the test command (it takes minutes).
#   scripts/interrupt-runs.sh [TRIALS] [NAMES] [CONVERTER]   (default 200 100 build/mobu-convert)
set -euo pipefail
trials=${1:-200} names=${2:-100}
repo=$(cd "$(dirname "$0")/.." && pwd)
converter=${3:-$repo/build/mobu-convert}
source "$repo/scripts/table-boring.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
convert() { MOBU_ROOT=$1 "$converter" --yes 'D:\R1\GANBAN' 'D:\OUT\R1' >/dev/null 2>&1; }

# How long an uninterrupted run takes: the kills fall anywhere inside it.
table_boring "$work/timing" 1 "$names"
start=$(date +%s%N)
convert "$work/timing"
span=$((($(date +%s%N) - start) / 1000 + 1))   # microseconds

failed=0 killed=0
for trial in $(seq 1 "$trials"); do
  root=$work/trial
  table_boring "$root" 1 "$names"
  MOBU_ROOT=$root "$converter" --yes 'D:\R1\GANBAN' 'D:\OUT\R1' >/dev/null 2>&1 &
  pid=$!
  delay=$(( (RANDOM * 32768 + RANDOM) % span ))
  sleep "$(printf '0.%06d' "$delay")"
  kill -9 "$pid" 2>/dev/null && killed=$((killed + 1)) || true
  wait "$pid" 2>/dev/null || true
  if ! python3 "$repo/scripts/check-tables.py" "$root/d/PATDAT"; then
    echo "trial $trial: tables damaged after a kill at ${delay} us"; failed=1; continue
  fi
  if ! convert "$root" ||
     ! python3 "$repo/scripts/check-tables.py" "$root/d/PATDAT" --soils "$root/soils" --titles "$root/titles"; then
    echo "trial $trial: the run after a kill at ${delay} us did not complete the tables"; failed=1
  fi
done
echo "$trials trials ($killed killed during the run, run length $((span / 1000)) ms): $([ $failed -eq 0 ] && echo 'every table whole and consistent' || echo FAILED)"
exit $failed
