#!/usr/bin/env bash
# Generates the quarter-size boring, converts it and compares the SHA-256 of
# every file written (destination and reference folder) with the sums
# recorded in bench/quarter.sha256 before the tables were kept in memory.
#   bench/check_sums.sh [CONVERTER] [SCRATCH]    (default build/mobu-convert, a temporary folder)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
converter=${1:-$here/../build/mobu-convert}
scratch=${2:-}
if [ -z "$scratch" ]; then
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
fi
python3 "$here/make_boring.py" "$scratch/root" 0.25
MOBU_ROOT=$scratch/root "$converter" --yes 'D:\GANBAN' 'D:\DATA\B-1' >"$scratch/stdout" 2>"$scratch/stderr" || {
  echo "the run failed:"; cat "$scratch/stderr"; exit 1; }
"$here/sums.sh" "$scratch/root" >"$scratch/sums"
if diff "$here/quarter.sha256" "$scratch/sums"; then
  echo "every file as before ($(wc -l <"$scratch/sums") files)"
else
  echo "files differ from bench/quarter.sha256 (left: recorded, right: this run)"
  exit 1
fi
