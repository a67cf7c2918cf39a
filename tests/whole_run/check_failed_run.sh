#!/usr/bin/env bash
# Converts the sample boring with a reference table that may not be written
# (L2.txt read-only, so the title step cannot add its new name): the headless
# converter reports the failure and exits with status 2, no later step runs,
# and the reference and source folders stay as they were. The report of that
# run, and of a run a check refuses, tell what happened up to there.
#   check_failed_run.sh native build/mobu-convert
#   check_failed_run.sh wine   build-win64/mobu-convert.exe
set -euo pipefail
mode=$1 converter=$2
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
source "$here/example_converter.sh"
example_converter "$mode" "$converter"
chmod a-w "$d/PATDAT/L2.txt"

status=0
run --yes --report "$(host_path "$scratch/failed.json")" 'D:\GANBAN' 'D:\DATA\SITE1\B-1' \
    >"$scratch/stdout" 2>"$scratch/stderr" || status=$?
failed=0
[ $status -eq 2 ] || { echo "exit status $status, not 2"; cat "$scratch/stderr"; failed=1; }
if [ "$mode" = native ]; then
  printf '%s\n' '[StravoTR Mobu] ﾌｫﾙﾀﾞがありません。新規作成しますか？' 'はい' \
    '[StravoTR Mobu] 変換中にエラーが発生しました。' 'D:\PATDAT\L2.txt' 'ファイルに書き込めません。' \
    >"$scratch/want-stderr"
  cmp -s "$scratch/stderr" "$scratch/want-stderr" || { echo "standard error differs:"; cat "$scratch/stderr"; failed=1; }
  [ ! -s "$scratch/stdout" ] || { echo "standard output is not empty:"; cat "$scratch/stdout"; failed=1; }
fi
out=$d/DATA/SITE1/B-1
# The title step stopped before titl02.txt; the renaming step never ran.
[ -f "$out/titl01.txt" ] || { echo "titl01.txt, written before the failure, is missing"; failed=1; }
for later in titl02.txt N4.TXT D10B.TXT X1.txt X4.txt; do
  [ ! -e "$out/$later" ] || { echo "$later was written after the failure"; failed=1; }
done
diff -r -x '*.LCK' "$repo/examples/PATDAT" "$d/PATDAT" || { echo "the reference folder changed"; failed=1; }
diff -r "$repo/examples/GANBAN" "$d/GANBAN" || { echo "the source folder changed"; failed=1; }

refused=0
run --report "$(host_path "$scratch/refused.json")" 'D:\GANBAN' 'D:\GANBAN' >/dev/null 2>&1 || refused=$?
[ $refused -eq 1 ] || { echo "the refused run: exit status $refused, not 1"; failed=1; }

python3 - "$scratch/failed.json" "$scratch/refused.json" "$repo/examples/GANBAN" <<'PY' || failed=1
import json, os, sys
failures = []
def check(what, actual, wanted):
    if actual != wanted:
        failures.append(f"{what}: {actual!r}, expected {wanted!r}")

# The failed run: the question, then the failure; the copies and the two
# files written before the title step stopped; nothing added, nothing skipped.
run = json.load(open(sys.argv[1], encoding="utf-8"))["runs"][0]
check("failed: outcome", run["outcome"], "failed")
check("failed: messages", run["messages"],
      ["ﾌｫﾙﾀﾞがありません。新規作成しますか？",
       "変換中にエラーが発生しました。\nD:\\PATDAT\\L2.txt\nファイルに書き込めません。"])
wanted = {name: "copied" for name in os.listdir(sys.argv[3])}
wanted.update({"CNT.TXT": "written", "titl01.txt": "written"})
check("failed: files", {f["name"]: f["how"] for f in run["files"]}, wanted)
check("failed: added", run["added"], [])
check("failed: skipped", run["skipped"], [])
check("failed: findings up to the failure", [(f["file"], f["record"]) for f in run["findings"]],
      [("CNT.TXT", 5), ("CNT.TXT", 1), ("titl02.txt", 32)])

# The refused run: its message and nothing else.
run = json.load(open(sys.argv[2], encoding="utf-8"))["runs"][0]
check("refused: outcome", run["outcome"], "refused")
check("refused: messages", run["messages"], ["変換元と変換先に同じフォルダは指定できません。"])
for key in ["files", "skipped", "added", "findings"]:
    check(f"refused: {key}", run[key], [])
for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
PY
[ $failed -eq 0 ] && echo "the failed run stopped as expected, and the reports told it"
exit $failed
