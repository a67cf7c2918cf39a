#!/usr/bin/env bash
# Times the batch conversion of an office archive of small borings
# (bench/make_archive.py) at several sizes against cp -r of the archive.
# For each count it lays the archive out once, keeps a copy of its reference
# tables, then for each repetition: puts the tables back as they were made (so
# that every repetition adds the same names), copies the archive folder with
# cp -r, then converts it with
#   mobu-convert --batch --jobs 2 'D:\ARCHIVE' 'D:\OUT<n>'
# both timed in the same loop, one after the other, so that both meet the
# machine in the same state, and then the durable floor: what any safe
# conversion of the archive must pay, the cp -r of the archive, a cp -r of
# what the batch wrote, and six 4 KiB writes flushed to disk a boring on two
# threads (bench/flush_floor.py: the rewrites in place and table appends that
# must reach the disk). It prints for each count the best time of each, the
# batch's ratio to the copy and to the floor, the time per boring and the
# peak memory of the conversion, and at the end how the time per boring at
# the largest count compares with that at the smallest (1.00: it does not
# grow with the archive). Then, with mobu-count-calls beside the converter,
# the calls the batch makes of the file system a boring, by kind (counted
# above the backend, so the same for the POSIX and the Windows build), and
# with BATCH_STRACE=1 the metadata system calls a boring (strace -f -c).
#   bench/batch.sh [COUNTS] [REPEATS] [CONVERTER]   (default "100 1000", 3, build/mobu-convert)
# BATCH_JOBS=N      converts N borings at once (default 2)
# BATCH_FALLBACK=1  times instead what the batch replaces: a loop that finds
#                   the boring folders as --batch does and runs the single
#                   conversion (mobu-convert --yes SOURCE DEST) on each in turn
# BATCH_RECORDS=R   records in every record file of a boring (default 40)
# BATCH_STRACE=1    also counts the metadata system calls of one batch
#                   (newfstatat, statx, openat, getdents64, readlink, access,
#                   stat, lstat) with strace -f -c
# The archives live in build-bench/ (ignored by git).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/.." && pwd)
counts=${1:-100 1000}
repeats=${2:-3}
converter=${3:-$repo/build/mobu-convert}
jobs=${BATCH_JOBS:-2}
fallback=${BATCH_FALLBACK:-0}
records=${BATCH_RECORDS:-40}
work=$repo/build-bench

usage() { echo "$1" >&2; echo "使い方: bench/batch.sh [件数...] [繰り返し回数] [変換プログラム]" >&2; exit 64; }
whole() { [[ $1 =~ ^[1-9][0-9]*$ ]]; }
for count in $counts; do whole "$count" || usage "件数が正の整数ではありません: $count"; done
[ -n "${counts// /}" ] || usage "件数がありません。"
whole "$repeats" || usage "繰り返し回数が正の整数ではありません: $repeats"
whole "$jobs" || usage "BATCH_JOBS が正の整数ではありません: $jobs"
whole "$records" || usage "BATCH_RECORDS が正の整数ではありません: $records"
[ -x "$converter" ] || usage "変換プログラムがありません: $converter"
converter=$(cd "$(dirname "$converter")" && pwd)/$(basename "$converter")
mkdir -p "$work"

# Wall-clock seconds from bash's microsecond clock (time -v shows only
# hundredths), peak resident kilobytes from time -v.
now() { echo "$EPOCHREALTIME"; }
peak_kb() { awk -F': ' '/Maximum resident set size/ {print $2}' "$1"; }

# The boring folders below a host folder, as --batch finds them: folders that
# hold a file, not empty, of one of the source folder's names (G10A.TXT and
# D12A.TXT belong to the base folder and do not count), none below another;
# one path a line relative to the folder ("." for the folder itself), in the
# order of their Windows paths with ASCII letters folded.
boring_folders() {
  local names=(D10A.TXT D10B.TXT G10.TXT D11.TXT D20.TXT D12.TXT D30.TXT G50.TXT D70.TXT D80.TXT
               G90.TXT D60.TXT CNT.TXT TITL1.TXT TITL2.TXT G30.TXT G31.TXT G32.TXT G33.TXT G34.TXT
               G35.TXT G41.TXT G41A.txt G41B.txt G72.TXT N3.TXT N3_1.txt N11.TXT N13.TXT N5.TXT
               N5.hed N5.hd2 N12.TXT D40.txt G40.txt)
  local match=() name
  for name in "${names[@]}"; do match+=(-o -iname "$name"); done
  (cd "$1" && find . -type f -size +0c \( "${match[@]:1}" \) -printf '%h\n') |
    LC_ALL=C sort -u |
    awk '{ # a folder whose ancestor is a boring folder is not searched
           path = $0; keep = 1
           while (keep && sub(/\/[^\/]*$/, "", path)) if (path in found) keep = 0
           if (keep) { found[$0] = 1; print } }' |
    awk '{ key = $0; gsub(/\//, "\\", key); print key "\t" $0 }' | LC_ALL=C sort -f -t "$(printf '\t')" -k1,1 |
    cut -f2
}

# What --batch replaces: each boring folder below SOURCE_ROOT converted on its
# own with the single conversion, into DEST_ROOT and the folder's relative
# path, a last component named GANBAN left out. The roots are Windows paths
# on the drives of MOBU_ROOT, spelt as the folders are named on disk.
# Exit status as --batch: 0 all completed, 2 one or more did not, 1 none found.
fallback_batch() {
  local converter=$1 source=${2%\\} dest=${3%\\} host rel src dst i=0 status=0 code
  host=$MOBU_ROOT/$(printf '%s' "${source:0:1}" | tr 'A-Z' 'a-z')$(printf '%s' "${source:2}" | tr '\\' /)
  local borings=()
  [ -d "$host" ] && mapfile -t borings < <(boring_folders "$host")
  if [ ${#borings[@]} -eq 0 ]; then
    echo "ボーリングのフォルダが見つかりません: $source" >&2; return 1
  fi
  for rel in "${borings[@]}"; do
    i=$((i + 1))
    if [ "$rel" = . ]; then rel=; else rel=${rel#./}; fi
    src=$source${rel:+\\${rel//\//\\}}
    rel=$(printf '%s' "$rel" | sed -E 's#(^|/)[Gg][Aa][Nn][Bb][Aa][Nn]$##')
    dst=$dest${rel:+\\${rel//\//\\}}
    echo "[$i/${#borings[@]}] $src → $dst" >&2
    code=0
    "$converter" --yes "$src" "$dst" >/dev/null 2>&1 || code=$?
    if [ $code -ne 0 ]; then
      echo "変換が完了しませんでした（終了コード $code）: $src" >&2; status=2
    fi
  done
  return $status
}
export -f boring_folders fallback_batch

if [ "$fallback" = 1 ]; then
  echo "変換: 1 件ずつの変換（mobu-convert --yes）の繰り返し、$records 件前後のレコードのボーリング" >&2
else
  echo "変換: mobu-convert --batch --jobs $jobs、$records 件前後のレコードのボーリング" >&2
fi

summary=$work/batch-summary.txt
: >"$summary"
printf '%-6s %9s %9s %9s %8s %8s %11s %8s %11s\n' count batch_s copy_s floor_s ÷copy ÷floor ms/boring peak_MiB archive_MiB
for count in $counts; do
  root=$work/archive-$count
  start=$(now)
  python3 "$here/make_archive.py" "$root" "$count" "$records"
  cp -a "$root/d/PATDAT" "$root/tables"
  size_kb=$(du -sk "$root/d/ARCHIVE" | cut -f1)
  files=$(find "$root/d/ARCHIVE" -type f | wc -l)
  awk -v n="$count" -v f="$files" -v k="$size_kb" -v a="$start" -v b="$(now)" \
    'BEGIN { printf "アーカイブ %d 件: %d ファイル、%.1f MiB（%.1f 秒で作成）\n", n, f, k / 1024, b - a }' >&2
  best_batch='' best_copy='' best_floor='' peak=0
  for run in $(seq 1 "$repeats"); do
    # The same start for every repetition: the tables as made, no earlier
    # output or copy, nothing of the last repetition still to be written.
    rm -rf "$root/d/PATDAT" "$root"/d/OUT* "$root"/copy* "$root"/flush*
    cp -a "$root/tables" "$root/d/PATDAT"
    sync
    start=$(now)
    /usr/bin/time -v -o "$work/copy.time" cp -r "$root/d/ARCHIVE" "$root/copy$run"
    copy=$(awk -v a="$start" -v b="$(now)" 'BEGIN { print b - a }')
    status=0
    start=$(now)
    if [ "$fallback" = 1 ]; then
      MOBU_ROOT=$root /usr/bin/time -v -o "$work/batch.time" \
        bash -c 'fallback_batch "$@"' _ "$converter" 'D:\ARCHIVE' "D:\\OUT$run" \
        >"$work/batch.out" 2>"$work/batch.err" || status=$?
    else
      MOBU_ROOT=$root /usr/bin/time -v -o "$work/batch.time" \
        "$converter" --batch --jobs "$jobs" 'D:\ARCHIVE' "D:\\OUT$run" \
        >"$work/batch.out" 2>"$work/batch.err" || status=$?
    fi
    batch=$(awk -v a="$start" -v b="$(now)" 'BEGIN { print b - a }')
    if [ $status -ne 0 ]; then
      echo "$count 件: 変換が失敗しました（終了コード $status）。" >&2
      [ $status -ne 64 ] || [ "$fallback" = 1 ] ||
        echo "この mobu-convert に --batch がなければ、BATCH_FALLBACK=1 で 1 件ずつの変換を測れます。" >&2
      tail -n 20 "$work/batch.err" >&2
      exit 1
    fi
    # Every boring converted: one X1.txt (the run's layer file) per boring.
    done_count=$(find "$root/d/OUT$run" -name X1.txt | wc -l)
    if [ "$done_count" -ne "$count" ]; then
      echo "$count 件: 変換されたボーリングは $done_count 件でした。" >&2; exit 1
    fi
    # The rest of the floor: what the batch wrote copied, and the flushes.
    sync
    start=$(now)
    cp -r "$root/d/OUT$run" "$root/copy-out$run"
    copy_out=$(awk -v a="$start" -v b="$(now)" 'BEGIN { print b - a }')
    flushes=$(python3 "$here/flush_floor.py" "$root/flush$run" "$count" 2 6)
    floor=$(awk -v c="$copy" -v o="$copy_out" -v f="$flushes" 'BEGIN { print c + o + f }')
    kb=$(peak_kb "$work/batch.time")
    # The load average tells whether something else shared the cores.
    awk -v n="$count" -v r="$run" -v b="$batch" -v c="$copy" -v m="$kb" -v l="$(cut -d' ' -f1 /proc/loadavg)" \
      -v o="$copy_out" -v f="$flushes" \
      'BEGIN { printf "  %d 件 %d 回目: 変換 %.3f 秒、cp -r %.3f 秒、下限 %.3f 秒（出力の cp -r %.3f 秒、フラッシュ %.3f 秒）、最大メモリ %.1f MiB（負荷平均 %s）\n", n, r, b, c, c + o + f, o, f, m / 1024, l }' >&2
    best_batch=$(awk -v x="$best_batch" -v y="$batch" 'BEGIN { print (x == "" || y < x) ? y : x }')
    best_copy=$(awk -v x="$best_copy" -v y="$copy" 'BEGIN { print (x == "" || y < x) ? y : x }')
    best_floor=$(awk -v x="$best_floor" -v y="$floor" 'BEGIN { print (x == "" || y < x) ? y : x }')
    [ "$kb" -le "$peak" ] || peak=$kb
  done
  awk -v n="$count" -v b="$best_batch" -v c="$best_copy" -v f="$best_floor" -v m="$peak" -v k="$size_kb" \
    'BEGIN { printf "%-6d %9.3f %9.3f %9.3f %8.1f %8.2f %11.2f %8.1f %11.1f\n", n, b, c, f, (c > 0 ? b / c : 0),
             (f > 0 ? b / f : 0), b / n * 1000, m / 1024, k / 1024 }' | tee -a "$summary"
done
# Time per boring at the largest count over that at the smallest.
awk 'NR == 1 || $1 < small { small = $1; small_ms = $7 }
     NR == 1 || $1 > large { large = $1; large_ms = $7 }
     END { if (large != small && small_ms > 0)
             printf "ms/boring の比（%d 件 ÷ %d 件）: %.2f\n", large, small, large_ms / small_ms }' "$summary"

# The calls of one more batch of each count, untimed: what it asks of the
# file system, by kind, and (BATCH_STRACE=1) the metadata system calls.
counter=$(dirname "$converter")/mobu-count-calls
[ "$fallback" = 1 ] && exit 0
for count in $counts; do
  root=$work/archive-$count
  if [ -x "$counter" ]; then
    rm -rf "$root/d/PATDAT" "$root"/d/OUT* "$root"/copy* "$root"/flush*
    cp -a "$root/tables" "$root/d/PATDAT"
    echo "$count 件: ファイルシステムへの呼び出し（1 件あたり、mobu-count-calls、--jobs $jobs）"
    MOBU_ROOT=$root "$counter" 'D:\ARCHIVE' 'D:\OUT' "$jobs"
  fi
  if [ "${BATCH_STRACE:-0}" = 1 ]; then
    rm -rf "$root/d/PATDAT" "$root"/d/OUT*
    cp -a "$root/tables" "$root/d/PATDAT"
    MOBU_ROOT=$root strace -f -c -o "$work/strace.txt" \
      -e trace=newfstatat,statx,openat,getdents64,readlink,access,stat,lstat \
      "$converter" --batch --jobs "$jobs" 'D:\ARCHIVE' 'D:\OUT' >/dev/null 2>&1
    echo "$count 件: メタデータのシステムコール（1 件あたり、strace -f -c）"
    # strace -c: the calls are the fourth column, the name the last.
    awk -v n="$count" '$NF ~ /^(newfstatat|statx|openat|getdents64|readlink|access|stat|lstat)$/ {
                         printf "%-12s %10d %8.1f\n", $NF, $4, $4 / n; total += $4 }
                       END { printf "%-12s %10d %8.1f\n", "total", total, total / n }' "$work/strace.txt"
  fi
done
