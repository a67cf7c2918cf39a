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

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/c/WINDOWS/SYSTEM32" "$root/d/PATDAT"
printf '[PATDAT]\r\nD:\\PATDAT\\\r\n' >"$root/c/WINDOWS/SYSTEM32/Patdat32.ini"
printf '[PATDAT]\r\n\r\n' >"$root/c/WINDOWS/SYSTEM32/Patdat.ini"
printf '1,sand,,,0,0\r\n' >"$root/d/PATDAT/KONNYU.TXT"
printf '0001,top,    ,    ,    ,0000\r\n' >"$root/d/PATDAT/KISHITU.TXT"
printf '4001,kept,    ,    ,    ,0000\r\n' >"$root/d/PATDAT/XKISHITU.TXT"
printf '1,first\r\n' >"$root/d/PATDAT/L2.txt"

# Run r names its soils s<r>n<i>: G10A.TXT in the source folder (which is its
# own base folder) gives each a code, G10.TXT has one layer of each.
for r in $(seq 1 "$runs"); do
  src=$root/d/R$r/GANBAN
  mkdir -p "$src"
  for i in $(seq 1 "$names"); do
    printf '%d,x,s%dn%d,x\r\n' $((1000 + i)) "$r" "$i" >>"$src/G10A.TXT"
    printf '%d,%d.0,%d,\r\n' "$i" "$i" $((1000 + i)) >>"$src/G10.TXT"
  done
  for line in $(seq 1 28); do
    if [ "$line" = 26 ]; then printf 'title%d\r\n' "$r"; else printf '\r\n'; fi
  done >"$src/TITL1.TXT"
done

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

python3 - "$root/d/PATDAT" "$runs" "$names" <<'EOF' || failed=1
import sys
folder, runs, names = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
def records(name):
    text = open(f"{folder}/{name}", "rb").read().decode("cp932")
    return [line.split(",") for line in text.split("\r\n") if line]
wanted = {f"s{r}n{i}" for r in range(1, runs + 1) for i in range(1, names + 1)}
problems = []
codes = {}
for table in ("KISHITU.TXT", "XKISHITU.TXT"):
    added = [(f[0], f[1]) for f in records(table) if f[1] in wanted]
    found = [name for _, name in added]
    if sorted(found) != sorted(wanted):
        problems.append(f"{table}: {len(found)} added names, {len(set(found))} distinct, {len(wanted)} wanted")
    for code, name in added:
        if codes.setdefault(name, code) != code:
            problems.append(f"{name}: code {code} in {table}, {codes[name]} in the other list")
numbers = sorted(int(code) for code in set(codes.values()))
if numbers != list(range(1000, 1000 + len(wanted))):
    problems.append(f"codes are not 1000 to {999 + len(wanted)}, each once")
titles = [f[1] for f in records("L2.txt")][1:]
title_codes = [f[0] for f in records("L2.txt")]
if sorted(titles) != sorted(f"title{r}" for r in range(1, runs + 1)) or len(set(title_codes)) != len(title_codes):
    problems.append(f"L2.txt holds {titles} with codes {title_codes}")
for problem in problems:
    print(problem)
sys.exit(1 if problems else 0)
EOF
if [ $failed -eq 0 ]; then
  echo "$runs runs at once, $names new soil descriptions each: all $((runs * names)) in both lists once, codes 1000 to $((999 + runs * names)); $runs title names in L2.txt once each (${milliseconds} ms)"
fi
exit $failed
