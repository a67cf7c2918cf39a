#!/usr/bin/env bash
# Converts the sample boring with the headless converter and compares every
# file of the destination folder and of the reference folder, byte for byte,
# with the expected files derived by hand (tests/expected/example/).
#   check_example_run.sh native   build/mobu-convert
#   check_example_run.sh wine     build-win64/mobu-convert.exe
#   check_example_run.sh readonly build/mobu-convert
# The readonly mode runs the converter as an unprivileged user to whom the
# source folder (its own base folder) and the system directory are read-only:
# it must convert exactly the same (needs root to set up; skipped otherwise).
set -euo pipefail
mode=$1 converter=$2
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
expected=$repo/tests/expected/example
source "$here/example_converter.sh"
example_converter "$mode" "$converter"

status=0
run --yes 'D:\GANBAN' 'D:\DATA\SITE1\B-1' >"$scratch/stdout" 2>"$scratch/stderr" || status=$?
failed=0
if [ $status -ne 0 ]; then
  echo "exit status $status"; cat "$scratch/stderr"; failed=1
fi
printf '[StravoTR Mobu] ﾌｫﾙﾀﾞがありません。新規作成しますか？\nはい\n' >"$scratch/want-stderr"
printf '変換が正常に終了しました。\n' >"$scratch/want-stdout"
if [ "$mode" != wine ]; then
  cmp -s "$scratch/stderr" "$scratch/want-stderr" || { echo "standard error differs:"; cat "$scratch/stderr"; failed=1; }
  cmp -s "$scratch/stdout" "$scratch/want-stdout" || { echo "standard output differs:"; cat "$scratch/stdout"; failed=1; }
fi
if [ "$mode" = readonly ] && [ "$(stat -c %u "$d/DATA")" != "$nobody" ]; then
  echo "the converter did not run as the unprivileged user"; failed=1
fi
diff -r "$expected/DATA" "$d/DATA" || failed=1
diff -r "$expected/PATDAT" "$d/PATDAT" || failed=1
diff -r "$repo/examples/GANBAN" "$d/GANBAN" || { echo "the source folder changed"; failed=1; }
diff -r "$repo/examples/SYSTEM32" "$scratch/root/c/WINDOWS/SYSTEM32" || { echo "the system directory changed"; failed=1; }
[ $failed -eq 0 ] && echo "every file as expected"
exit $failed
