#!/usr/bin/env bash
# Where the borings lie: a batch of eight borings of one site, written as a
# GeoJSON report, read back by GDAL's ogrinfo (a GIS program's own reader),
# and as a page with its site plan.
#   B-1, B-2      folders, TITL2.TXT naming no datum (JGD2011 taken)
#   B-3           a folder that fails (a record of D12.TXT cut short): its
#                 position is its source's all the same
#   B-4           a folder without TITL2.TXT: no position
#   B-5           a folder whose TITL2.TXT has minutes of 75: no position
#   XML/B-6.XML   the Ministry's 4.00 example as it is (JGD2011, code 02)
#   XML/B-7.XML   the same in the Tokyo datum (code 0): moved to JGD2000
#   XML/B-8.XML   B-7's Tokyo-datum values written as JGD2011: some 450 m
#                 from the rest, so warned of and ringed on the plan
# The expected degrees were worked out by hand (degrees + minutes / 60 +
# seconds / 3600; for B-7 the three-parameter transformation step by step,
# outside the program). Every feature is found, in the order of the runs,
# at the same coordinates; the page holds a linked mark for each positioned
# boring and lists the others; a single run's page gives its position as
# text. A screenshot of the batch page's top is left beside the build.
#   check_positions.sh build/mobu-convert SCREENSHOT
set -euo pipefail
converter=$1 screenshot=$2
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
source "$here/example_converter.sh"
example_converter native "$converter"
command -v ogrinfo >/dev/null || { echo "ogrinfo is missing: run scripts/install-deps.sh (gdal-bin)"; exit 1; }
command -v chromium >/dev/null || { echo "chromium is missing: run scripts/install-deps.sh"; exit 1; }

site=$d/SITE
# A copy of the sample boring named NAME (TITL1.TXT line 4) at the position
# given as TITL2.TXT lines 5 to 10; "none" leaves TITL2.TXT out.
boring() {
  local folder=$site/$1/GANBAN name=$1
  shift
  mkdir -p "$folder"
  cp "$repo/examples/GANBAN/"* "$folder/"
  python3 - "$folder" "$name" "$@" <<'PY'
import os, sys
folder, name, values = sys.argv[1], sys.argv[2], sys.argv[3:]
def edit(file, first, new):
    path = os.path.join(folder, file)
    lines = open(path, "rb").read().decode("cp932").split("\r\n")
    lines[first - 1:first - 1 + len(new)] = new
    open(path, "wb").write("\r\n".join(lines).encode("cp932"))
edit("TITL1.TXT", 4, [name])
if values == ["none"]:
    os.remove(os.path.join(folder, "TITL2.TXT"))
else:
    edit("TITL2.TXT", 5, values)
PY
}
boring B-1 34 59 53.9 135 49 57.3
boring B-2 34 59 54.6 135 49 56.1
boring B-3 34 59 51.9 135 50 0.45
printf '1,3.45,' >"$site/B-3/GANBAN/D12.TXT"
boring B-4 none
boring B-5 34 75 10.0 135 49 58.0

# The 4.00 example with its name, position and datum replaced.
exchange() {
  mkdir -p "$site/XML"
  python3 - "$repo/tests/import/data/samples/BED0400.XML" "$site/XML/$1.XML" "$@" <<'PY'
import re, sys
source, target, name, lat_d, lat_m, lat_s, lon_d, lon_m, lon_s, datum = sys.argv[1:]
text = open(source, "rb").read().decode("cp932")
for element, value in [("ボーリング名", name), ("緯度_度", lat_d), ("緯度_分", lat_m), ("緯度_秒", lat_s),
                       ("経度_度", lon_d), ("経度_分", lon_m), ("経度_秒", lon_s), ("測地系", datum)]:
    text, count = re.subn(f"<{element}>[^<]*</{element}>", f"<{element}>{value}</{element}>", text, count=1)
    assert count == 1, element
open(target, "wb").write(text.encode("cp932"))
PY
}
exchange B-6 34 59 53.2000 135 49 58.2000 02
exchange B-7 34 59 41.0177 135 50 9.2290 0
exchange B-8 34 59 41.0177 135 50 9.2290 02

status=0
run --batch --report "$scratch/site.geojson" --report "$scratch/site.json" --report "$scratch/site.html" \
  'D:\SITE' 'D:\OUT' >/dev/null 2>&1 || status=$?
[ $status -eq 2 ] || { echo "the batch ended with $status, not 2 (B-3 fails)"; exit 1; }
ogrinfo -ro -al "$scratch/site.geojson" >"$scratch/ogrinfo.txt"
run --yes --report "$scratch/single.html" 'D:\SITE\XML\B-7.XML' 'D:\ONE\B-7' >/dev/null 2>&1

python3 - "$scratch" "$d/OUT" <<'PY'
import json, os, re, sys
scratch, out = sys.argv[1:]
failures = []
def check(held, what):
    if not held: failures.append(what)

# Source (as the report names it), longitude and latitude; None: no position.
expected = [
    ("B-1", 135.8325833333, 34.9983055556),   # 135°49'57.3", 34°59'53.9"
    ("B-2", 135.8322500000, 34.9985000000),   # 135°49'56.1", 34°59'54.6"
    ("B-3", 135.8334583333, 34.9977500000),   # 135°50'0.45", 34°59'51.9"
    ("B-4", None, None),
    ("B-5", None, None),
    ("B-6.XML", 135.8328333333, 34.9981111111),  # 135°49'58.2", 34°59'53.2"
    ("B-7.XML", 135.8330277956, 34.9979444232),  # Tokyo 135°50'9.229", 34°59'41.0177" in JGD2000
    ("B-8.XML", 135.8358969444, 34.9947271389),  # the same values taken as JGD2011
]
report = json.load(open(os.path.join(scratch, "site.json"), encoding="utf-8"))
runs = report["runs"]
check([os.path.basename(r["source"].rstrip("\\").replace("\\GANBAN", "").replace("\\", "/")) for r in runs]
      == [e[0] for e in expected], f"the batch's runs: {[r['source'] for r in runs]}")

# GDAL's reading: every feature, in order, at the same coordinates.
text = open(os.path.join(scratch, "ogrinfo.txt"), encoding="utf-8").read()
check("Feature Count: 8" in text or text.count("OGRFeature(") == 8, "ogrinfo does not find 8 features")
features = text.split("OGRFeature(")[1:]
check(len(features) == 8, f"{len(features)} features read by ogrinfo")
for feature, (name, lon, lat), run in zip(features, expected, runs):
    def field(key):
        found = re.search(rf"^  {key} \(\w+\) = (.*)$", feature, re.M)
        return found.group(1) if found else None
    check(field("source") == run["source"], f"{name}: source {field('source')}")
    check(field("outcome") == run["outcome"], f"{name}: outcome {field('outcome')}")
    point = re.search(r"POINT \(([-0-9.]+) ([-0-9.]+)\)", feature)
    if lon is None:
        check(point is None, f"{name}: a point where none was expected")
        continue
    if not point:
        failures.append(f"{name}: no point")
        continue
    x, y = float(point.group(1)), float(point.group(2))
    check(abs(x - lon) < 2e-8 and abs(y - lat) < 2e-8, f"{name}: at {x} {y}, expected {lon} {lat}")
    warnings = sum(f["severity"] == "warning" for f in run["findings"])
    infos = sum(f["severity"] == "info" for f in run["findings"])
    check(field("warnings") == str(warnings) and field("infos") == str(infos),
          f"{name}: findings {field('warnings')} {field('infos')}, the JSON report {warnings} {infos}")

# The file itself: RFC 7946's shape, the datum as read, the counts of the
# boring log against the files the run wrote, and the note on the datum.
geojson = json.load(open(os.path.join(scratch, "site.geojson"), encoding="utf-8"))
check(geojson["type"] == "FeatureCollection" and "crs" not in geojson, "not a FeatureCollection")
check("JGD2011" in geojson.get("datum_note", ""), "no note on the datum taken for folders")
props = [f["properties"] for f in geojson["features"]]
for feature in geojson["features"]:
    geometry = feature["geometry"]
    check(feature["type"] == "Feature" and (geometry is None or (geometry["type"] == "Point" and len(geometry["coordinates"]) == 2)),
          f"not a Feature with a Point or null: {feature}")
raw = open(os.path.join(scratch, "site.geojson"), encoding="utf-8").read()
check(all(len(c) >= 7 for c in re.findall(r"\d+\.(\d+)", raw.split('"coordinates"')[1][:60])), "fewer than 7 decimals")
datums = [(p["datum"], p["datum_code"], p["datum_assumed"]) for p in props]
check(datums == [("JGD2011", None, True)] * 3 + [(None, None, None)] * 2 +
      [("JGD2011", "02", False), ("Tokyo", "0", False), ("JGD2011", "02", False)], f"datums {datums}")
check([p["boring_name"] for p in props] == ["B-1", "B-2", None, "B-4", "B-5", "B-6", "B-7", "B-8"],
      f"names {[p['boring_name'] for p in props]}")
def records(path):
    return len([l for l in open(path, "rb").read().split(b"\r\n") if l]) if os.path.exists(path) else None
for p, (name, _, _) in zip(props, expected):
    folder = os.path.join(out, "XML", name[:-4]) if name.endswith(".XML") else os.path.join(out, name)
    if p["outcome"] != "completed":
        check(p["layers"] is None and p["deepest_layer_m"] is None, f"{name}: counts for a run not completed")
        continue
    check(p["layers"] == records(os.path.join(folder, "X1.txt")), f"{name}: {p['layers']} layers")
    check(p["n_values"] == records(os.path.join(folder, "X5.txt")), f"{name}: {p['n_values']} N-values")
b6 = props[5]
check((b6["survey_name"], b6["ground_elevation_m"], b6["total_length_m"], b6["survey_start"], b6["survey_end"])
      == ("○○共同溝土質調査(その2)", 0.23, 23.0, "1999-05-01", "1999-05-20"), f"B-6's title values {b6}")
# The example's last layer ends at 32.15 m; its largest N-value is the test
# at 14.15 m, 50 blows for 130 mm: 50 x 30 / 13 = 115.4, written 115.
check(b6["deepest_layer_m"] == 32.15 and b6["max_n_value"] == 115, f"B-6's log {b6['deepest_layer_m']} {b6['max_n_value']}")

# Only B-8 is warned of as far from the rest.
far = [i for i, r in enumerate(runs) if any("大きく離れています" in f["text"] for f in r["findings"])]
check(far == [7], f"far borings warned of: {far}")

# The page's site plan: a mark linked to its boring's part for each
# positioned boring, B-8 ringed, B-4 and B-5 listed under the plan.
page = open(os.path.join(scratch, "site.html"), encoding="utf-8").read()
check("<script" not in page, "a script in the page")
plan = re.search(r'<svg[^>]*class="site-plan".*?</svg>', page, re.S)
if not plan:
    failures.append("no site plan")
else:
    plan = plan.group(0)
    links = re.findall(r'<a href="#(run-\d+)">', plan)
    check(links == ["run-1", "run-2", "run-3", "run-6", "run-7", "run-8"], f"marks linked to {links}")
    check(plan.count('class="boring"') == 6, "not one mark a positioned boring")
    check(all(f'id="{link}"' in page for link in links), "a mark links to no part of the page")
    rings = re.findall(r'<a href="#(run-\d+)">(?:(?!</a>).)*class="far"', plan, re.S)
    check(rings == ["run-8"], f"rings {rings}")
    check('class="scale-bar"' in plan and 'class="north"' in plan, "no scale bar or north arrow")
    check(page.index('class="site-plan"') < page.index('<section class="run"'), "the plan after the borings' parts")
unplaced = re.search(r'<p class="unplaced">(.*?)</p>', page)
check(unplaced is not None and re.findall(r'href="#(run-\d+)"', unplaced.group(1)) == ["run-4", "run-5"],
      "borings without a position not listed")

single = open(os.path.join(scratch, "single.html"), encoding="utf-8").read()
check("位置：北緯 34度59分41.0177秒、東経 135度50分9.2290秒（日本測地系（コード 0）。三つのパラメータで JGD2000 に換算）"
      "：34.9979444, 135.8330278" in single, "the single run's position")

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
PY
timeout 120 chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
  --disable-background-networking --disable-component-update --disable-sync --hide-scrollbars \
  --user-data-dir="$scratch/profile" --window-size=760,1000 --screenshot="$screenshot" \
  "file://$scratch/site.html" >/dev/null 2>&1
[ -s "$screenshot" ] || { echo "no screenshot"; exit 1; }
echo "the GeoJSON reads back in GDAL with every boring in its place, and the page draws the site plan"
