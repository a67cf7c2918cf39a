#!/usr/bin/env bash
# The walk of an archive on a real disk (the POSIX backend), as a user who is
# not root: a folder that cannot be read, names Windows cannot reach a folder
# by and a link out of the archive are each reported as a refused boring in
# its place; link loops end and convert each boring once. A destination root
# that lies inside the source root through another drive letter or a link is
# refused. Ctrl-C stops a batch with a report that says so, and lets a single
# run end before it says so.
#   check_batch_walk.sh build/mobu-convert
set -euo pipefail
converter=$1
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
source "$here/example_converter.sh"
example_converter native "$converter"
failed=0
fail() { echo "$*"; failed=1; }

# As root the converter runs as an unprivileged user, to whom a folder
# without permissions is closed (root reads every folder).
if [ "$(id -u)" -eq 0 ]; then
  nobody=65534
  chmod 755 "$scratch"
  chown "$nobody:$nobody" "$d"
  chown -R "$nobody:$nobody" "$d/PATDAT"
  mkdir "$scratch/reports"
  chown "$nobody:$nobody" "$scratch/reports"
  run() { setpriv --reuid=$nobody --regid=$nobody --clear-groups env MOBU_ROOT="$scratch/root" "$converter" "$@"; }
else
  mkdir "$scratch/reports"
  echo "not root: the unreadable folder is not tried"
fi

boring() { mkdir -p "$1"; cp "$repo/examples/GANBAN/"* "$1/"; }
boring "$d/ARCH/SITE/B-1"
boring "$d/ARCH/SITE/B-2"
boring "$d/ARCH/SITE/B-3"
boring "$d/ARCH/SITE/B-4"              # listed, but not entered
boring "$d/ARCH/B-5."                  # Windows would open B-5
boring "$d/ARCH/"$'B-\xff'             # no UTF-8: no name Windows could be given
boring "$d/ELSEWHERE/B-9"
ln -s .. "$d/ARCH/SITE/loop"           # the root again
ln -s . "$d/ARCH/SITE/self"
mkdir -p "$d/ARCH/OTHER"
ln -s ../SITE "$d/ARCH/OTHER/back"     # a folder walked by its own path
ln -s "$d/ELSEWHERE" "$d/ARCH/outside"
[ "$(id -u)" -eq 0 ] && chmod 000 "$d/ARCH/SITE/B-2" && chmod 444 "$d/ARCH/SITE/B-4"

status=0
run --batch --report "$scratch/reports/walk.json" 'D:\ARCH' 'D:\OUT' >/dev/null 2>"$scratch/walk.err" || status=$?
[ "$(id -u)" -eq 0 ] && chmod 755 "$d/ARCH/SITE/B-2" "$d/ARCH/SITE/B-4"
[ $status -eq 2 ] || { fail "the walk: exit status $status, not 2"; cat "$scratch/walk.err"; }
python3 - "$scratch/reports/walk.json" "$scratch/walk.err" "$(id -u)" <<'PY' || failed=1
import json, sys
doc = json.load(open(sys.argv[1], encoding="utf-8"))
err = open(sys.argv[2], encoding="utf-8").read()
root = sys.argv[3] == "0"
unreadable = "フォルダを開けないか読み込めないため、変換しませんでした。フォルダ: "
wanted = [("D:\\ARCH\\B-5.\\", "refused",
           "フォルダの名前が「.」か空白で終わっていて、Windows ではその名前で開けないため、変換しませんでした。フォルダ: D:\\ARCH\\B-5."),
          ("D:\\ARCH\\B-\ufffd\\", "refused",
           "フォルダの名前に Windows で使えない文字か変換できない文字があるため、変換しませんでした。フォルダ: D:\\ARCH\\B-\ufffd"),
          ("D:\\ARCH\\outside\\", "refused",
           "変換元のルートフォルダの外を指すリンクのため、その先は変換しませんでした。フォルダ: D:\\ARCH\\outside"),
          ("D:\\ARCH\\SITE\\B-1\\", "completed", None),
          ("D:\\ARCH\\SITE\\B-2\\", "refused", unreadable + "D:\\ARCH\\SITE\\B-2") if root else
          ("D:\\ARCH\\SITE\\B-2\\", "completed", None),
          ("D:\\ARCH\\SITE\\B-3\\", "completed", None),
          ("D:\\ARCH\\SITE\\B-4\\", "refused", unreadable + "D:\\ARCH\\SITE\\B-4") if root else
          ("D:\\ARCH\\SITE\\B-4\\", "completed", None)]
told = [(r["source"], r["outcome"], r["messages"][0] if r["outcome"] == "refused" else None) for r in doc["runs"]]
ok = told == wanted and doc["interrupted"] is False and doc["not_started"] == [] and doc["refusal"] is None
# Each refusal on the console too, and every folder counted.
ok = ok and all(m in err for _, _, m in wanted if m) and f"（全 {len(wanted)} 本、" in err
if not ok:
    print("the walk:", *told, err, sep="\n  ")
    sys.exit(1)
PY
converted=$(cd "$d/OUT" && find . -mindepth 1 -maxdepth 2 -type d | sort | tr '\n' ' ')
wanted_folders="./SITE ./SITE/B-1 ./SITE/B-3 "
[ "$(id -u)" -eq 0 ] || wanted_folders="./SITE ./SITE/B-1 ./SITE/B-2 ./SITE/B-3 ./SITE/B-4 "
[ "$converted" = "$wanted_folders" ] || fail "converted folders: $converted"

# --- a destination root inside the source root under another name
ln -s "$d" "$scratch/root/e"            # E: is D: again
ln -s "$d/ARCH/SITE" "$d/LINKED"
for destination in 'E:\ARCH\OUT' 'D:\LINKED\NEW\OUT' 'e:\arch'; do
  status=0
  run --batch --report "$scratch/reports/inside.json" 'D:\ARCH' "$destination" >/dev/null 2>&1 || status=$?
  [ $status -eq 1 ] || fail "$destination inside the source: exit status $status, not 1"
  python3 - "$scratch/reports/inside.json" <<'PY' || fail "$destination inside the source: report"
import json, sys
doc = json.load(open(sys.argv[1], encoding="utf-8"))
sys.exit(not (doc["runs"] == [] and doc["refusal"] == "変換先のフォルダが変換元のフォルダの中にあります。"))
PY
done
[ ! -e "$d/ARCH/OUT" ] && [ ! -e "$d/ARCH/SITE/NEW" ] || fail "a refused batch wrote into the source"

# --- Ctrl-C: asked once the converter has taken it over (its handler shows
# in /proc), so whatever the moment, the work ends as a stop says.
catches_interrupt() { local mask; mask=$(awk '/^SigCgt/ {print $2}' "/proc/$1/status" 2>/dev/null) && (( 0x$mask & 2 )); }
interrupt() {  # pid
  until catches_interrupt "$1"; do
    kill -0 "$1" 2>/dev/null || return 1
    sleep 0.01
  done
  kill -INT "$1"
}
python3 "$repo/bench/make_archive.py" "$scratch/big" 300 >/dev/null
MOBU_ROOT=$scratch/big "$converter" --batch --jobs 2 --report "$scratch/stop.json" --report "$scratch/stop.html" \
  'D:\ARCHIVE' 'D:\OUT' >/dev/null 2>"$scratch/stop.err" &
pid=$!
interrupt $pid || fail "the batch ended before it could be stopped"
status=0
wait $pid || status=$?
[ $status -eq 2 ] || fail "a stopped batch: exit status $status, not 2"
python3 - "$scratch/stop.json" "$scratch/stop.html" "$scratch/stop.err" <<'PY' || failed=1
import json, sys
doc = json.load(open(sys.argv[1], encoding="utf-8"))
page = open(sys.argv[2], encoding="utf-8").read()
err = open(sys.argv[3], encoding="utf-8").read()
started = [r["source"] for r in doc["runs"]]
every = sorted(started + doc["not_started"])
ok = (doc["interrupted"] is True and len(every) == 300 and len(set(every)) == 300
      and all(s.endswith("\\GANBAN\\") for s in every)
      and all(r["outcome"] == "completed" for r in doc["runs"])
      and "中断しました" in page and all(s in page for s in doc["not_started"])
      and err.splitlines()[-1].startswith("中断しました。"))
if not ok:
    print("a stopped batch:", doc["interrupted"], len(doc["runs"]), len(doc["not_started"]), err[-300:])
    sys.exit(1)
PY

python3 "$repo/bench/make_boring.py" "$scratch/one" 0.5 >/dev/null
MOBU_ROOT=$scratch/one "$converter" --yes --report "$scratch/single.json" 'D:\GANBAN' 'D:\OUT\B-1' \
  >"$scratch/single.out" 2>"$scratch/single.err" &
pid=$!
interrupt $pid || fail "the single run ended before it could be stopped"
status=0
wait $pid || status=$?
[ $status -eq 2 ] || fail "a stopped single run: exit status $status, not 2"
grep -qx '変換が正常に終了しました。' "$scratch/single.out" || fail "the stopped single run did not end its work"
grep -q '中断の指示（Ctrl-C）を受けました。' "$scratch/single.err" || fail "the stopped single run did not say so"
python3 - "$scratch/single.json" <<'PY' || fail "a stopped single run: report"
import json, sys
doc = json.load(open(sys.argv[1], encoding="utf-8"))
sys.exit(not (doc["interrupted"] is True and [r["outcome"] for r in doc["runs"]] == ["completed"]))
PY

[ $failed -eq 0 ] && echo "the walk, the refusals and the stops as expected"
exit $failed
