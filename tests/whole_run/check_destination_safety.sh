#!/usr/bin/env bash
# A run never writes where it reads, and never shares its destination with
# another run, on a real disk:
# - a destination that is the source's base folder (whose G10A.TXT and
#   D12A.TXT the run reads), the reference folder or the source folder,
#   whatever its spelling: letter case, "..", another drive letter for the
#   same folder, a link: refused with exit status 1, nothing written;
# - a destination that cannot be made (a name longer than the system allows):
#   the message names the destination, and no folder made on the way is left;
# - a destination that another run holds: refused after a short wait;
# - two runs into one destination started together: both end well (the
#   second waits) and the files are exactly those of one run.
#   check_destination_safety.sh native build/mobu-convert
#   check_destination_safety.sh wine   build-win64/mobu-convert.exe
set -euo pipefail
mode=$1 converter=$2
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
expected=$repo/tests/expected/example
source "$here/example_converter.sh"
example_converter "$mode" "$converter"

failed=0
fail() { echo "FAIL: $*"; failed=1; }

# A boring of an archive: its base folder holds the soil code tables.
archive=$d/ARCHIVE/SITE01/B-001
mkdir -p "$archive"
cp -r "$d/GANBAN" "$archive/GANBAN"
mv "$archive/GANBAN/G10A.TXT" "$archive/GANBAN/D12A.TXT" "$archive/"
printf '99,KEEP ME\r\n' >>"$archive/G10A.TXT"
ln -s "$archive" "$d/LINK"
# E: is another drive letter for D:'s folder.
if [ "$mode" = wine ]; then
  ln -sfn "$d" "$WINEPREFIX/dosdevices/e:"
  trap 'rm -f "$system32/Patdat32.ini" "$system32/Patdat.ini" "$WINEPREFIX/dosdevices/d:" "$WINEPREFIX/dosdevices/e:"; rm -rf "$scratch"' EXIT
else
  ln -s d "$scratch/root/e"
fi
snapshot() { (cd "$d" && find . -path ./DATA -prune -o -print0 | sort -z | xargs -0 sha256sum 2>/dev/null; find . | sort); }
before=$(snapshot)

refused_as() {  # want-text source destination
  local want=$1 out status=0
  out=$(run --yes "$2" "$3" 2>&1 | as_text; exit "${PIPESTATUS[0]}") || status=$?
  [ $status -eq 1 ] || fail "$3: exit status $status, not 1: $out"
  grep -qF "$want" <<<"$out" || fail "$3: no \"$want\" in: $out"
}
read_folder='変換先に、変換で読み込むファイルのあるフォルダは指定できません。'
boring='D:\ARCHIVE\SITE01\B-001\GANBAN'
refused_as "$read_folder" "$boring" 'd:\archive\site01\b-001'
refused_as "$read_folder" "$boring" 'D:\ARCHIVE\SITE01\B-001\GANBAN\..'
refused_as "$read_folder" "$boring" 'E:\ARCHIVE\SITE01\B-001'
refused_as "$read_folder" "$boring" 'D:\LINK'
refused_as "$read_folder" 'D:\GANBAN' 'E:\PATDAT'
refused_as '変換元と変換先に同じフォルダは指定できません。' "$boring" 'E:\archive\SITE01\B-001\GANBAN'
refused_as '変換元と変換先に同じフォルダは指定できません。' "$boring" 'D:\LINK\GANBAN'
[ "$(snapshot)" = "$before" ] || fail "a refused run changed the source side or the tables"

# A name longer than any file system takes: nothing made on the way.
long=$(printf 'L%.0s' $(seq 1 300))
status=0
out=$(run --yes 'D:\GANBAN' "D:\\NEW\\SITE\\$long" 2>&1 | as_text; exit "${PIPESTATUS[0]}") || status=$?
[ $status -eq 2 ] || fail "a name too long: exit status $status, not 2: $out"
grep -qF "D:\\NEW\\SITE\\$long" <<<"$out" || fail "a name too long: the destination is not named: $out"
grep -qF 'フォルダを作成できません。' <<<"$out" || fail "a name too long: $out"
[ ! -e "$d/NEW" ] || fail "a name too long left the folder NEW behind"

# A destination held by another run (native: the lock is the host's flock on
# the folder).
if [ "$mode" = native ]; then
  mkdir -p "$d/HELD"
  flock "$d/HELD" sleep 8 &
  holder=$!
  sleep 0.5
  refused_as 'ほかの変換がこのフォルダに書き込んでいます。' 'D:\GANBAN' 'D:\HELD'
  [ -z "$(ls -A "$d/HELD")" ] || fail "a run into a held folder wrote: $(ls -A "$d/HELD")"
  kill $holder 2>/dev/null || true
  wait $holder 2>/dev/null || true
fi

# Two runs into one destination at once, five times: the one that comes
# second waits for the first, and the files are those of one run.
for trial in 1 2 3 4 5; do
  rm -rf "$d/DATA"
  run --yes 'D:\GANBAN' 'D:\DATA\SITE1\B-1' >"$scratch/a.out" 2>&1 & first=$!
  run --yes 'D:\GANBAN' 'D:\DATA\SITE1\B-1' >"$scratch/b.out" 2>&1 & second=$!
  wait $first || fail "trial $trial: the first run failed: $(cat "$scratch/a.out")"
  wait $second || fail "trial $trial: the second run failed: $(cat "$scratch/b.out")"
  diff -r "$expected/DATA" "$d/DATA" >/dev/null || fail "trial $trial: the files differ from one run's"
done

[ $failed -eq 0 ] && echo "every destination check as expected"
exit $failed
