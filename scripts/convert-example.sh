#!/usr/bin/env bash
# Converts the sample boring of examples/ with the headless converter: installs
# what the native build needs, builds only mobu-convert in build/ (configured as
# scripts/build.sh configures it, so that the test command goes on from there),
# lays the sample out as drives C: and D: under build/example/, converts
# D:\GANBAN into D:\DATA\SITE1\B-1 with a JSON and an HTML report, and prints
# the report's summary.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh native
echo "== mobu-convert をビルドしています（build/）。はじめてのときは数分かかります。"
# The build's own output only when it fails (a first build prints a line a
# source file); meanwhile a line at each tenth of Ninja's numbered steps
# ("[12/70] Building …") shows that it goes on. CMake's look at its globbed
# folders comes first as a step 0 of its own ("[0/2] Re-checking …"), and a
# rerun of CMake as a short build before the real one: a new count of steps
# starts the tenths again.
build_progress() {
  local line step steps counted=0 shown=-1 tenth
  while IFS= read -r line; do
    printf '%s\n' "$line" >>"$log"
    [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]] || continue
    step=${BASH_REMATCH[1]} steps=${BASH_REMATCH[2]}
    (( step > 0 )) || continue
    (( steps == counted )) || { counted=$steps; shown=-1; }
    tenth=$(( step * 10 / steps ))
    if (( tenth > shown )); then
      shown=$tenth
      echo "   ビルド $step/$steps"
    fi
  done
}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! scripts/build.sh build mobu-convert 2>&1 | build_progress; then
  cat "$log" >&2
  exit 1
fi

source scripts/example-drives.sh
root=$PWD/build/example
example_drives "$root"
# On Linux the converter takes a report file as a host path.
json=$root/report.json html=$root/report.html
echo "== mobu-convert --yes --report build/example/report.json --report build/example/report.html" \
     "D:\\GANBAN D:\\DATA\\SITE1\\B-1   （D: は build/example/d）"
status=0
MOBU_ROOT=$root build/mobu-convert --yes --report "$json" --report "$html" \
  'D:\GANBAN' 'D:\DATA\SITE1\B-1' || status=$?
echo "== 終了コード $status。レポート: build/example/report.json、build/example/report.html"
[ -f "$json" ] || { echo "レポートが書かれていません。" >&2; exit $((status ? status : 1)); }

PYTHONIOENCODING=utf-8 python3 - "$json" <<'PY'
import collections, json, sys
doc = json.load(open(sys.argv[1], encoding="utf-8"))
outcomes = {"completed": "完了", "refused": "中止（確認で止まりました）", "failed": "失敗"}
hows = {"copied": "コピー", "renamed": "名前を変更", "written": "書き込み", "reworked": "書き直し"}
severities = {"warning": "警告", "info": "情報"}
shown = 20  # findings listed here; the HTML report has them all
for run in doc["runs"]:
    print(f"{run['source']} → {run['destination']}")
    print(f"結果: {outcomes.get(run['outcome'], run['outcome'])}")
    print(f"メッセージ: {len(run['messages'])} 件")
    for message in run["messages"]:
        print("  " + message.replace("\n", "\n  "))
    counts = collections.Counter(f["how"] for f in run["files"])
    detail = "、".join(f"{text} {counts[how]}" for how, text in hows.items() if counts[how])
    print(f"書き込んだファイル: {len(run['files'])} 件" + (f"（{detail}）" if detail else ""))
    # A name counts once: a new soil name goes to both KISHITU.TXT and
    # XKISHITU.TXT, which hold one list of names; L1.txt-L3.txt each its own.
    names = {("KISHITU.TXT" if a["table"] == "XKISHITU.TXT" else a["table"], a["name"])
             for a in run["added"]}
    print(f"共有の表に追加した名前: {len(names)} 件（表に書き足した行 {len(run['added'])}）")
    for record in run["added"]:
        print(f"  {record['table']}  {record['code']}  {record['name']}")
    counts = collections.Counter(f["severity"] for f in run["findings"])
    detail = "、".join(f"{text} {counts[s]}" for s, text in severities.items() if counts[s])
    print(f"指摘: {len(run['findings'])} 件" + (f"（{detail}）" if detail else ""))
    for finding in run["findings"][:shown]:
        where = f"{finding['record']} 行目" + (f" {finding['field']} 項目" if finding["field"] else "")
        print(f"  {severities.get(finding['severity'], finding['severity'])}  {finding['file']} {where}: "
              f"{finding['text']}")
    if len(run["findings"]) > shown:
        print(f"  ほか {len(run['findings']) - shown} 件は HTML のレポートにあります。")
PY
exit $status
