#!/usr/bin/env bash
# Converts the Ministry's 4.00 boring exchange file with the headless
# converter and compares every file of the destination folder and of the
# reference folder, byte for byte, with the expected files derived by hand
# (tests/expected/xml/). Then: the report of that run; the same file four
# folders deep, with a G10A.TXT and a D12A.TXT on disk beside it and in the
# base folder that the run must not read; a dry run that changes nothing;
# and the files the command line refuses.
#   check_xml_run.sh native build/mobu-convert
#   check_xml_run.sh wine   build-win64/mobu-convert.exe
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

# The reference folder as the sample drives have it, and no destination.
fresh_drives() {
  rm -rf "$d/DATA" "$d/PATDAT"
  cp -r "$repo/examples/PATDAT" "$d/"
}
# The folder of the file, its base folder and the reference folder after a
# run, against the expected files (without G10A.TXT where the file lies so
# deep that its base folder is another one than its folder).
same_as_expected() {  # what, base folder is the file's folder (yes/no)
  local what=$1 own_base=$2 want=$scratch/want
  rm -rf "$want"
  cp -r "$expected/DATA" "$want"
  [ "$own_base" = yes ] || rm "$want/SITE1/B-1/G10A.TXT"
  diff -r "$want" "$d/DATA" || fail "$what: the destination differs"
  diff -r "$expected/PATDAT" "$d/PATDAT" || fail "$what: the reference folder differs"
}
# What a completed run prints: the folder question and its answer, then the
# completion text.
printed_as_completed() {  # what
  printf '[StravoTR Mobu] ﾌｫﾙﾀﾞがありません。新規作成しますか？\nはい\n' >"$scratch/want-stderr"
  printf '変換が正常に終了しました。\n' >"$scratch/want-stdout"
  as_text <"$scratch/stderr" | tr -d '\r' | cmp -s - "$scratch/want-stderr" ||
    { fail "$1: standard error differs:"; as_text <"$scratch/stderr"; }
  as_text <"$scratch/stdout" | tr -d '\r' | cmp -s - "$scratch/want-stdout" ||
    { fail "$1: standard output differs:"; as_text <"$scratch/stdout"; }
}

# The file at D:\XML\BED0400.XML: its base folder is the folder it stands
# for, so the new main names' G10A.TXT is copied with the other files.
fresh_drives
mkdir "$d/XML"
cp "$sample" "$d/XML/BED0400.XML"
status=0
run --yes --report "$(host_path "$scratch/run.json")" ' D:\XML\BED0400.XML' 'D:\DATA\SITE1\B-1' \
  >"$scratch/stdout" 2>"$scratch/stderr" || status=$?
[ $status -eq 0 ] || fail "exit status $status"
printed_as_completed "the file"
same_as_expected "the file" yes
[ "$(ls -A "$d/XML")" = BED0400.XML ] || fail "something was written beside the file: $(ls -A "$d/XML")"
cmp -s "$sample" "$d/XML/BED0400.XML" || fail "the file changed"

# The report: the run's source is the file as typed, normalised; the
# destination's files with their sizes and how each came to be; the names
# added to the soil lists; the import's findings, each naming the file.
python3 - "$scratch/run.json" "$expected" "$repo/examples/PATDAT" <<'PY' || failed=1
import json, os, sys
report, expected, original = sys.argv[1:4]
failures = []
def check(what, actual, wanted):
    if actual != wanted:
        failures.append(f"{what}: {actual!r}, expected {wanted!r}")

doc = json.load(open(report, encoding="utf-8"))
check("dry_run", doc["dry_run"], False)
check("runs", len(doc["runs"]), 1)
run = doc["runs"][0]
xml = "D:\\XML\\BED0400.XML"
check("source", run["source"], xml)
check("destination", run["destination"], "D:\\DATA\\SITE1\\B-1\\")
check("outcome", run["outcome"], "completed")
check("messages", run["messages"], ["ﾌｫﾙﾀﾞがありません。新規作成しますか？"])

# The copies of the built files stay copies, except D10B.TXT, which the run
# builds again; X12.TXT is a copy of N12.tmp; the rest is written, the
# empty files of the presence tests too.
copied = {"D10A.TXT", "N5.TXT", "N12.TXT", "TITL2.TXT", "G10A.TXT", "X12.TXT"}
folder = os.path.join(expected, "DATA", "SITE1", "B-1")
wanted = {name: (os.path.getsize(os.path.join(folder, name)),
                 "copied" if name in copied else "written") for name in os.listdir(folder)}
told = {f["name"]: (f["bytes"], f["how"]) for f in run["files"]}
check("files told twice", len(told), len(run["files"]))
for name in sorted(set(wanted) | set(told)):
    check(f"file {name}", told.get(name), wanted.get(name))

# The lists gain the six names, each in the order the layers meet them.
def lines(path):
    with open(path, "rb") as f:
        return f.read().decode("cp932").split("\r\n")[:-1]
for table in ["XKISHITU.TXT", "KISHITU.TXT"]:
    before = set(lines(os.path.join(original, table)))
    gained = [line.split(",")[:2] for line in lines(os.path.join(expected, "PATDAT", table))
              if line not in before]
    check(f"added to {table}",
          [[a["code"], a["name"]] for a in run["added"] if a["table"] == table], gained)
check("added tables", sorted({a["table"] for a in run["added"]}), ["KISHITU.TXT", "XKISHITU.TXT"])

# The title values the target files cannot hold, as the file gives them:
# ボーリング名 and 調査名 (its lines 18, 15), 孔口標高 and 総削孔長 (75, 76),
# 調査期間 (57, 58), and the two 孔内水位 (1209, 1216), each with its depth,
# date, 削孔状況 and 水位種別備考.
check("title", run.get("title"), {
    "boring_name": "B-2", "survey_name": "○○共同溝土質調査(その2)", "ground_elevation": "0.23",
    "total_length": "23.00", "survey_period": {"start": "1999-05-01", "end": "1999-05-20"},
    "groundwater_levels": [
        {"depth": "-99.99", "date": "2001-05-20", "state": "2", "note": "水位無し"},
        {"depth": "5.05", "date": "2001-05-21", "state": "2", "note": "清水位、被圧"}]})

# The import's findings name the file, each after the path of its element
# (and its place among its kind). Its warnings: the ground elevation and the
# two groundwater levels, which the target files cannot hold (every record
# has its depth, the datum is JGD2011). Among the rest: each name changed by
# normalisation, with both texts; each new main name with its G10A.TXT code;
# the kinds of data with no place in the target files, with their counts.
imported = [f for f in run["findings"] if f["file"] == xml]
not_placed = "は変換先のファイルに入れる場所がないため、写しませんでした。"
check("warnings of the import",
      [(f["record"], f["field"], f["text"]) for f in imported if f["severity"] != "info"],
      [(75, None, f"標題情報/ボーリング基本情報/孔口標高：孔口標高 0.23 m {not_placed}"),
       (1209, None, f"コア情報/孔内水位 1 件目：孔内水位 -99.99 m（測定日 2001-05-20、2、水位無し）{not_placed}"),
       (1216, None, f"コア情報/孔内水位 2 件目：孔内水位 5.05 m（測定日 2001-05-21、2、清水位、被圧）{not_placed}")])
import re
def has(text, part):  # a number stands alone, not inside another one
    if isinstance(part, int):
        return re.search(rf"(?<![0-9.]){part}(?![0-9.])", text) is not None
    return part in text
def told_with(what, *parts):
    if not any(all(has(f["text"], p) for p in parts) for f in imported):
        failures.append(f"no finding of the file tells {what}")
told_with("the blank taken out of the first layer's name",
          "コア情報/工学的地質区分名現場土質名 1 件目：", "\u3000埋土（砂）", "「埋土（砂）」")
told_with("シルト混じり砂 read as シルト混り砂", "シルト混じり砂", "シルト混り砂")
told_with("the new main name 埋土（砂）", "埋土（砂）", 1001, "G10A.TXT")
told_with("the new main name 砂・シルト互層", "コア情報/工学的地質区分名現場土質名 8 件目：", "砂・シルト互層",
          1002, "G10A.TXT")
told_with("the four samples not carried", "コア情報/試料採取 1 件目ほか：", "試料採取", 4)
told_with("the codes of the two water levels not carried", "孔内水位_削孔状況コード", 2)
for f in imported:
    if "G10A.TXT" in f["text"] and has(f["text"], 1003):
        failures.append(f"a third new main name: {f['text']}")
# Then the conversion's own: the destination's third component cut to its
# two characters, and each name new to the soil lists, with its code.
W, I = "warning", "info"
findings = [(W, "CNT.TXT", 1, None, "「SITE1」は 2 文字の欄に収まらないため、「SI」だけを書きました。")]
for record, code, name in [(1, 1002, "埋土（砂）"), (2, 1003, "シルト質砂"), (3, 1004, "シルト混り砂"),
                           (8, 1005, "砂・シルト互層"), (9, 1006, "礫"), (10, 1007, "軟岩")]:
    findings.append((I, "X1.txt", record, 3, f"土質名「{name}」は土質一覧になかったため、新しいコード "
                                             f"{code} を付けて KISHITU.TXT と XKISHITU.TXT に追加しました。"))
others = [(f["severity"], f["file"], f["record"], f["field"], f["text"])
          for f in run["findings"] if f["file"] != xml]
check("findings of the conversion", others, findings)

for failure in failures:
    print("report:", failure)
sys.exit(1 if failures else 0)
PY

# The same file four folders deep converts to the same files: neither the
# G10A.TXT and D12A.TXT beside it nor those of its base folder D:\A\B\C\ on
# disk are read (their codes would name other soils in X1.txt), and none is
# copied. Its base folder is not its folder, so no G10A.TXT is copied.
fresh_drives
mkdir -p "$d/A/B/C/D"
cp "$sample" "$d/A/B/C/D/BED0400.XML"
for folder in "$d/A/B/C" "$d/A/B/C/D"; do
  printf '1001,,礫,\r\n1002,,粘土,\r\n300,,腐植土,\r\n' | iconv -f UTF-8 -t CP932 >"$folder/G10A.TXT"
  printf '1,粘土,\r\n' | iconv -f UTF-8 -t CP932 >"$folder/D12A.TXT"
done
status=0
run --yes 'D:\A\B\C\D\BED0400.XML' 'D:\DATA\SITE1\B-1' >"$scratch/stdout" 2>"$scratch/stderr" || status=$?
[ $status -eq 0 ] || fail "four folders deep: exit status $status"
printed_as_completed "four folders deep"
same_as_expected "four folders deep" no
[ "$(cd "$d/A" && find . | sort | tr '\n' ' ')" = \
  ". ./B ./B/C ./B/C/D ./B/C/D/BED0400.XML ./B/C/D/D12A.TXT ./B/C/D/G10A.TXT ./B/C/D12A.TXT ./B/C/G10A.TXT " ] ||
  fail "four folders deep: something was written beside the file: $(cd "$d/A" && find .)"

# A dry run leaves every file and folder under the drives as it was.
fresh_drives
snapshot() {
  (cd "$scratch/root" && find . -type d -printf '%p %T@\n' | sort &&
    find . -type f -print0 | sort -z | xargs -0 sha256sum)
}
snapshot >"$scratch/before"
status=0
run --yes --dry-run 'D:\XML\BED0400.XML' 'D:\DATA\SITE1\B-1' >"$scratch/stdout" 2>"$scratch/stderr" || status=$?
[ $status -eq 0 ] || fail "dry run: exit status $status"
[ "$(as_text <"$scratch/stdout" | tr -d '\r')" = '試行：変換が正常に終了しました。ディスクは変更していません。' ] ||
  { fail "dry run: standard output:"; as_text <"$scratch/stdout"; }
snapshot >"$scratch/after"
cmp -s "$scratch/before" "$scratch/after" ||
  { fail "the dry run changed the disk:"; first_differences "$scratch/before" "$scratch/after"; }

# Files the command line refuses before anything is written: exit status 1,
# the reason under the file's name, no destination file, the tables as they
# were, and a report of a refused run that names the file. A file that is not well-formed is named with the line of the fault
# (the column is the parser's).
refused() {  # what, file (under D:\XML), pattern the standard error must match
  local what=$1 file=$2 pattern=$3 got=0
  rm -rf "$d/DATA"
  run --yes --report "$(host_path "$scratch/refused.json")" "D:\\XML\\$file" 'D:\DATA\SITE1\B-1' \
    >"$scratch/stdout" 2>"$scratch/stderr" || got=$?
  [ $got -eq 1 ] || fail "$what: exit status $got, not 1"
  as_text <"$scratch/stderr" | tr -d '\r' >"$scratch/err"
  grep -qxE -- "$pattern" "$scratch/err" && [ "$(wc -l <"$scratch/err")" -eq 1 ] ||
    { fail "$what: standard error:"; cat "$scratch/err"; }
  [ ! -s "$scratch/stdout" ] || { fail "$what: standard output:"; as_text <"$scratch/stdout"; }
  [ -z "$(find "$d/DATA" -type f 2>/dev/null)" ] || fail "$what: a destination file was written"
  diff -r "$repo/examples/PATDAT" "$d/PATDAT" >/dev/null || fail "$what: the tables changed"
  # The report tells the refusal of the file, with the message shown.
  python3 - "$scratch/refused.json" "D:\\XML\\$file" "$scratch/err" <<'PY' || fail "$what: the report"
import json, sys
run = json.load(open(sys.argv[1], encoding="utf-8"))["runs"][0]
shown = open(sys.argv[3], encoding="utf-8").read().rstrip("\n").split("] ", 1)[1]
wanted = {"source": sys.argv[2], "outcome": "refused", "messages": [shown], "files": [], "added": []}
got = {key: run[key] for key in wanted}
if got != wanted:
    print(f"{got!r}, expected {wanted!r}")
    sys.exit(1)
PY
}
printf '<?xml version="1.0" encoding="UTF-8"?>\n<ボーリング情報 DTD_version="4.00">\n<コア情報>\n</ボーリング情報>\n' >"$d/XML/BROKEN.XML"
refused "not well-formed" BROKEN.XML '\[D:\\XML\\BROKEN\.XML\] XML として読めません（4 行 [1-9][0-9]* 桁目）。'
printf '<?xml version="1.0" encoding="UTF-8"?>\n<ボーリング交換 DTD_version="4.00"/>\n' >"$d/XML/ROOT.xml"
refused "another root" ROOT.xml '\[D:\\XML\\ROOT\.xml\] .*「ボーリング情報」.*'
printf '<?xml version="1.0" encoding="UTF-8"?>\n<ボーリング情報 DTD_version="5.00"/>\n' >"$d/XML/V500.XML"
refused "an unknown version" V500.XML '\[D:\\XML\\V500\.XML\] .*5\.00.*'
refused "a missing file" NONE.XML '\[D:\\XML\\NONE\.XML\] 指定されたパスは正しくありません。'

[ $failed -eq 0 ] && echo "every file as expected"
exit $failed
