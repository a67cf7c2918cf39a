#!/usr/bin/env bash
# The command line of the headless converter: each wrong command line is told
# in two Japanese lines (what is wrong, where to read how it goes) with exit
# status 64 and nothing converted; --version prints the product and its
# version; without --yes and without a terminal the folder question is
# answered No with the hint of --yes; a destination typed with a trailing
# "\" is refused in the box the window shows (titled with the source); a
# report file that cannot be written where asked is refused before anything
# is touched; one in the drive form of SOURCE and DEST goes to that drive.
#   check_command_line.sh native build/mobu-convert
#   check_command_line.sh wine   build-win64/mobu-convert.exe
set -euo pipefail
mode=$1 converter=$2
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
source "$here/example_converter.sh"
example_converter "$mode" "$converter"

failed=0
hint='使い方は mobu-convert -h で確かめてください。'
# what, status wanted, standard output wanted, standard error wanted, then
# the arguments.
expect() {
  local what=$1 want=$2 out=$3 err=$4; shift 4
  local got=0
  run "$@" </dev/null >"$scratch/out" 2>"$scratch/err" || got=$?
  [ $got -eq "$want" ] || { echo "$what: exit status $got, not $want"; failed=1; }
  [ "$(as_text <"$scratch/out" | tr -d '\r')" = "$out" ] ||
    { echo "$what: standard output:"; as_text <"$scratch/out"; failed=1; }
  [ "$(as_text <"$scratch/err" | tr -d '\r')" = "$err" ] ||
    { echo "$what: standard error:"; as_text <"$scratch/err"; failed=1; }
}
usage() {  # what, the line saying what is wrong, then the arguments
  local what=$1 problem=$2; shift 2
  expect "$what" 64 '' "$problem"$'\n'"$hint" "$@"
}

usage "no folder" '変換元と変換先のフォルダを指定してください。'
usage "one folder" '変換元と変換先のフォルダを指定してください。' 'D:\GANBAN'
usage "three folders" 'フォルダの指定が多すぎます（変換元と変換先の 2 つだけです）: D:\X' 'D:\GANBAN' 'D:\OUT' 'D:\X'
usage "an unknown option" 'そのようなオプションはありません: --yse' --yse 'D:\GANBAN' 'D:\OUT'
usage "an unknown option, no folder" 'そのようなオプションはありません: -y' -y
usage "--jobs 0" '--jobs には 1 以上の整数を指定してください: 0' --batch --jobs 0 'D:\GANBAN' 'D:\OUT'
usage "--jobs two" '--jobs には 1 以上の整数を指定してください: two' --batch --jobs two 'D:\GANBAN' 'D:\OUT'
usage "--jobs beyond counting" '--jobs の数が大きすぎます（上限は 64）: 99999999999999999999999' \
  --batch --jobs 99999999999999999999999 'D:\GANBAN' 'D:\OUT'
usage "--jobs without --batch" '--jobs は --batch と一緒にだけ指定できます。' --jobs 2 'D:\GANBAN' 'D:\OUT'
usage "--jobs without its number" 'オプションのあとに指定がありません: --jobs' --batch 'D:\GANBAN' 'D:\OUT' --jobs
usage "a report of no format" \
  'レポートのファイル名は .json、.html、.htm、.geojson のどれかで終わるようにしてください: report.txt' \
  --report report.txt 'D:\GANBAN' 'D:\OUT'
usage "--report without its file" 'オプションのあとに指定がありません: --report' 'D:\GANBAN' 'D:\OUT' --report
usage "--report followed by an option" 'オプションのあとに指定がありません: --report' --report --yes 'D:\GANBAN' 'D:\OUT'
[ ! -e "$d/OUT" ] || { echo "a refused command line made a folder"; failed=1; }

# A report file that cannot be written where it is asked for is refused
# before anything is converted: every folder and file of the drives as before.
disk() { (cd "$scratch/root" && find . -printf '%y %p\n' && find . -type f -exec sha256sum {} +) | sort; }
place='レポートは、変換元の外の書き込めるフォルダに指定してください。'
report_refused() {  # what, the line saying what is wrong, then the arguments
  local what=$1 problem=$2; shift 2
  disk >"$scratch/disk-before"
  expect "$what" 64 '' "$problem"$'\n'"$place" "$@"
  disk | diff -q "$scratch/disk-before" - >/dev/null || { echo "$what: the disk changed"; failed=1; }
}
mkdir -p "$scratch/taken.json"
for args in "--yes|D:\GANBAN|D:\OUT" "--batch|D:\|D:\OUT"; do
  IFS='|' read -r option source dest <<<"$args"
  missing=$(host_path "$scratch/none")/r.json
  report_refused "$option: a report in a missing folder" "レポートを書くフォルダがありません: $missing" \
    "$option" --report "$missing" "$source" "$dest"
  taken=$(host_path "$scratch/taken.json")
  report_refused "$option: a report that is a folder" "レポートを書き込めません: $taken" \
    "$option" --report "$taken" "$source" "$dest"
  # In the source folder, spelt through ".." (natively) and through drive D:.
  insides=('d:\ganban\r.html')
  [ "$mode" = wine ] || insides+=("$(host_path "$d/GANBAN/../GANBAN")/r.html")
  for inside in "${insides[@]}"; do
    report_refused "$option: a report in the source folder" "レポートは変換元のフォルダの中には書けません: $inside" \
      "$option" --report "$(host_path "$scratch/ok.json")" --report "$inside" "$source" "$dest"
  done
  report_refused "$option: a report in a missing folder of a drive" 'レポートを書くフォルダがありません: D:\NONE\r.json' \
    "$option" --report 'D:\NONE\r.json' "$source" "$dest"
done
if [ "$mode" = native ] && [ "$(id -u)" -eq 0 ]; then
  # A folder the user may not write to (root writes anywhere: run as nobody).
  mkdir -p "$scratch/locked"
  chmod 555 "$scratch/locked"
  chmod 755 "$scratch"
  disk >"$scratch/disk-before"
  got=0
  setpriv --reuid=65534 --regid=65534 --clear-groups env MOBU_ROOT="$scratch/root" "$converter" \
    --yes --report "$scratch/locked/r.json" 'D:\GANBAN' 'D:\OUT' >/dev/null 2>"$scratch/err" || got=$?
  [ $got -eq 64 ] && [ "$(cat "$scratch/err")" = "レポートを書き込めません: $scratch/locked/r.json"$'\n'"$place" ] ||
    { echo "a report in a folder the user cannot write: status $got"; cat "$scratch/err"; failed=1; }
  disk | diff -q "$scratch/disk-before" - >/dev/null || { echo "a report in a locked folder: the disk changed"; failed=1; }
fi

# A report in the drive form of SOURCE and DEST goes to that drive (natively
# through MOBU_ROOT, under Wine through the prefix), whatever the letter case,
# in place of the earlier report; a name without a drive is a path of the host
# from the current folder. Each is written whole through a work file beside
# it, which does not stay.
mkdir -p "$d/REPORTS" "$scratch/here"
echo 'an earlier report' >"$d/REPORTS/set20.json"
got=0
(cd "$scratch/here" && run --yes --report 'D:\REPORTS\set20.html' --report 'd:\reports\SET20.json' \
  --report here.json 'D:\GANBAN' 'D:\OUT' </dev/null >/dev/null 2>"$scratch/err") || got=$?
[ $got -eq 0 ] || { echo "reports in the drive form: exit status $got"; as_text <"$scratch/err"; failed=1; }
names=$(ls -A "$d/REPORTS" | tr '[:upper:]' '[:lower:]' | tr '\n' ' ')
[ "$names" = 'set20.html set20.json ' ] || { echo "reports in the drive form: D:\REPORTS holds $names"; failed=1; }
[ "$(ls -A "$scratch/here")" = here.json ] ||
  { echo "the current folder holds $(ls -A "$scratch/here" | tr '\n' ' '), not here.json alone"; failed=1; }
for report in "$d/REPORTS/"set20.[jJ]* "$scratch/here/here.json"; do
  python3 -c 'import json, sys; sys.exit(json.load(open(sys.argv[1], encoding="utf-8"))["runs"][0]["source"] != "D:\\GANBAN\\")' \
    "$report" || { echo "$report: not the report of the run"; failed=1; }
done
[ "$(head -c 15 "$d/REPORTS/set20.html")" = '<!DOCTYPE html>' ] || { echo "D:\REPORTS\set20.html: not a page"; failed=1; }
rm -rf "$d/OUT" "$d/REPORTS"

expect "--version" 0 'StravoTR Mobu 1.00' '' --version
run -h >"$scratch/help" 2>&1 || { echo "-h: exit status not 0"; failed=1; }
help=$(as_text <"$scratch/help")
[[ $help == *--report* ]] || { echo "-h: no help"; failed=1; }

# No terminal to ask: the answer No, and what would have made the folder.
expect "the folder question without a terminal" 1 '' \
  $'[StravoTR Mobu] ﾌｫﾙﾀﾞがありません。新規作成しますか？\nいいえ\n--yes を付けると作成します。' \
  'D:\GANBAN' 'D:\DATA\SITE1\B-1'
[ ! -e "$d/DATA" ] || { echo "the answer No made a folder"; failed=1; }
expect "a trailing separator on the destination" 1 '' \
  '[D:\GANBAN\] 最後のﾌｫﾙﾀﾞに「￥」は要りません。' --yes 'D:\GANBAN' 'D:\DATA\SITE1\B-1\'

[ $failed -eq 0 ] && echo "every wrong command line was told in Japanese with status 64"
exit $failed
