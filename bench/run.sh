#!/usr/bin/env bash
# Times the headless converter on large made-up borings (bench/make_boring.py)
# at several sizes. For each size and repetition it lays the boring out
# afresh, copies its source folder with cp -r, then converts it, both under
# /usr/bin/time -v in the same run, and prints the time per record (records of
# one source record file), the ratio of the conversion to the copy, and the
# peak memory of the conversion. After the conversion it copies the folder
# the conversion wrote with cp -r too: the copy of the source plus that copy
# is the file traffic any conversion has to do, and io_floor gives it as a
# ratio to the copy of the source (the least the ratio could ever be).
#   bench/run.sh [SCALES] [REPEATS] [CONVERTER]   (default "0.25 0.5 1 2", 3, build/mobu-convert)
# The borings live in build-bench/ (ignored by git).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/.." && pwd)
scales=${1:-0.25 0.5 1 2}
repeats=${2:-3}
converter=${3:-$repo/build/mobu-convert}
work=$repo/build-bench
mkdir -p "$work"

# Wall-clock seconds from bash's microsecond clock (time -v shows only
# hundredths, too coarse for the copy), peak resident kilobytes from time -v.
now() { echo "$EPOCHREALTIME"; }
peak_kb() { awk -F': ' '/Maximum resident set size/ {print $2}' "$1"; }

printf '%-6s %-3s %9s %9s %9s %8s %9s %11s %8s\n' scale run records convert_s copy_s ratio io_floor us/record peak_MiB
for scale in $scales; do
  records=$(python3 -c "print(max(1, int(50000 * $scale)))")
  for run in $(seq 1 "$repeats"); do
    root=$work/boring-$scale
    python3 "$here/make_boring.py" "$root" "$scale"
    start=$(now)
    /usr/bin/time -v cp -r "$root/d/GANBAN" "$root/d/GANBAN-copy" 2>"$work/copy.time"
    copy=$(awk -v a="$start" -v b="$(now)" 'BEGIN { print b - a }')
    status=0
    start=$(now)
    MOBU_ROOT=$root /usr/bin/time -v "$converter" --yes 'D:\GANBAN' 'D:\DATA\B-1' \
      >"$work/convert.out" 2>"$work/convert.time" || status=$?
    convert=$(awk -v a="$start" -v b="$(now)" 'BEGIN { print b - a }')
    if [ $status -ne 0 ]; then
      echo "scale $scale: the conversion failed (status $status)"; cat "$work/convert.time"; exit 1
    fi
    start=$(now)
    cp -r "$root/d/DATA/B-1" "$root/d/DATA/B-1-copy"
    output_copy=$(awk -v a="$start" -v b="$(now)" 'BEGIN { print b - a }')
    awk -v s="$scale" -v r="$run" -v n="$records" -v c="$convert" -v k="$copy" -v o="$output_copy" \
        -v m="$(peak_kb "$work/convert.time")" \
      'BEGIN { printf "%-6s %-3s %9d %9.3f %9.3f %8.1f %9.1f %11.2f %8.1f\n", s, r, n, c, k,
               (k > 0 ? c / k : 0), (k > 0 ? (k + o) / k : 0), c / n * 1e6, m / 1024 }'
  done
done
