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
# Then the reference folder is made read-only to that user as well.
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

# A reference folder that no one may write, its tables read-only: a run that
# adds no name (the tables hold every name of the sample now) converts the
# same files and leaves the folder as it was, its time of change included; a
# run that must add a name stops naming the table; a folder in a table's
# place cannot be read; a settings file that cannot be read says so.
if [ "$mode" = readonly ]; then
  chown -R root:root "$d/PATDAT"
  chmod -R a-w "$d/PATDAT"
  before=$(find "$d/PATDAT" -printf '%p %T@ %s\n' | sort)
  rm -rf "$d/DATA"
  status=0
  run --yes 'D:\GANBAN' 'D:\DATA\SITE1\B-1' >/dev/null 2>"$scratch/stderr" || status=$?
  [ $status -eq 0 ] || { echo "read-only tables: exit status $status"; cat "$scratch/stderr"; failed=1; }
  diff -r "$expected/DATA" "$d/DATA" || failed=1
  diff -r "$expected/PATDAT" "$d/PATDAT" || failed=1
  [ "$(find "$d/PATDAT" -printf '%p %T@ %s\n' | sort)" = "$before" ] ||
    { echo "read-only tables: the reference folder changed"; failed=1; }

  refused() {  # what, status, stderr lines wanted after the question
    local what=$1 want=$2; shift 2
    local got=0
    rm -rf "$d/DATA"
    run --yes 'D:\GANBAN' 'D:\DATA\SITE1\B-1' >/dev/null 2>"$scratch/stderr" || got=$?
    [ $got -eq "$want" ] || { echo "$what: exit status $got, not $want"; failed=1; }
    printf '%s\n' "$@" >"$scratch/want-stderr"
    cmp -s "$scratch/stderr" "$scratch/want-stderr" || { echo "$what: standard error differs:"; cat "$scratch/stderr"; failed=1; }
  }
  chmod u+w "$d/PATDAT" "$d/PATDAT/L2.txt"
  cp "$repo/examples/PATDAT/L2.txt" "$d/PATDAT/L2.txt"
  chmod a-w "$d/PATDAT" "$d/PATDAT/L2.txt"
  refused "a name to add to a read-only table" 2 \
    '[StravoTR Mobu] ﾌｫﾙﾀﾞがありません。新規作成しますか？' 'はい' \
    '[StravoTR Mobu] 変換中にエラーが発生しました。' 'D:\PATDAT\L2.txt' 'ファイルに書き込めません。'
  chmod u+w "$d/PATDAT"
  rm -f "$d/PATDAT/L2.txt"
  mkdir "$d/PATDAT/L2.txt"
  chmod a-w "$d/PATDAT"
  refused "a folder in the place of a table" 2 \
    '[StravoTR Mobu] ﾌｫﾙﾀﾞがありません。新規作成しますか？' 'はい' \
    '[StravoTR Mobu] 変換中にエラーが発生しました。' 'D:\PATDAT\L2.txt' 'ファイルを読み込めません。'
  chmod 000 "$scratch/root/c/WINDOWS/SYSTEM32/Patdat32.ini"
  refused "a settings file that cannot be read" 1 \
    '[StravoTR Mobu] C:\WINDOWS\SYSTEM32\Patdat32.ini' 'ファイルを読み込めません。'
  chmod 644 "$scratch/root/c/WINDOWS/SYSTEM32/Patdat32.ini"
fi
[ $failed -eq 0 ] && echo "every file as expected"
exit $failed
