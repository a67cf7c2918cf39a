#!/usr/bin/env bash
# The HTML report of the sample boring, rendered in headless Chromium: the
# page Chromium builds names the program, its version and the time of the run,
# shows the folder question with its answer, holds the boring log picture with
# one band a layer of X1.txt (5), one point an N-value of X5.txt (4), the
# boring's name and the work's title as its caption and the N-value axis
# marked 0 to 50, and the findings and added names; a screenshot is left
# beside the build.
#   check_report_html.sh build/mobu-convert SCREENSHOT
set -euo pipefail
converter=$1 screenshot=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/example_converter.sh"
example_converter native "$converter"
command -v chromium >/dev/null || { echo "chromium is missing: run scripts/install-deps.sh"; exit 1; }

run --yes --report "$scratch/report.html" 'D:\GANBAN' 'D:\DATA\SITE1\B-1' >/dev/null 2>&1
# Flags for a machine without a network and without a sandbox for root.
browser() {
  timeout 120 chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --user-data-dir="$scratch/profile" "$@" 2>/dev/null
}
browser --dump-dom "file://$scratch/report.html" >"$scratch/dom.html"
version=$(sed -n 's/^#define MOBU_VERSION_TEXT "\(.*\)"$/\1/p' "$here/../../common/version.h")
python3 - "$scratch/dom.html" "$version" <<'PY'
import re, sys
dom = open(sys.argv[1], encoding="utf-8").read()
version = sys.argv[2]
failures = []
svg = re.search(r'<svg[^>]*class="boring-log".*?</svg>', dom, re.S)
if not svg:
    failures.append("no boring log picture")
else:
    picture = svg.group(0)
    layers = sum(d.count("M") for d in re.findall(r'class="layers" d="([^"]*)"', picture))
    dots = re.search(r'class="n-values" d="([^"]*)"', picture)
    points = dots.group(1).count("M") if dots else 0
    if layers != 5: failures.append(f"{layers} layer bands, expected 5")
    if points != 4: failures.append(f"{points} N-value points, expected 4")
    if "ボーリング名：Ｂ－１　県道１２号改良工事に伴う地質調査業務" not in picture: failures.append("no caption")
    ticks = re.findall(r'class="n-tick"[^>]*>(\d+)<', picture)
    if ticks != ["0", "10", "20", "30", "40", "50"]: failures.append(f"N-value ticks {ticks}")
    if ">150<" not in picture: failures.append("the N-value above 50 is not labelled")
if not re.search(r'<p class="made">StravoTR Mobu ' + re.escape(version) + r'　実行日時 \d{4}/\d\d/\d\d \d\d:\d\d:\d\d</p>', dom):
    failures.append("no program, version and time of the run")
for text in ["結果: 完了", "礫混り砂質粘性土", "N3_1.txt のレコードが本体より少ない",
             'ﾌｫﾙﾀﾞがありません。新規作成しますか？<br><span class="answer">答え：はい</span>']:
    if text not in dom: failures.append(f"missing: {text}")
for failure in failures: print(failure)
sys.exit(1 if failures else 0)
PY
browser --window-size=800,2400 --screenshot="$screenshot" "file://$scratch/report.html" >/dev/null
[ -s "$screenshot" ] || { echo "no screenshot"; exit 1; }
echo "the HTML report renders with its boring log"
