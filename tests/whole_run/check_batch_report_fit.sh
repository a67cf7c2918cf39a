#!/usr/bin/env bash
# The HTML report of a batch whose names are long fits its page: nothing on
# it runs out of its box, at 1280 px wide and printed on A4 (page_fit.py
# measures every element in headless Chromium). The batch's work folder has
# a long Japanese name (that CNT.TXT's finding quotes), a boring's folder a
# long name of unbroken ASCII, the work's title of that boring (its picture's
# caption) is unbroken ASCII too, an exchange file so named gives findings
# whose file is its whole path, and a boring that fails says so with a long
# path in its message. A screenshot of the page is left beside the build.
#   check_batch_report_fit.sh build/mobu-convert SCREENSHOT
set -euo pipefail
converter=$1 screenshot=$2
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
source "$here/example_converter.sh"
example_converter native "$converter"
command -v chromium >/dev/null || { echo "chromium is missing: run scripts/install-deps.sh"; exit 1; }

work=令和六年度一級河川北山川水系南浦地区堤防強化対策工事に伴う地質調査業務委託成果品第二工区ボーリング柱状図
name=BOREHOLE_SHIGA_BED0906080004_KASEN_TEIBOU_KYOUKA_TAISAKU_CHISHITSU_CHOUSA_SEIKAHIN_DAI2KOUKU_B1
title=KASEN_TEIBOU_KYOUKA_TAISAKU_KOUJI_NI_TOMONAU_CHISHITSU_CHOUSA_GYOUMU_ITAKU_SEIKAHIN_DAI2KOUKU
boring=$d/ARCH/$work/$name/GANBAN
failing=$d/ARCH/$work/B-2/GANBAN
mkdir -p "$boring" "$failing"
cp "$repo/examples/GANBAN/"* "$boring/"
cp "$repo/examples/GANBAN/"* "$failing/"
# The work's title is the first line of TITL1.TXT (ASCII reads the same in
# Shift-JIS).
{ printf '%s\r\n' "$title"; tail -n +2 "$repo/examples/GANBAN/TITL1.TXT"; } >"$boring/TITL1.TXT"
# A record of D12.TXT cut short stops the N4.TXT rework: the boring fails.
printf '1,3.45,' >"$failing/D12.TXT"
cp "$repo/tests/import/data/samples/BED0400.XML" "$d/ARCH/$work/${name}_BED0400.XML"

status=0
run --batch --report "$scratch/report.html" --report "$scratch/report.json" 'D:\ARCH' 'D:\OUT' \
  >/dev/null 2>&1 || status=$?
[ $status -eq 2 ] || { echo "the batch ended with $status, not 2"; exit 1; }
# The page holds what makes it wide, or the check below proves nothing.
python3 - "$scratch/report.json" "$scratch/report.html" "$work" "$name" "$title" <<'PY'
import json, re, sys
report, page = json.load(open(sys.argv[1], encoding="utf-8")), open(sys.argv[2], encoding="utf-8").read()
work, name, title = sys.argv[3:]
outcomes = sorted(run["outcome"] for run in report["runs"])
files = {finding["file"] for run in report["runs"] for finding in run["findings"]}
texts = [finding["text"] for run in report["runs"] for finding in run["findings"]]
wanted = {
    "a completed text boring, an exchange file and a failed boring": outcomes == ["completed", "completed", "failed"],
    "the exchange file's path as a finding's file": any(name + "_BED0400.XML" in file for file in files),
    "a finding quoting the work's folder": any(work in text for text in texts),
    "the long title in a picture's caption": title in "".join(re.findall(r'class="caption"[^>]*>([^<]*)<', page)),
    "a failure naming a long path": any(work in message for run in report["runs"] for message in run["messages"][1:]),
}
missing = [what for what, held in wanted.items() if not held]
for what in missing:
    print("the page lacks", what)
sys.exit(1 if missing else 0)
PY
timeout 300 python3 "$here/page_fit.py" "$scratch/report.html" "$screenshot" "$scratch/profile"
[ -s "$screenshot" ] || { echo "no screenshot"; exit 1; }
echo "the batch report with long names fits its page at 1280 px and on A4"
