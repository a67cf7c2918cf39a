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

# The Ministry's 4.00 exchange file: its part of the page shows the title
# values the target files cannot hold, as the file gives them (its lines
# 18, 15, 75, 76, 57-58 and the two 孔内水位 at 1209 and 1216), the length
# named 総削孔長 as 4.00 names it.
mkdir -p "$d/XML"
cp "$here/../import/data/samples/BED0400.XML" "$d/XML/"
run --yes --report "$scratch/xml.html" 'D:\XML\BED0400.XML' 'D:\DATA\XML' >/dev/null 2>&1
browser --dump-dom "file://$scratch/xml.html" >"$scratch/xml-dom.html"
python3 - "$scratch/xml-dom.html" <<'PY'
import re, sys
dom = open(sys.argv[1], encoding="utf-8").read()
table = re.search(r'<h3>変換先に入らなかった標題情報</h3><table class="title">(.*?)</table>', dom, re.S)
if not table:
    print("no table of the title values left out")
    sys.exit(1)
cell = lambda html: re.sub(r"<[^>]+>", "|", html).strip("|")
rows = [cell(row) for row in re.findall(r"<tr>(.*?)</tr>", table.group(1), re.S)]
wanted = ["項目||値", "ボーリング名||B-2", "調査名||○○共同溝土質調査(その2)", "孔口標高||0.23 m",
          "総削孔長||23.00 m", "調査期間||1999-05-01 ～ 1999-05-20",
          "孔内水位||-99.99 m（測定日 2001-05-20、2、水位無し）|5.05 m（測定日 2001-05-21、2、清水位、被圧）"]
if rows != wanted:
    print("title table:", rows)
    sys.exit(1)
PY
echo "the HTML report renders with its boring log"
