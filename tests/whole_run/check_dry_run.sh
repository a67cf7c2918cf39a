#!/usr/bin/env bash
# The dry run: the sample boring converted with --dry-run leaves every file
# under the drive folders exactly as it was (hashed before and after, no file
# made or removed, no folder's time of change moved: the table locks make no
# file) and reports what the real run then writes and adds; over a boring
# that fails (L2.txt read-only) it stops with the real run's message and
# status, and changes nothing either. Its completion line says that it was
# a trial that wrote nothing.
#   check_dry_run.sh native build/mobu-convert
#   check_dry_run.sh wine   build-win64/mobu-convert.exe
set -euo pipefail
mode=$1 converter=$2
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
source "$here/example_converter.sh"
example_converter "$mode" "$converter"

# Every file below the drives with its hash, and every folder with the time
# of its last change (a file made and removed again, such as a lock file,
# changes it).
snapshot() {
  (cd "$scratch/root" && find . -type d -printf '%p %T@\n' | sort &&
    find . -type f -print0 | sort -z | xargs -0 sha256sum)
}
failed=0
converts_alike() {  # what: the dry run's status and messages match the real run's
  local what=$1; shift
  snapshot >"$scratch/before"
  local dry=0 real=0
  run "$@" --dry-run --report "$(host_path "$scratch/dry.json")" >"$scratch/dry.out" 2>"$scratch/dry.err" || dry=$?
  snapshot >"$scratch/after"
  cmp -s "$scratch/before" "$scratch/after" || { echo "$what: the dry run changed the disk:"; first_differences "$scratch/before" "$scratch/after"; failed=1; }
  run "$@" --report "$(host_path "$scratch/real.json")" >"$scratch/real.out" 2>"$scratch/real.err" || real=$?
  [ $dry -eq $real ] || { echo "$what: dry run exit status $dry, real run $real"; failed=1; }
  # Its completion line, where the real run completes, says it was a trial.
  local want_out=''
  [ ! -s "$scratch/real.out" ] || want_out='試行：変換が正常に終了しました。ディスクは変更していません。'
  [ "$(as_text <"$scratch/real.out" | tr -d '\r')" = "${want_out:+変換が正常に終了しました。}" ] ||
    { echo "$what: the real run's standard output:"; as_text <"$scratch/real.out"; failed=1; }
  [ "$(as_text <"$scratch/dry.out" | tr -d '\r')" = "$want_out" ] ||
    { echo "$what: standard output:"; as_text <"$scratch/dry.out"; failed=1; }
  cmp -s "$scratch/dry.err" "$scratch/real.err" || { echo "$what: standard error differs"; failed=1; }
  python3 - "$scratch/dry.json" "$scratch/real.json" "$what" <<'PY' || failed=1
import json, sys
dry, real = (json.load(open(p, encoding="utf-8")) for p in sys.argv[1:3])
what = sys.argv[3]
problems = []
if dry["dry_run"] is not True or real["dry_run"] is not False:
    problems.append("dry_run flags")
for key in ["source", "destination", "outcome", "messages", "files", "skipped", "added"]:
    if dry["runs"][0][key] != real["runs"][0][key]:
        problems.append(f"{key} differs")
for problem in problems:
    print(f"{what}: {problem}")
sys.exit(1 if problems else 0)
PY
}

converts_alike "the sample" --yes 'D:\GANBAN' 'D:\DATA\SITE1\B-1'
rm -rf "$d/DATA"
chmod a-w "$d/PATDAT/L2.txt"
converts_alike "a table that may not be written" --yes 'D:\GANBAN' 'D:\DATA\SITE1\B-1'
[ $failed -eq 0 ] && echo "the dry runs changed nothing and told what the real runs did"
exit $failed
