#!/usr/bin/env bash
# Converts the sample boring with two report files and checks the report
# against what was derived by hand: both files alike; the outcome and the
# message box; every file of the destination, with the size of its expected
# file (tests/expected/example/) and how the run made it; no step skipped
# (the sample has every source); the records added to the shared tables, as
# the expected tables gain them; every finding; a second conversion into the
# same folder that reads the first one's N12.TXT, with its warning; and a
# report file of another format refused.
#   check_report.sh native build/mobu-convert
#   check_report.sh wine   build-win64/mobu-convert.exe
set -euo pipefail
mode=$1 converter=$2
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
source "$here/example_converter.sh"
example_converter "$mode" "$converter"

status=0
run --yes --report "$(host_path "$scratch/a.json")" 'D:\GANBAN' \
    --report "$(host_path "$scratch/b.JSON")" 'D:\DATA\SITE1\B-1' >/dev/null 2>&1 || status=$?
[ $status -eq 0 ] || { echo "exit status $status"; exit 1; }
cmp -s "$scratch/a.json" "$scratch/b.JSON" || { echo "the two report files differ"; exit 1; }

python3 - "$scratch/a.json" "$repo/tests/expected/example" "$repo/examples/PATDAT" <<'PY'
import json, os, sys
report, expected, original = sys.argv[1], sys.argv[2], sys.argv[3]
failures = []
def check(what, actual, wanted):
    if actual != wanted:
        failures.append(f"{what}: {actual!r}, expected {wanted!r}")

doc = json.load(open(report, encoding="utf-8"))
check("dry_run", doc["dry_run"], False)
check("runs", len(doc["runs"]), 1)
run = doc["runs"][0]
check("source", run["source"], "D:\\GANBAN\\")
check("destination", run["destination"], "D:\\DATA\\SITE1\\B-1\\")
check("outcome", run["outcome"], "completed")
check("messages", run["messages"], ["ﾌｫﾙﾀﾞがありません。新規作成しますか？"])
check("skipped", run["skipped"], [])

# How each file came to be, derived by hand from the sample's source files:
# copies keep "copied" unless a later step changed them.
renamed = {"N3.TXT", "N5.TXT", "N11.TXT", "N12.TXT"}        # from D20, D30, G90, D60
reworked = {"N4.TXT", "N7.TXT", "G33.TXT"}                  # G33.TXT alone has the older layout
copied = {"D10A.TXT", "D12A.TXT", "D40.txt", "G10.TXT", "G10A.TXT", "G30.TXT", "G31.TXT",
          "G32.TXT", "G34.TXT", "G35.TXT", "G40.txt", "G41.TXT", "G41A.txt", "G41B.txt",
          "G72.TXT", "N13.TXT", "N3_1.txt", "N5.hd2", "N5.hed", "TITL1.TXT", "TITL2.TXT",
          "X12.TXT", "X5.hed", "X5.hd2"}
folder = os.path.join(expected, "DATA", "SITE1", "B-1")
wanted = {}
for name in sorted(os.listdir(folder)):
    how = ("renamed" if name in renamed else "reworked" if name in reworked
           else "copied" if name in copied else "written")
    wanted[name] = (os.path.getsize(os.path.join(folder, name)), how)
told = {f["name"]: (f["bytes"], f["how"]) for f in run["files"]}
check("files told twice", len(told), len(run["files"]))
for name in sorted(set(wanted) | set(told)):
    check(f"file {name}", told.get(name), wanted.get(name))

# The records the expected tables gain, in the order the run adds them: the
# title table first, then the added soil list, then the main one.
def lines(path):
    with open(path, "rb") as f:
        return f.read().decode("cp932").split("\r\n")[:-1]
added = []
for table in ["L1.txt", "L2.txt", "L3.txt", "XKISHITU.TXT", "KISHITU.TXT"]:
    before = set(lines(os.path.join(original, table)))
    for line in lines(os.path.join(expected, "PATDAT", table)):
        if line not in before:
            fields = line.split(",")
            added.append({"table": table, "code": fields[0], "name": fields[1].strip(" ")})
check("added", run["added"], added)

# Every place where the sample loses or replaces something, found by reading
# its source files and tables, in the order the run meets them.
W, I = "warning", "info"
findings = [
    (W, "CNT.TXT", 5, None, "元の CNT.TXT の 5 番目の値「21」は 20 を超えるため、「2」に置き換えました。"),
    (W, "CNT.TXT", 1, None, "「SITE1」は 2 文字の欄に収まらないため、「SI」だけを書きました。"),
    (I, "titl02.txt", 32, None, "コード「4」は L2.txt にないため、名前の代わりにコードをそのまま書きました。"),
    (W, "D10A.TXT", 4, 2, "G10.TXT の最初の深度 10.00 以深は G10.TXT のレコードに置き換えたため、"
                          "D10A.TXT の 4 件目（深度 12.30）から後は使われません。"),
    # N7.TXT is the sample's G50.TXT renamed: its findings name G50.TXT first.
    (W, "N7.TXT", 2, 2, "G50.TXT（N7.TXT の 2 行目）：「埋土盛土」は 6 バイトの欄に収まらないため、「埋土盛」だけを書きました。"),
    (W, "N7.TXT", 2, 6, "G50.TXT（N7.TXT の 2 行目）：「礫混り粘土」は 8 バイトの欄に収まらないため、「礫混り粘」だけを書きました。"),
    (W, "N7.TXT", 3, 6, "G50.TXT（N7.TXT の 3 行目）：「a礫混り粘」は 8 バイトの欄に収まらないため、「a礫混り 」だけを書きました。"),
    (W, "N7.TXT", 5, 6, "G50.TXT（N7.TXT の 5 行目）：「玉石混り砂礫」は 8 バイトの欄に収まらないため、「玉石混り」だけを書きました。"),
    (I, "G33.TXT", 1, None, "G33.TXT は旧形式（番号・深度・コード 1 つ）だったため、"
                            "現在の形式（コード 2 つ、2 つ目は空）に書き換えました。"),
    (I, "X1.txt", 3, 3, "土質名「砂とシルトの互層」は土質一覧になかったため、新しいコード 1002 を付けて "
                        "KISHITU.TXT と XKISHITU.TXT に追加しました。"),
    (I, "X1.txt", 4, 3, "土質名「高有機質土とシルトの互層」は土質一覧になかったため、新しいコード 1003 を付けて "
                        "KISHITU.TXT と XKISHITU.TXT に追加しました。"),
    (I, "X1.txt", 5, 3, "土質名「腐植土」は土質一覧になかったため、新しいコード 1004 を付けて "
                        "KISHITU.TXT と XKISHITU.TXT に追加しました。"),
    (W, "X11.txt", 3, 4, "コード「45」は l10.txt にないため、その名前は空のままです。"),
    (W, "X11.txt", 4, 4, "コード「7」は l10.txt にないため、その名前は空のままです。"),
    (W, "X3.txt", 3, None, "N3_1.txt のレコードが本体より少ないため、3 行目から N3_1.txt の値は空です。"),
    (W, "X3.txt", 3, 3, "「01020305」は 6 文字の欄に収まらないため、「010203」だけを書きました。"),
    (W, "R31.txt", 1, 3, "「123」は 2 文字の欄に収まらないため、「23」だけを書きました。"),
    (W, "R41.txt", 1, 5, "「1234」は 3 文字の欄に収まらないため、「234」だけを書きました。"),
    (W, "R41.txt", 2, None, "G41B.txt のレコードが途中で切れているため、2 行目から G41B.txt の値は空です。"),
    (W, "R72.txt", 2, 7, "「粘土」は 3 バイトの欄に収まらないため、「粘 」だけを書きました。"),
    (W, "R72.txt", 2, 4, "「1234」は 3 文字の欄に収まらないため、「234」だけを書きました。"),
    (W, "R72.txt", 3, 7, "コード「9」は L18b.txt にないため、その名前は空のままです。"),
    (W, "X6.txt", 4, 4, "コード「9」は L23.txt にないため、その名前は空のままです。"),
    (W, "X7.txt", 7, None, "区分コード 99 は L8.txt にないため、このレコードの区分とその値「礫」は書かれていません。"),
]
told = [(f["severity"], f["file"], f["record"], f["field"], f["text"]) for f in run["findings"]]
for i in range(max(len(told), len(findings))):
    check(f"finding {i + 1}", told[i] if i < len(told) else None,
          findings[i] if i < len(findings) else None)
for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
PY

# A second conversion into the same folder from a source without D60.TXT:
# N12.TXT is the first run's, read as it is, and the report warns of it
# once (the fresh run above had no such warning among its findings). X12.TXT
# and its work file are taken away first, so that they can only come back
# from that N12.TXT.
cp -r "$d/GANBAN" "$d/GANBAN2"
rm "$d/GANBAN2/D60.TXT" "$d/DATA/SITE1/B-1/X12.TXT" "$d/DATA/SITE1/B-1/N12.tmp"
status=0
run --report "$(host_path "$scratch/again.json")" 'D:\GANBAN2' 'D:\DATA\SITE1\B-1' >/dev/null 2>&1 || status=$?
[ $status -eq 0 ] || { echo "a conversion over an earlier one: exit status $status"; exit 1; }
cmp -s "$d/DATA/SITE1/B-1/X12.TXT" "$repo/tests/expected/example/DATA/SITE1/B-1/X12.TXT" ||
  { echo "X12.TXT was not made from the N12.TXT of the earlier conversion"; exit 1; }
python3 - "$scratch/again.json" <<'PY'
import json, sys
run = json.load(open(sys.argv[1], encoding="utf-8"))["runs"][0]
earlier = "（以前の変換の残り）です。"
told = [f for f in run["findings"] if f["file"] == "N12.TXT" or earlier in f["text"]]
wanted = [{"severity": "warning", "file": "N12.TXT", "record": 1, "field": None,
           "text": "N12.TXT は今回の変換で書いたものではなく、変換の前からこのフォルダにあったもの"
                   "（以前の変換の残り）です。そのまま読んで変換しました。"}]
if told != wanted:
    print(f"the findings of an earlier conversion's file: {told!r}, expected {wanted!r}")
    sys.exit(1)
PY

# Without Patdat.ini in the system folder, X6.txt and X7.txt are not written
# and every other file is as before; the run completes and says so, on its
# console and in its report: a skipped step and a warning for each.
system32=${system32:-$scratch/root/c/WINDOWS/SYSTEM32}
mv "$system32/Patdat.ini" "$scratch/Patdat.ini.kept"
status=0
run --yes --report "$(host_path "$scratch/no-ini.json")" 'D:\GANBAN' 'D:\DATA\SITE1\B-3' >"$scratch/no-ini.out" 2>"$scratch/no-ini.err" ||
  status=$?
mv "$scratch/Patdat.ini.kept" "$system32/Patdat.ini"
[ $status -eq 0 ] || { echo "a run without Patdat.ini: exit status $status"; exit 1; }
# The completion text alone on standard output, as always; the outputs left
# out beside the message boxes.
printf '%s\n' "変換が正常に終了しました。" >"$scratch/no-ini.wanted"
printf '%s\n' "[StravoTR Mobu] ﾌｫﾙﾀﾞがありません。新規作成しますか？" "はい" \
  "X6.txt は作りませんでした（Patdat.ini がありません）。" \
  "X7.txt は作りませんでした（Patdat.ini がありません）。" >"$scratch/no-ini.wanted-err"
as_text <"$scratch/no-ini.out" | tr -d '\r' | cmp -s - "$scratch/no-ini.wanted" ||
  { echo "a run without Patdat.ini printed:"; as_text <"$scratch/no-ini.out"; exit 1; }
as_text <"$scratch/no-ini.err" | tr -d '\r' | cmp -s - "$scratch/no-ini.wanted-err" ||
  { echo "a run without Patdat.ini told:"; as_text <"$scratch/no-ini.err"; exit 1; }
for name in "$d/DATA/SITE1/B-3/"*; do
  name=${name##*/}
  case $name in CNT.TXT) continue ;; esac  # holds the destination's name
  cmp -s "$d/DATA/SITE1/B-3/$name" "$repo/tests/expected/example/DATA/SITE1/B-1/$name" ||
    { echo "without Patdat.ini, $name differs from the expected file"; exit 1; }
done
diff <(ls "$repo/tests/expected/example/DATA/SITE1/B-1" | grep -v -x -e X6.txt -e X7.txt) \
  <(ls "$d/DATA/SITE1/B-3") >/dev/null ||
  { echo "without Patdat.ini, the files written are not those expected but X6.txt and X7.txt"; exit 1; }
python3 - "$scratch/no-ini.json" <<'PY'
import json, sys
run = json.load(open(sys.argv[1], encoding="utf-8"))["runs"][0]
failures = []
reason = "Patdat.ini がありません"
wanted_skipped = [{"output": out, "source": "Patdat.ini", "reason": reason} for out in ["X6.txt", "X7.txt"]]
if run["outcome"] != "completed":
    failures.append(f"outcome {run['outcome']!r}")
if run["skipped"] != wanted_skipped:
    failures.append(f"skipped: {run['skipped']!r}, expected {wanted_skipped!r}")
advice = ("Windows のシステムフォルダにある Patdat.ini の 2 行目に、L8.txt、L9.txt、L22.txt "
          "のあるフォルダを書いてから、変換し直してください。")
wanted = [{"severity": "warning", "file": "Patdat.ini", "record": 1, "field": None,
           "text": f"{out} は作りませんでした（{reason}）。{advice}"} for out in ["X6.txt", "X7.txt"]]
told = [f for f in run["findings"] if f["file"] == "Patdat.ini"]
if told != wanted:
    failures.append(f"findings of Patdat.ini: {told!r}, expected {wanted!r}")
for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
PY

status=0
run --report "$(host_path "$scratch/r.txt")" 'D:\GANBAN' 'D:\DATA\SITE1\B-2' >/dev/null 2>&1 || status=$?
[ $status -eq 64 ] || { echo "a report file named .txt: exit status $status, expected 64"; exit 1; }
[ ! -e "$d/DATA/SITE1/B-2" ] || { echo "a refused command line converted"; exit 1; }

# The help is no mistake: it goes to standard output and the status is 0.
status=0
run --help >"$scratch/help" 2>/dev/null || status=$?
[ $status -eq 0 ] || { echo "--help: exit status $status, expected 0"; exit 1; }
grep -q -- '--report' "$scratch/help" || { echo "--help printed no usage"; exit 1; }
echo "the report as expected"
