#!/usr/bin/env bash
# Kills the headless converter at random moments of runs that add many names
# to the reference tables, then checks that every table is whole, that
# XKISHITU.TXT exists and that the two soil lists agree on every code they
# both hold; a second, complete run must then leave every name in both lists
# exactly once. With BORINGS above 1 the runs are batches of that many
# borings on two threads, which add to the tables at once; with OVERLAP=1 a
# second batch whose root lies inside the first one's runs beside it, so that
# both convert the archive's first boring into the same folder at once, and both are
# killed. Not part of the test command (it takes minutes).
#   [OVERLAP=1] scripts/interrupt-runs.sh [TRIALS] [NAMES] [CONVERTER] [BORINGS]
#   (default 200 100 build/mobu-convert 1)
set -euo pipefail
trials=${1:-200} names=${2:-100}
repo=$(cd "$(dirname "$0")/.." && pwd)
converter=${3:-$repo/build/mobu-convert}
borings=${4:-1}
source "$repo/scripts/table-boring.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The borings' folders, D:\R1\GANBAN and on; a batch takes them from D:\ARCH.
lay_out() {
  table_boring "$1" "$borings" "$names"
  if [ "$borings" -gt 1 ]; then
    mkdir "$1/d/ARCH"
    mv "$1"/d/R* "$1/d/ARCH/"
  fi
}
arguments() {
  if [ "$borings" -gt 1 ]; then
    echo --batch --jobs 2 'D:\ARCH' 'D:\OUT'
  else
    echo --yes 'D:\R1\GANBAN' 'D:\OUT\R1'
  fi
}
convert() { MOBU_ROOT=$1 "$converter" $(arguments) >/dev/null 2>&1; }
overlap=${OVERLAP:-0}
[ "$overlap" = 0 ] || [ "$borings" -gt 1 ] || { echo "OVERLAP needs batches (BORINGS above 1)" >&2; exit 64; }

# How long an uninterrupted run takes: the kills fall anywhere inside it.
lay_out "$work/timing"
start=$(date +%s%N)
convert "$work/timing"
span=$((($(date +%s%N) - start) / 1000 + 1))   # microseconds

failed=0 killed=0
for trial in $(seq 1 "$trials"); do
  root=$work/trial
  lay_out "$root"
  MOBU_ROOT=$root "$converter" $(arguments) >/dev/null 2>&1 &
  pids=$!
  if [ "$overlap" != 0 ]; then
    # The archive's first boring goes to the same folder in both batches.
    MOBU_ROOT=$root "$converter" --batch 'D:\ARCH\R1' 'D:\OUT\R1' >/dev/null 2>&1 &
    pids="$pids $!"
  fi
  delay=$(( (RANDOM * 32768 + RANDOM) % span ))
  sleep "$(printf '0.%06d' "$delay")"
  for pid in $pids; do
    kill -9 "$pid" 2>/dev/null && killed=$((killed + 1)) || true
    wait "$pid" 2>/dev/null || true
  done
  if ! python3 "$repo/scripts/check-tables.py" "$root/d/PATDAT"; then
    echo "trial $trial: tables damaged after a kill at ${delay} us"; failed=1; continue
  fi
  if ! convert "$root" ||
     ! python3 "$repo/scripts/check-tables.py" "$root/d/PATDAT" --soils "$root/soils" --titles "$root/titles"; then
    echo "trial $trial: the run after a kill at ${delay} us did not complete the tables"; failed=1
  fi
done
echo "$trials trials ($killed runs killed, run length $((span / 1000)) ms): $([ $failed -eq 0 ] && echo 'every table whole and consistent' || echo FAILED)"
exit $failed
