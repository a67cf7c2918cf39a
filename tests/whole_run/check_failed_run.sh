#!/usr/bin/env bash
# Converts the sample boring with a reference table that may not be written
# (L2.txt read-only, so the title step cannot add its new name): the headless
# converter reports the failure and exits with status 2, no later step runs,
# and the reference and source folders stay as they were.
#   check_failed_run.sh native build/mobu-convert
#   check_failed_run.sh wine   build-win64/mobu-convert.exe
set -euo pipefail
mode=$1 converter=$2
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
source "$here/example_converter.sh"
example_converter "$mode" "$converter"
chmod a-w "$d/PATDAT/L2.txt"

status=0
run --yes 'D:\GANBAN' 'D:\DATA\SITE1\B-1' >"$scratch/stdout" 2>"$scratch/stderr" || status=$?
failed=0
[ $status -eq 2 ] || { echo "exit status $status, not 2"; cat "$scratch/stderr"; failed=1; }
if [ "$mode" = native ]; then
  printf '%s\n' '[StravoTR Mobu] ﾌｫﾙﾀﾞがありません。新規作成しますか？' 'はい' \
    '[StravoTR Mobu] 変換中にエラーが発生しました。' 'D:\PATDAT\L2.txt' 'ファイルに書き込めません。' \
    >"$scratch/want-stderr"
  cmp -s "$scratch/stderr" "$scratch/want-stderr" || { echo "standard error differs:"; cat "$scratch/stderr"; failed=1; }
  [ ! -s "$scratch/stdout" ] || { echo "standard output is not empty:"; cat "$scratch/stdout"; failed=1; }
fi
out=$d/DATA/SITE1/B-1
# The title step stopped before titl02.txt; the renaming step never ran.
[ -f "$out/titl01.txt" ] || { echo "titl01.txt, written before the failure, is missing"; failed=1; }
for later in titl02.txt N4.TXT D10B.TXT X1.txt X4.txt; do
  [ ! -e "$out/$later" ] || { echo "$later was written after the failure"; failed=1; }
done
diff -r -x '*.LCK' "$repo/examples/PATDAT" "$d/PATDAT" || { echo "the reference folder changed"; failed=1; }
diff -r "$repo/examples/GANBAN" "$d/GANBAN" || { echo "the source folder changed"; failed=1; }
[ $failed -eq 0 ] && echo "the failed run stopped as expected"
exit $failed
