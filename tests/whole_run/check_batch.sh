#!/usr/bin/env bash
# Batch conversion of an archive of sample borings: with one job each boring
# converts as it does alone, one after the other (destinations and shared
# tables byte for byte); progress on standard error, one report entry for each
# boring; a boring that fails does not stop the others; the refusals and the
# exit statuses of the command, and the reports of a refused batch; --jobs
# limited; a dry batch changes nothing and tells what the real one does.
#   check_batch.sh native build/mobu-convert
#   check_batch.sh wine   build-win64/mobu-convert.exe
set -euo pipefail
mode=$1 converter=$2
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
source "$here/example_converter.sh"
example_converter "$mode" "$converter"
failed=0
fail() { echo "$*"; failed=1; }

# Three borings; the second has no GANBAN folder of its own.
for boring in SITE1/B-1/GANBAN SITE1/B-2 SITE2/B-3/GANBAN; do
  mkdir -p "$d/ARCH/$boring"
  cp "$repo/examples/GANBAN/"* "$d/ARCH/$boring/"
done
cp -r "$d/PATDAT" "$scratch/patdat-before"
restore_tables() { rm -rf "$d/PATDAT"; cp -r "$scratch/patdat-before" "$d/PATDAT"; }

# --- one job: as the three single runs in the batch's order
status=0
run --batch --jobs 1 --report "$(host_path "$scratch/batch.json")" 'D:\ARCH' 'D:\OUT' \
  >"$scratch/out" 2>"$scratch/err" || status=$?
[ $status -eq 0 ] || { fail "batch: exit status $status"; cat "$scratch/err"; }
cp -r "$d/PATDAT" "$scratch/patdat-batch"
restore_tables
for pair in 'SITE1\B-1\GANBAN|SITE1\B-1' 'SITE1\B-2|SITE1\B-2' 'SITE2\B-3\GANBAN|SITE2\B-3'; do
  run --yes "D:\\ARCH\\${pair%|*}" "D:\\ALONE\\${pair#*|}" >/dev/null 2>&1 || fail "single run ${pair%|*} failed"
done
diff -r "$d/OUT" "$d/ALONE" >/dev/null || fail "the batch's destinations differ from the single runs'"
diff -r -x '*.LCK' "$scratch/patdat-batch" "$d/PATDAT" >/dev/null || fail "the batch's tables differ from the single runs'"
if [ "$mode" = native ]; then
  [ ! -s "$scratch/out" ] || fail "standard output is not empty"
  python3 - "$scratch/err" <<'PY' || failed=1
import re, sys
lines = open(sys.argv[1], encoding="utf-8").read().splitlines()
wanted = [r"\[1/3\] 完了  D:\\ARCH\\SITE1\\B-1\\GANBAN → D:\\OUT\\SITE1\\B-1（指摘 \d+）",
          r"\[2/3\] 完了  D:\\ARCH\\SITE1\\B-2 → D:\\OUT\\SITE1\\B-2（指摘 \d+）",
          r"\[3/3\] 完了  D:\\ARCH\\SITE2\\B-3\\GANBAN → D:\\OUT\\SITE2\\B-3（指摘 \d+）",
          r"完了 3、失敗 0、中止 0（全 3 本、\d+:\d\d）。共有の表に追加した名前 \d+、指摘 \d+。"]
if len(lines) != len(wanted) or not all(re.fullmatch(w, l) for w, l in zip(wanted, lines)):
    print("standard error:", *lines, sep="\n  ")
    sys.exit(1)
PY
fi
python3 - "$scratch/batch.json" <<'PY' || failed=1
import json, sys
doc = json.load(open(sys.argv[1], encoding="utf-8"))
runs = [(r["source"], r["destination"], r["outcome"]) for r in doc["runs"]]
wanted = [("D:\\ARCH\\SITE1\\B-1\\GANBAN\\", "D:\\OUT\\SITE1\\B-1\\", "completed"),
          ("D:\\ARCH\\SITE1\\B-2\\", "D:\\OUT\\SITE1\\B-2\\", "completed"),
          ("D:\\ARCH\\SITE2\\B-3\\GANBAN\\", "D:\\OUT\\SITE2\\B-3\\", "completed")]
if doc["dry_run"] is not False or runs != wanted:
    print("report runs:", runs)
    sys.exit(1)
# A name is added once, by the first boring that meets it.
added = [(a["table"], a["name"]) for r in doc["runs"] for a in r["added"]]
if not added or len(added) != len(set(added)):
    print("added:", added)
    sys.exit(1)
PY
# The summary counts names, not records: a soil name added to KISHITU.TXT and
# XKISHITU.TXT is one name.
as_text <"$scratch/err" >"$scratch/err.txt"
python3 - "$scratch/batch.json" "$scratch/err.txt" <<'PY' || failed=1
import json, re, sys
runs = json.load(open(sys.argv[1], encoding="utf-8"))["runs"]
names = {("KISHITU.TXT" if a["table"] == "XKISHITU.TXT" else a["table"], a["name"])
         for r in runs for a in r["added"]}
told = re.findall(r"共有の表に追加した名前 (\d+)、", open(sys.argv[2], encoding="utf-8").read())
if told != [str(len(names))] or len(names) == sum(len(r["added"]) for r in runs):
    print(f"summary counts {told} names; the report's records hold {len(names)}")
    sys.exit(1)
PY

# --- a boring that fails: reported, the others converted
rm -rf "$d/OUT" "$d/ALONE"
restore_tables
printf '1,1.00\r\n' >"$d/ARCH/SITE1/B-2/D10A.TXT"
status=0
run --batch --jobs 2 --report "$(host_path "$scratch/failing.json")" 'D:\ARCH' 'D:\OUT' >/dev/null 2>&1 || status=$?
[ $status -eq 2 ] || fail "a failing boring: exit status $status, not 2"
python3 - "$scratch/failing.json" <<'PY' || failed=1
import json, sys
runs = json.load(open(sys.argv[1], encoding="utf-8"))["runs"]
outcomes = [r["outcome"] for r in runs]
if outcomes != ["completed", "failed", "completed"] or "D10A.TXT" not in runs[1]["messages"][-1]:
    print("a failing boring:", outcomes, runs[1]["messages"])
    sys.exit(1)
PY
cp "$repo/examples/GANBAN/D10A.TXT" "$d/ARCH/SITE1/B-2/D10A.TXT"

# --- refusals and wrong arguments
mkdir -p "$d/EMPTY/SUB"
expect_status() {  # wanted what arguments...
  local wanted=$1 what=$2 status=0; shift 2
  run "$@" >/dev/null 2>&1 || status=$?
  [ $status -eq "$wanted" ] || fail "$what: exit status $status, not $wanted"
}
expect_status 1 "no boring" --batch 'D:\EMPTY' 'D:\OUT2'
expect_status 1 "the destination inside the source" --batch 'D:\ARCH' 'D:\ARCH\OUT'
expect_status 1 "the destination the source itself" --batch 'D:\ARCH' 'd:\arch\'
expect_status 1 "a root that is no path" --batch 'ARCH' 'D:\OUT2'
expect_status 64 "--jobs 0" --batch --jobs 0 'D:\ARCH' 'D:\OUT2'
expect_status 64 "--jobs without --batch" --jobs 2 'D:\GANBAN' 'D:\OUT2'
# A refused batch writes its reports all the same, saying why.
expect_refusal() {  # refusal arguments...
  local refusal=$1 status=0; shift
  rm -f "$scratch/refused.json" "$scratch/refused.html"
  run --batch --report "$(host_path "$scratch/refused.json")" --report "$(host_path "$scratch/refused.html")" \
    "$@" >/dev/null 2>&1 || status=$?
  [ $status -eq 1 ] || fail "$*: exit status $status, not 1"
  python3 - "$scratch/refused.json" "$scratch/refused.html" "$refusal" <<'PY' || fail "$*: the refused batch's report"
import json, sys
doc = json.load(open(sys.argv[1], encoding="utf-8"))
page = open(sys.argv[2], encoding="utf-8").read()
sys.exit(not (doc["refusal"] == sys.argv[3] and doc["runs"] == [] and doc["interrupted"] is False
              and doc["not_started"] == [] and sys.argv[3] in page))
PY
}
expect_refusal '変換するボーリングのフォルダがありません。 D:\EMPTY' 'D:\EMPTY' 'D:\OUT2'
expect_refusal '変換先のフォルダが変換元のフォルダの中にあります。' 'D:\ARCH' 'D:\ARCH\OUT'
expect_refusal '指定されたパスは正しくありません。 Q:\ARCHIVE' 'Q:\ARCHIVE' 'D:\OUT2'
# E: another drive letter for D:'s folder: a destination root on E: inside
# the archive lies inside it all the same.
if [ "$mode" = wine ]; then
  ln -sfn "$d" "$WINEPREFIX/dosdevices/e:"
  trap 'rm -f "$system32/Patdat32.ini" "$system32/Patdat.ini" "$WINEPREFIX/dosdevices/d:" "$WINEPREFIX/dosdevices/e:"; rm -rf "$scratch"' EXIT
else
  ln -s d "$scratch/root/e"
fi
expect_refusal '変換先のフォルダが変換元のフォルダの中にあります。' 'D:\ARCH' 'E:\arch\OUT'
[ ! -e "$d/ARCH/OUT" ] || fail "a batch into the archive through E: wrote into it"
# --jobs beyond what the batch can use is limited, and said; beyond any
# number, refused naming the limit.
status=0
run --batch --dry-run --jobs 100 'D:\ARCH' 'D:\OUT2' >/dev/null 2>"$scratch/jobs.err" || status=$?
[ $status -eq 0 ] || fail "--jobs 100: exit status $status, not 0"
[[ $(as_text <"$scratch/jobs.err") == *'同時に変換するボーリングの数を次の数にしました（--jobs の上限は 64 とボーリングの数です）: 3'* ]] \
  || fail "--jobs 100 was not said to be limited to the 3 borings"
status=0
run --batch --jobs 99999999999999999999 'D:\ARCH' 'D:\OUT2' >/dev/null 2>"$scratch/jobs.err" || status=$?
[ $status -eq 64 ] || fail "--jobs 99999999999999999999: exit status $status, not 64"
[[ $(as_text <"$scratch/jobs.err") == *'--jobs の数が大きすぎます（上限は 64）: 99999999999999999999'* ]] \
  || fail "--jobs 99999999999999999999 was not refused naming the limit"
[ ! -e "$d/OUT2" ] || fail "a refused batch made its destination"
if [ "$mode" = native ]; then
  # Two folders that differ only in letter case (possible on a Linux disk)
  # would go to one destination: both are refused, the rest converted.
  mkdir -p "$d/CASES/B-1" "$d/CASES/b-1" "$d/CASES/B-2"
  for b in B-1 b-1 B-2; do cp "$repo/examples/GANBAN/"* "$d/CASES/$b/"; done
  status=0
  run --batch --report "$scratch/cases.json" 'D:\CASES' 'D:\OUT3' >/dev/null 2>&1 || status=$?
  [ $status -eq 2 ] || fail "borings onto one destination: exit status $status, not 2"
  python3 - "$scratch/cases.json" <<'PY' || failed=1
import json, sys
runs = json.load(open(sys.argv[1], encoding="utf-8"))["runs"]
told = sorted((r["source"].upper(), r["outcome"]) for r in runs)
if told != [("D:\\CASES\\B-1\\", "refused"), ("D:\\CASES\\B-1\\", "refused"), ("D:\\CASES\\B-2\\", "completed")] \
        or not all("ほかのボーリングと同じフォルダ" in r["messages"][0] for r in runs if r["outcome"] == "refused"):
    print("borings onto one destination:", [(r["source"], r["outcome"], r["messages"]) for r in runs])
    sys.exit(1)
PY
  [ ! -e "$d/OUT3/B-1" ] || fail "a refused boring was converted"
fi

# --- a dry batch changes nothing and tells what the real one does
rm -rf "$d/OUT" "$d/CASES" "$d/OUT3"
restore_tables
snapshot() {
  (cd "$scratch/root" && find . -type d | sort && find . -type f -print0 | sort -z | xargs -0 sha256sum)
}
snapshot >"$scratch/before"
dry=0 real=0
run --batch --jobs 2 --dry-run --report "$(host_path "$scratch/dry.json")" 'D:\ARCH' 'D:\OUT' \
  >"$scratch/dry.out" 2>"$scratch/dry.err" || dry=$?
snapshot >"$scratch/after"
cmp -s "$scratch/before" "$scratch/after" || { fail "the dry batch changed the disk:"; first_differences "$scratch/before" "$scratch/after"; }
run --batch --jobs 1 --report "$(host_path "$scratch/real.json")" 'D:\ARCH' 'D:\OUT' >/dev/null 2>&1 || real=$?
[ $dry -eq $real ] || fail "dry batch exit status $dry, real $real"
# Every line of the dry batch says that it wrote nothing.
[ ! -s "$scratch/dry.out" ] || fail "the dry batch printed on standard output"
as_text <"$scratch/dry.err" | tr -d '\r' | python3 -c '
import re, sys
lines = sys.stdin.read().splitlines()
line = r"試行：\[\d/3\] 完了  D:\\ARCH\\SITE\d\\B-\d(\\GANBAN)? → D:\\OUT\\SITE\d\\B-\d（指摘 \d+）"
summary = (r"試行：完了 3、失敗 0、中止 0（全 3 本、\d+:\d\d）。共有の表に追加される名前 \d+、指摘 \d+。"
           r"ディスクは変更していません。")
if len(lines) != 4 or not all(re.fullmatch(line, l) for l in lines[:3]) or not re.fullmatch(summary, lines[3]):
    print("the dry batch printed:", *lines, sep="\n  ")
    sys.exit(1)
' || failed=1
python3 - "$scratch/dry.json" "$scratch/real.json" <<'PY' || failed=1
import json, sys
dry, real = (json.load(open(p, encoding="utf-8")) for p in sys.argv[1:3])
def files(doc): return [sorted((f["name"], f["bytes"], f["how"]) for f in r["files"]) for r in doc["runs"]]
def names(doc): return sorted((a["table"], a["name"]) for r in doc["runs"] for a in r["added"])
if dry["dry_run"] is not True or files(dry) != files(real) or names(dry) != names(real):
    print("the dry batch told other files or names than the real one")
    sys.exit(1)
PY
[ $failed -eq 0 ] && echo "the batches converted as expected"
exit $failed
