#!/usr/bin/env bash
# Times the batch conversion of boring exchange XML files against that of the
# same borings as the source folders the import builds from them, in one run.
# The XML files are the 80 real ones of tests/import/data/real, repeated to
# COUNT files in subfolders SET01, SET02 ... of D:\XML (80 a subfolder, so every
# destination differs). The folders are made once: each distinct file is
# converted, and the source files the import built, which the conversion
# copies into the destination (D10A.TXT, D10B.TXT, N5.TXT, N12.TXT, TITL2.TXT,
# G10A.TXT where built), are laid out as D:\FOLD\SETnn\NAME\GANBAN, with the
# G10A.TXT in the base folder D:\FOLD\SETnn\NAME as well and no D12A.TXT, as the
# import shows the base folder. Both archives give the same destination
# paths below their destination roots (D:\OUTX\SETnn\NAME, D:\OUTF\SETnn\NAME).
# A first round, not timed, converts both and checks that both batches wrote
# the same files with the same bytes (and lets the disk settle after the
# archives were laid out). Each timed round converts both archives with
#   mobu-convert --batch --jobs 2 'D:\XML' 'D:\OUTX'
#   mobu-convert --batch --jobs 2 'D:\FOLD' 'D:\OUTF'
# one after the other (the order alternating from round to round), each from
# the sample's PATDAT tables as laid out, with no earlier output. It prints
# every round and then the median of each and the ratio of the medians
# (XML ÷ folders), and the median of the rounds' own ratios.
#   bench/xml_batch.sh [COUNT] [ROUNDS] [CONVERTER]   (default 1000, 5, build/mobu-convert)
# XML_JOBS=N        converts N borings at once (default 2)
# XML_CALLGRIND=M   also counts the instructions (callgrind, --jobs 1) of a
#                   batch of the first M XML files and one of their folders
# Everything lives in build-bench/xml (ignored by git).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/.." && pwd)
count=${1:-1000}
rounds=${2:-5}
converter=${3:-$repo/build/mobu-convert}
jobs=${XML_JOBS:-2}
callgrind=${XML_CALLGRIND:-0}
real=$repo/tests/import/data/real
work=$repo/build-bench/xml
root=$work/root

usage() { echo "$1" >&2; echo "使い方: bench/xml_batch.sh [件数] [繰り返し回数] [変換プログラム]" >&2; exit 64; }
whole() { [[ $1 =~ ^[1-9][0-9]*$ ]]; }
whole "$count" || usage "件数が正の整数ではありません: $count"
whole "$rounds" || usage "繰り返し回数が正の整数ではありません: $rounds"
whole "$jobs" || usage "XML_JOBS が正の整数ではありません: $jobs"
[[ $callgrind =~ ^[0-9]+$ ]] || usage "XML_CALLGRIND が整数ではありません: $callgrind"
[ -x "$converter" ] || usage "変換プログラムがありません: $converter"
converter=$(cd "$(dirname "$converter")" && pwd)/$(basename "$converter")
mapfile -t xmls < <(cd "$real" && LC_ALL=C ls -- *.xml)
[ ${#xmls[@]} -gt 0 ] || usage "XML ファイルがありません: $real"
per=${#xmls[@]}

now() { echo "$EPOCHREALTIME"; }
# The subfolder of the i-th file (from 0) and its name without .xml.
subfolder() { printf 'SET%02d' $(($1 / per + 1)); }
stem() { local name=${xmls[$(($1 % per))]}; printf '%s' "${name%.*}"; }

# The sample's drives (C: the settings, D: PATDAT); the tables kept as laid out.
# shellcheck source=../scripts/example-drives.sh
source "$repo/scripts/example-drives.sh"
rm -rf "$work"
mkdir -p "$work"
example_drives "$root"
rm -rf "$root/d/GANBAN"
cp -a "$root/d/PATDAT" "$work/tables"

# A batch from the tables as laid out and no earlier output; prints seconds.
fresh() {
  rm -rf "$root/d/PATDAT" "$root/d/$1"
  cp -a "$work/tables" "$root/d/PATDAT"
  sync
}
batch() {  # source folder, destination folder, log name
  local status=0 start
  fresh "$2"
  start=$(now)
  MOBU_ROOT=$root "$converter" --batch --jobs "$jobs" "D:\\$1" "D:\\$2" \
    >"$work/$3.out" 2>"$work/$3.err" || status=$?
  local seconds
  seconds=$(awk -v a="$start" -v b="$(now)" 'BEGIN { print b - a }')
  if [ $status -ne 0 ]; then
    echo "D:\\$1 の変換が失敗しました（終了コード $status）。" >&2
    tail -n 20 "$work/$3.err" >&2
    exit 1
  fi
  local done_count
  done_count=$(find "$root/d/$2" -name X1.txt | wc -l)
  if [ "$done_count" -ne "$count" ]; then
    echo "D:\\$1: 変換されたボーリングは $done_count 件でした（$count 件のはず）。" >&2; exit 1
  fi
  echo "$seconds"
}

# The XML archive.
for ((i = 0; i < count; i++)); do
  dir=$root/d/XML/$(subfolder "$i")
  mkdir -p "$dir"
  cp "$real/${xmls[$((i % per))]}" "$dir/"
done

# The built source files of each distinct file, from its conversion.
built=(D10A.TXT D10B.TXT N5.TXT N12.TXT TITL2.TXT G10A.TXT)
mkdir -p "$root/d/ONCE"
for name in "${xmls[@]}"; do cp "$real/$name" "$root/d/ONCE/"; done
saved=$count; count=$per
batch ONCE PREP prep >/dev/null
count=$saved
for ((i = 0; i < count; i++)); do
  name=$(stem "$i")
  base=$root/d/FOLD/$(subfolder "$i")/$name
  mkdir -p "$base/GANBAN"
  for file in "${built[@]}"; do
    [ -f "$root/d/PREP/$name/$file" ] && cp "$root/d/PREP/$name/$file" "$base/GANBAN/"
  done
  [ -f "$base/GANBAN/G10A.TXT" ] && cp "$base/GANBAN/G10A.TXT" "$base/"
done
rm -rf "$root/d/ONCE" "$root/d/PREP"
awk -v n="$count" -v x="$(du -sk "$root/d/XML" | cut -f1)" -v f="$(du -sk "$root/d/FOLD" | cut -f1)" \
  -v k="$(find "$root/d/FOLD" -type f | wc -l)" \
  'BEGIN { printf "%d 件: XML %.1f MiB、フォルダ %d ファイル %.1f MiB\n", n, x / 1024, k, f / 1024 }' >&2
echo "変換: mobu-convert --batch --jobs $jobs、$rounds 回（交互）" >&2

# The untimed round: the same output from both.
batch XML OUTX xml >/dev/null
batch FOLD OUTF fold >/dev/null
if ! diff -r "$root/d/OUTX" "$root/d/OUTF" >"$work/outputs.diff"; then
  echo "XML とフォルダの変換結果が異なります（$work/outputs.diff）。" >&2; exit 1
fi
echo "XML とフォルダの変換結果は同じです（$(find "$root/d/OUTX" -type f | wc -l) ファイル）。" >&2

xml_times=() folder_times=() ratios=()
printf '%-5s %9s %9s %7s %6s\n' round xml_s folder_s ratio load
for ((round = 1; round <= rounds; round++)); do
  if ((round % 2)); then
    x=$(batch XML OUTX xml); f=$(batch FOLD OUTF fold)
  else
    f=$(batch FOLD OUTF fold); x=$(batch XML OUTX xml)
  fi
  xml_times+=("$x"); folder_times+=("$f")
  ratios+=("$(awk -v x="$x" -v f="$f" 'BEGIN { print x / f }')")
  awk -v r="$round" -v x="$x" -v f="$f" -v l="$(cut -d' ' -f1 /proc/loadavg)" \
    'BEGIN { printf "%-5d %9.3f %9.3f %7.3f %6s\n", r, x, f, x / f, l }'
done

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
mx=$(median "${xml_times[@]}"); mf=$(median "${folder_times[@]}"); mr=$(median "${ratios[@]}")
awk -v x="$mx" -v f="$mf" -v r="$mr" -v n="$count" \
  'BEGIN { printf "median %9.3f %9.3f %7.3f（%d 件、XML %.2f ms/件、フォルダ %.2f ms/件、各回の比の中央値 %.3f）\n",
           x, f, x / f, n, x / n * 1000, f / n * 1000, r }'

# Instructions of a batch of the first M files and of their folders, --jobs 1.
if [ "$callgrind" -gt 0 ]; then
  m=$((callgrind < count ? callgrind : count))
  rm -rf "$root/d/XMLM" "$root/d/FOLDM"
  mkdir -p "$root/d/XMLM" "$root/d/FOLDM"
  for ((i = 0; i < m; i++)); do
    sub=$(subfolder "$i"); name=$(stem "$i")
    mkdir -p "$root/d/XMLM/$sub" "$root/d/FOLDM/$sub"
    cp "$root/d/XML/$sub/$name.xml" "$root/d/XMLM/$sub/"
    cp -r "$root/d/FOLD/$sub/$name" "$root/d/FOLDM/$sub/"
  done
  instructions() {  # source folder, destination folder
    fresh "$2"
    MOBU_ROOT=$root valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.$1" \
      "$converter" --batch --jobs 1 "D:\\$1" "D:\\$2" >/dev/null 2>"$work/callgrind.$1.err"
    awk '/^(summary|totals):/ { print $2; exit }' "$work/callgrind.$1"
  }
  ix=$(instructions XMLM OUTXM); if_=$(instructions FOLDM OUTFM)
  awk -v m="$m" -v x="$ix" -v f="$if_" \
    'BEGIN { printf "callgrind（%d 件、--jobs 1）: XML %.1f M 命令、フォルダ %.1f M 命令、比 %.3f\n",
             m, x / 1e6, f / 1e6, x / f }'
fi
