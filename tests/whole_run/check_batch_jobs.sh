#!/usr/bin/env bash
# However many borings a batch converts at once, new names get their codes in
# the order of the borings: an archive whose borings (folders and exchange
# files) add names to the shared
# tables, converted with --jobs 1, 2 and 8 from the same tables, leaves the
# same tables and the same files, byte for byte, and each boring's report
# names the same additions.
#   check_batch_jobs.sh native build/mobu-convert
#   check_batch_jobs.sh wine   build-win64/mobu-convert.exe
set -euo pipefail
mode=$1 converter=$2
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
source "$here/example_converter.sh"
example_converter "$mode" "$converter"
failed=0
fail() { echo "$*"; failed=1; }

# Twelve small borings on two sites (the archive replaces the sample's drives).
python3 "$repo/bench/make_archive.py" "$scratch/root" 12 12
# Eight public borings as exchange files among them, which add names too.
mkdir -p "$d/ARCHIVE/PUBLIC"
public=("$repo/tests/import/data/real/"*.xml)
cp "${public[@]:0:8}" "$d/ARCHIVE/PUBLIC/"
[ "$mode" != wine ] || cp "$scratch/root/c/WINDOWS/SYSTEM32/"* "$system32/"
cp -a "$d/PATDAT" "$scratch/tables"

for jobs in 1 2 8; do
  rm -rf "$d/PATDAT"
  cp -a "$scratch/tables" "$d/PATDAT"
  status=0
  run --batch --jobs "$jobs" --report "$(host_path "$scratch/jobs$jobs.json")" 'D:\ARCHIVE' 'D:\OUT' \
    >/dev/null 2>"$scratch/err$jobs" || status=$?
  [ $status -eq 0 ] || { fail "--jobs $jobs: exit status $status"; as_text <"$scratch/err$jobs"; }
  mv "$d/OUT" "$scratch/out$jobs"
  cp -a "$d/PATDAT" "$scratch/patdat$jobs"
done

for jobs in 2 8; do
  diff -r "$scratch/out1" "$scratch/out$jobs" >/dev/null || fail "--jobs $jobs: files differ from --jobs 1"
  diff -r "$scratch/patdat1" "$scratch/patdat$jobs" >/dev/null || fail "--jobs $jobs: tables differ from --jobs 1"
done
python3 - "$scratch"/jobs{1,2,8}.json <<'PY' || failed=1
import json, sys
runs = [json.load(open(path, encoding="utf-8"))["runs"] for path in sys.argv[1:]]
added = [[run["added"] for run in batch] for batch in runs]
adding = sum(1 for run in added[0] if run)
from_files = sum(1 for run in runs[0] if run["added"] and run["source"].lower().endswith(".xml"))
# The check means something only when several borings add names, files among them.
if adding < 3 or from_files < 2:
    sys.exit(f"only {adding} borings add names, {from_files} of them files: the archive does not test the order")
for path, runs in zip(sys.argv[2:], added[1:]):
    if runs != added[0]:
        sys.exit(f"{path}: the names each boring added differ from --jobs 1")
PY

[ $failed -eq 0 ] && echo "batch_jobs: --jobs 1, 2 and 8 give the same files, tables and additions"
exit $failed
