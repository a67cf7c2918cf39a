#!/usr/bin/env bash
# Several headless runs at once against one PATDAT folder, each adding soil
# descriptions of its own and one title name: afterwards every added name must
# be in KISHITU.TXT and XKISHITU.TXT exactly once, with codes unique and
# consecutive from 1000, and every title name in L2.txt once with its own code.
#   scripts/stress-tables.sh [RUNS] [NAMES] [CONVERTER]     (default 8 50 build/mobu-convert)
set -euo pipefail
runs=${1:-8} names=${2:-50}
repo=$(cd "$(dirname "$0")/.." && pwd)
converter=${3:-$repo/build/mobu-convert}
source "$repo/scripts/table-boring.sh"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
table_boring "$root" "$runs" "$names"

start=$(date +%s%N)
pids=()
for r in $(seq 1 "$runs"); do
  MOBU_ROOT=$root "$converter" --yes "D:\\R$r\\GANBAN" "D:\\OUT\\R$r" >"$root/out$r" 2>&1 &
  pids+=($!)
done
failed=0
for r in $(seq 1 "$runs"); do
  wait "${pids[$((r - 1))]}" || { echo "run $r failed:"; cat "$root/out$r"; failed=1; }
done
milliseconds=$((($(date +%s%N) - start) / 1000000))

python3 "$repo/scripts/check-tables.py" "$root/d/PATDAT" --soils "$root/soils" --titles "$root/titles" || failed=1
if [ $failed -eq 0 ]; then
  echo "$runs runs at once, $names new soil descriptions each: all $((runs * names)) in both lists once, codes 1000 to $((999 + runs * names)); $runs title names in L2.txt once each (${milliseconds} ms)"
fi
exit $failed
