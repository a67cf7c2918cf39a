#!/usr/bin/env bash
# The GUI end-to-end test: the window program of a Windows x86_64 build runs
# in a real window (Xvfb, Wine with a virtual desktop) and the driver program
# works it as a user would. Exits non-zero when a check fails.
#
#   scripts/gui-test.sh [BUILD_DIR]        (default: build-win64)
#
# The test has a Wine prefix of its own ($MOBU_WINEPREFIX, else
# BUILD_DIR/wineprefix-gui), since it gives the prefix drives D: to F:, a
# settings file and a stand-in for the browser (the driver itself, noting the
# page it is asked to open). The screenshots it takes are left at
# BUILD_DIR/gui-test/window.png and batch.png.
set -euo pipefail
cd "$(dirname "$0")/.."

build=$(cd "${1:-build-win64}" && pwd)
for program in mobu.exe mobu_gui_driver.exe; do
  [ -f "$build/$program" ] || { echo "gui-test: $build/$program is missing" >&2; exit 2; }
done
export MOBU_WINEPREFIX=${MOBU_WINEPREFIX:-$build/wineprefix-gui}
source scripts/wine-env.sh
wine_prefix_ready
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8

scratch=$build/gui-test
rm -rf "$scratch"
mkdir -p "$scratch"

# ---- a display: Xvfb picks a free one and tells its number ----------------
xvfb_pid=""
shot_pid=""
cleanup() {
  wineserver -k 2>/dev/null || true
  [ -n "$shot_pid" ] && kill "$shot_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || { echo "gui-test: Xvfb did not start" >&2; exit 2; }
export DISPLAY=:$(head -n1 "$scratch/display")

# ---- the drives and the settings file ---------------------------------------
# D: a data folder GANBAN (with two subfolders), the PATDAT folder and
# SHORT\GANBAN, whose G10.TXT ends in the middle of its second record;
# E: no GANBAN; F: a folder the driver removes to make the drive not ready.
# (Made before the Wine server starts, which then sees every drive.)
wineserver -k 2>/dev/null || true
mkdir -p "$scratch/d/GANBAN/SUB1" "$scratch/d/GANBAN/SUB2" "$scratch/d/PATDAT" "$scratch/d/SHORT/GANBAN" \
  "$scratch/e" "$scratch/f"
printf '1,0.00,1.00\r\n' >"$scratch/d/GANBAN/D10B.TXT"
printf '1,1.00,2.00,3\r\n' >"$scratch/d/GANBAN/D12.TXT"
printf '1,0.00,1.00,A\r\n2,1.00,2.00\r\n' >"$scratch/d/SHORT/GANBAN/G10.TXT"
printf '3,SAND,,,0,0\r\n' >"$scratch/d/PATDAT/KONNYU.TXT"
# D:\XML: a boring exchange file of one unnamed layer, and one cut short.
mkdir -p "$scratch/d/XML"
printf '<?xml version="1.0" encoding="UTF-8"?>\n<ボーリング情報 DTD_version="4.00"><コア情報><工学的地質区分名現場土質名><工学的地質区分名現場土質名_下端深度>1.00</工学的地質区分名現場土質名_下端深度></工学的地質区分名現場土質名></コア情報></ボーリング情報>\n' \
  >"$scratch/d/XML/B-1.xml"
printf '<?xml version="1.0"?>\n<' >"$scratch/d/XML/BAD.xml"
# E:\ARCHIVE: three borings for the batch window, the second one cut short;
# E:\BIG: many small borings, to stop a batch while it goes on.
archive=$scratch/e/ARCHIVE
mkdir -p "$archive/SITE1/B-1/GANBAN" "$archive/SITE1/B-2/GANBAN" "$archive/SITE2/B-3"
for boring in SITE1/B-1/GANBAN SITE2/B-3; do
  cp "$scratch/d/GANBAN/D10B.TXT" "$scratch/d/GANBAN/D12.TXT" "$archive/$boring/"
done
cp "$scratch/d/SHORT/GANBAN/G10.TXT" "$archive/SITE1/B-2/GANBAN/"
# E:\ARCHIVE also holds a delivery disc's index file, which the batch passes by.
printf '<?xml version="1.0" encoding="Shift_JIS"?>\r\n<INDEXDATA DTD_version="4.0"></INDEXDATA>\r\n' \
  >"$archive/INDEX_D.XML"
big=1000
mkdir -p "$scratch/e/BIG/B-0001"
cp "$scratch/d/GANBAN/D10B.TXT" "$scratch/d/GANBAN/D12.TXT" "$scratch/e/BIG/B-0001/"
for n in $(seq -w 2 $big); do cp -r "$scratch/e/BIG/B-0001" "$scratch/e/BIG/B-$n"; done
for drive in d e f; do ln -sfn "$scratch/$drive" "$WINEPREFIX/dosdevices/$drive:"; done
printf 'PATDAT\r\nD:\\PATDAT\\\r\n' >"$WINEPREFIX/drive_c/windows/system32/Patdat32.ini"

# ---- Wine: one server, its services started detached, a virtual desktop ----
# (without a window manager, windows would have no title bar).
wineserver -p
wineboot </dev/null >/dev/null 2>&1 || true
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f </dev/null >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f </dev/null >/dev/null 2>&1
wine explorer /desktop=Default,1024x768 </dev/null >/dev/null 2>&1 &

windows_path() { winepath -w "$1" 2>/dev/null; }
# The stand-in for the browser: .html pages open with the driver.
driver=$(windows_path "$build/mobu_gui_driver.exe")
wine reg add 'HKCR\.html' /ve /d MobuTestPage /f </dev/null >/dev/null 2>&1
wine reg add 'HKCR\MobuTestPage\shell\open\command' /ve /d "\"$driver\" --opened \"%1\"" /f \
  </dev/null >/dev/null 2>&1

# ---- the screenshots, taken when the driver asks (shot.NAME.ready -> NAME.png)
sync=$scratch/shot
(
  for _ in $(seq 3000); do
    for ready in "$sync".*.ready; do
      [ -f "$ready" ] || continue
      name=${ready#"$sync."}
      name=${name%.ready}
      import -window root "$scratch/$name.png"
      rm -f "$ready"
      touch "$sync.$name.done"
    done
    sleep 0.1
  done
) &
shot_pid=$!

start=$(date +%s)
status=0
timeout 300 wine "$build/mobu_gui_driver.exe" \
  --program "$(windows_path "$build/mobu.exe")" \
  --gone-folder "$(windows_path "$scratch/f")" \
  --opened-log "$(windows_path "$scratch")\\opened.log" --big-archive $big \
  --screenshot-sync "$(windows_path "$sync")" </dev/null || status=$?
echo "gui-test: $(( $(date +%s) - start )) s, screenshots: $scratch/window.png, $scratch/batch.png"
exit $status
