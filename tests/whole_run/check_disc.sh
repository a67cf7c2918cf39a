#!/usr/bin/env bash
# A delivery disc converted as a whole: beside its two borings
# (BORING\DATA\BED0001.XML and BED0002.XML, the Ministry's 4.00 example) the
# disc holds an index file, the management files of its folders (whose root
# elements are others than a boring's), a definition and a log in PDF
# (tests/whole_run/disc/). The other XML files are passed by: not converted,
# not counted among the borings, listed in the report's passed_by and in the
# page's overview, counted on the summary line; the batch ends with exit
# status 0. Every destination file and the tables are compared byte for byte
# with the expected files derived by hand (tests/expected/xml/). A dry batch
# and one of two jobs pass the same files by. Then the variants: a management
# file cut after its root's start tag is passed by all the same; a boring
# cut in the middle and a file of garbage are borings that are refused (exit
# status 2); a single run of the index file is refused.
#   check_disc.sh native build/mobu-convert
#   check_disc.sh wine   build-win64/mobu-convert.exe
set -euo pipefail
mode=$1 converter=$2
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
expected=$repo/tests/expected/xml
sample=$repo/tests/import/data/samples/BED0400.XML
source "$here/example_converter.sh"
example_converter "$mode" "$converter"
failed=0
fail() { echo "$*"; failed=1; }

# The disc at D:\DISC, the reference folder as the sample drives have it.
fresh_disc() {
  rm -rf "$d/DISC" "$d/OUT" "$d/OUT2" "$d/PATDAT"
  cp -r "$repo/examples/PATDAT" "$d/"
  cp -r "$here/disc" "$d/DISC"
  cp "$sample" "$d/DISC/BORING/DATA/BED0001.XML"
  cp "$sample" "$d/DISC/BORING/DATA/BED0002.XML"
}
snapshot() {  # the files under a folder, with their sums
  (cd "$1" && find . -type d | sort && find . -type f -print0 | sort -z | xargs -0 sha256sum)
}

# What the batch of the disc must write: each boring's files as the single
# run of the example writes them into D:\DATA\SITE1\B-1, but for CNT.TXT,
# whose first three lines come from the destination's components 3 to 5
# (D:\OUT\BORING\DATA\BED000n: "BO", "DATA", "BED000n"), and without
# G10A.TXT (the base folder of D:\DISC\BORING\DATA\BED000n.XML, its first
# four components, is not its folder). The tables gain the six names once.
want=$scratch/want
for boring in BED0001 BED0002; do
  mkdir -p "$want/BORING/DATA"
  cp -r "$expected/DATA/SITE1/B-1" "$want/BORING/DATA/$boring"
  rm "$want/BORING/DATA/$boring/G10A.TXT"
  printf 'BO\r\nDATA\r\n%s\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n' "$boring" >"$want/BORING/DATA/$boring/CNT.TXT"
done

# The console's lines: one per boring, then the summary, which counts the
# three files passed by apart from the borings.
check_console() {  # what, file of standard error, dry (yes/no), completed, refused
  local what=$1 err=$2 dry=$3 completed=$4 refused=$5
  as_text <"$err" | tr -d '\r' >"$scratch/console"
  python3 - "$scratch/console" "$dry" "$completed" "$refused" <<'PY' || fail "$what: the console"
import re, sys
lines = open(sys.argv[1], encoding="utf-8").read().splitlines()
dry, completed, refused = sys.argv[2] == "yes", int(sys.argv[3]), int(sys.argv[4])
prefix = "試行：" if dry else ""
summary = (re.escape(prefix + f"完了 {completed}、失敗 0、中止 {refused}（全 2 本、") + r"\d+:\d\d" +
           re.escape("）。ボーリングでない XML の見送り 3、共有の表に追加") + r"(した|される)名前 \d+、指摘 \d+。" +
           (re.escape("ディスクは変更していません。") if dry else ""))
progress = [l for l in lines if re.fullmatch(re.escape(prefix) + r"\[\d/2\] .*", l)]
if len(progress) != 2 or not re.fullmatch(summary, lines[-1]):
    print("the console:", *lines, sep="\n  ")
    sys.exit(1)
PY
}

# The report: the three files passed by in path order, each naming its root
# element; the runs of the two borings.
check_report() {  # what, report, outcome of BED0002 and the pattern of its messages
  python3 - "$2" "$3" "$4" <<'PY' || fail "$1: the report"
import json, re, sys
doc = json.load(open(sys.argv[1], encoding="utf-8"))
second_outcome, second_message = sys.argv[2], sys.argv[3]
failures = []
def reason(root):
    return f"ボーリング交換用データではないため、変換しませんでした（最上位の要素が「{root}」です）。"
passed = [{"source": "D:\\DISC\\BORING\\BORING.XML", "reason": reason("BORINGDATA")},
          {"source": "D:\\DISC\\INDEX_D.XML", "reason": reason("INDEXDATA")},
          {"source": "D:\\DISC\\REPORT\\REPORT.XML", "reason": reason("reportdata")}]
if doc["passed_by"] != passed:
    failures.append(f"passed_by: {doc['passed_by']!r}")
if doc["refusal"] is not None or doc["not_started"] != [] or doc["interrupted"] is not False:
    failures.append("the batch as a whole")
# (A run refused before its checks names its destination as the batch gave it.)
runs = [(r["source"], r["destination"].rstrip("\\"), r["outcome"]) for r in doc["runs"]]
data, out = "D:\\DISC\\BORING\\DATA\\", "D:\\OUT\\BORING\\DATA\\"
wanted = [(data + "BED0001.XML", out + "BED0001", "completed"),
          (data + "BED0002.XML", out + "BED0002", second_outcome)]
if runs != wanted:
    failures.append(f"runs: {runs!r}")
question = "ﾌｫﾙﾀﾞがありません。新規作成しますか？"
if doc["runs"] and doc["runs"][0]["messages"] != [question]:
    failures.append(f"messages of the first: {doc['runs'][0]['messages']!r}")
messages = doc["runs"][1]["messages"] if len(doc["runs"]) > 1 else []
if len(messages) != 1 or not re.fullmatch(second_message, messages[0]):
    failures.append(f"messages of the second: {messages!r}")
for failure in failures:
    print("report:", failure)
sys.exit(1 if failures else 0)
PY
}

# --- the disc as delivered: a dry batch of two jobs, then the real one
fresh_disc
snapshot "$scratch/root" >"$scratch/before"
status=0
run --batch --jobs 2 --dry-run --report "$(host_path "$scratch/dry.json")" 'D:\DISC' 'D:\OUT' \
  >"$scratch/out" 2>"$scratch/err" || status=$?
[ $status -eq 0 ] || { fail "dry batch: exit status $status"; as_text <"$scratch/err"; }
snapshot "$scratch/root" >"$scratch/after"
cmp -s "$scratch/before" "$scratch/after" || fail "the dry batch changed the disk"
check_console "dry batch" "$scratch/err" yes 2 0
check_report "dry batch" "$scratch/dry.json" completed "ﾌｫﾙﾀﾞがありません。新規作成しますか？"

snapshot "$d/DISC" >"$scratch/disc-before"
status=0
run --batch --jobs 1 --report "$(host_path "$scratch/disc.json")" --report "$(host_path "$scratch/disc.html")" \
  'D:\DISC' 'D:\OUT' >"$scratch/out" 2>"$scratch/err" || status=$?
[ $status -eq 0 ] || { fail "the disc: exit status $status"; as_text <"$scratch/err"; }
[ ! -s "$scratch/out" ] || fail "the disc: standard output is not empty"
check_console "the disc" "$scratch/err" no 2 0
check_report "the disc" "$scratch/disc.json" completed "ﾌｫﾙﾀﾞがありません。新規作成しますか？"
diff -r "$want" "$d/OUT" || fail "the disc: the destinations differ"
diff -r "$expected/PATDAT" "$d/PATDAT" || fail "the disc: the reference folder differs"
snapshot "$d/DISC" >"$scratch/disc-after"
cmp -s "$scratch/disc-before" "$scratch/disc-after" || fail "the disc changed"
# The page's overview lists the files passed by, each with why.
python3 - "$scratch/disc.html" <<'PY' || fail "the disc: the page"
import sys
page = open(sys.argv[1], encoding="utf-8").read()
overview = page[page.find('id="overview"'):page.find('<section class="run"')]
wanted = ["ボーリングでないため見送った XML ファイル（3 件）", "<td>D:\\DISC\\INDEX_D.XML</td>",
          "<td>D:\\DISC\\BORING\\BORING.XML</td>", "<td>D:\\DISC\\REPORT\\REPORT.XML</td>",
          "（最上位の要素が「INDEXDATA」です）。"]
missing = [w for w in wanted if w not in overview]
if missing:
    print("the overview lacks:", missing)
    sys.exit(1)
PY

# The same disc with two jobs into another root: the same files, the same
# files passed by.
rm -rf "$d/PATDAT"
cp -r "$repo/examples/PATDAT" "$d/"
status=0
run --batch --jobs 2 --report "$(host_path "$scratch/jobs.json")" 'D:\DISC' 'D:\OUT2' >/dev/null 2>&1 || status=$?
[ $status -eq 0 ] || fail "two jobs: exit status $status"
diff -r "$d/OUT" "$d/OUT2" >/dev/null || fail "two jobs: the destinations differ from one job's"
diff -r "$expected/PATDAT" "$d/PATDAT" >/dev/null || fail "two jobs: the reference folder differs"
python3 - "$scratch/jobs.json" "$scratch/disc.json" <<'PY' || fail "two jobs passed other files by"
import json, sys
jobs, one = (json.load(open(p, encoding="utf-8")) for p in sys.argv[1:3])
sys.exit(jobs["passed_by"] != one["passed_by"] or len(jobs["runs"]) != 2)
PY

# --- the variants, each a dry batch
variant() {  # what, wanted exit status, completed, refused, pattern of BED0002's message
  local what=$1 wanted=$2 status=0
  run --batch --dry-run --report "$(host_path "$scratch/variant.json")" 'D:\DISC' 'D:\OUT' \
    >/dev/null 2>"$scratch/err" || status=$?
  [ $status -eq "$wanted" ] || fail "$what: exit status $status, not $wanted"
  check_console "$what" "$scratch/err" yes "$3" "$4"
  check_report "$what" "$scratch/variant.json" "$([ "$4" -eq 0 ] && echo completed || echo refused)" "$5"
}
# A management file cut after its root's start tag still names its root.
fresh_disc
printf '<?xml version="1.0" encoding="Shift_JIS"?>\r\n<!DOCTYPE reportdata SYSTEM "REP04.DTD">\r\n<reportdata DTD_version="04">\r\n<報告書ファイ' |
  iconv -f UTF-8 -t CP932 >"$d/DISC/REPORT/REPORT.XML"
variant "a management file cut short" 0 2 0 "ﾌｫﾙﾀﾞがありません。新規作成しますか？"
# A boring cut in the middle is a boring, which its run refuses.
fresh_disc
head -c 40000 "$sample" >"$d/DISC/BORING/DATA/BED0002.XML"
variant "a boring cut in the middle" 2 1 1 "XML として読めません（[0-9]+ 行 [0-9]+ 桁目）。"
# So is a file of garbage.
fresh_disc
printf '\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR' >"$d/DISC/BORING/DATA/BED0002.XML"
variant "a file of garbage" 2 1 1 "XML として読めません（1 行 [0-9]+ 桁目）。"

# --- a single run of the index file is refused, as a file of another root
fresh_disc
status=0
run --yes 'D:\DISC\INDEX_D.XML' 'D:\OUT\INDEX' >"$scratch/out" 2>"$scratch/err" || status=$?
[ $status -eq 1 ] || fail "a single run of the index file: exit status $status, not 1"
[ "$(as_text <"$scratch/err" | tr -d '\r')" = \
  '[D:\DISC\INDEX_D.XML] ボーリング交換用データではありません（最上位の要素が「ボーリング情報」ではありません）。' ] ||
  { fail "a single run of the index file: standard error:"; as_text <"$scratch/err"; }
[ ! -e "$d/OUT" ] || fail "a single run of the index file wrote its destination"

[ $failed -eq 0 ] && echo "the disc converted as expected"
exit $failed
