#!/usr/bin/env bash
# The HTML report of a batch of borings (100 unless told), opened in headless
# Chromium: it opens with its overview (the totals; every boring, those that
# failed and then those refused first, each row linking to the boring's part
# of the page; the names added across the batch with the boring that added
# each first), all agreeing with the JSON report of the same batch; the 種類
# column of the findings holds its word on one line. It prints how long the
# page took to open (be read and laid out), three openings: a figure to
# read (bench/report_open.sh gives it for 1,000 borings), not a test, since
# the machine's load decides it as much as the page.
#   check_batch_report_html.sh build/mobu-convert [BORINGS]
set -euo pipefail
converter=$1 borings=${2:-100}
repo=$(cd "$(dirname "$0")/../.." && pwd)
command -v chromium >/dev/null || { echo "chromium is missing: run scripts/install-deps.sh"; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root

python3 "$repo/bench/make_archive.py" "$root" "$borings" >/dev/null
archive=$root/d/ARCHIVE
# Three borings fail (a record of D12.TXT cut short stops the N4.TXT rework),
# and a copy of a boring whose folder differs only in letter case goes to the
# same destination: both are refused.
for boring in SITE02/B-001 SITE05/B-002 SITE09/B-003; do
  printf '1,3.45,' >"$archive/$boring/GANBAN/D12.TXT"
done
cp -r "$archive/SITE03/B-002" "$archive/SITE03/b-002"

status=0
MOBU_ROOT=$root "$converter" --batch --jobs 2 --report "$scratch/report.json" --report "$scratch/report.html" \
  'D:\ARCHIVE' 'D:\OUT' 2>/dev/null || status=$?
[ $status -eq 2 ] || { echo "the batch ended with $status, not 2"; exit 1; }

browser() {
  timeout 300 chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --user-data-dir="$scratch/profile" "$@" 2>/dev/null
}
browser --dump-dom "file://$scratch/report.html" >"$scratch/dom.html"

# A page beside the report opens it in a frame and notes, as the frame has
# loaded, how long the browser took to read it, lay it out and have it ready,
# and whether the findings' 種類 words each stay on one line.
cat >"$scratch/open.html" <<'HTML'
<!DOCTYPE html><html><head><meta charset="utf-8"></head><body><pre id="result">not loaded</pre>
<script>
const frame = document.createElement("iframe");
frame.style.width = "1000px";
frame.style.height = "800px";
let start;
frame.onload = () => {
  const page = frame.contentDocument;
  page.body.getBoundingClientRect();  // style and layout done
  const opened = (performance.now() - start) / 1000;
  const lines = (node) => { const r = page.createRange(); r.selectNodeContents(node); return r.getClientRects().length; };
  const tables = [...page.querySelectorAll("table.findings")].slice(0, 20);
  const kinds = tables.flatMap((t) => [...t.querySelectorAll("tr > :first-child")]);
  document.getElementById("result").textContent = JSON.stringify({
    opened, kinds: kinds.length, wrapped: kinds.filter((cell) => lines(cell) !== 1).map((cell) => cell.textContent + ":" + lines(cell)),
  });
};
start = performance.now();
frame.src = "report.html";
document.body.appendChild(frame);
</script></body></html>
HTML
# The best of three openings: other work on the machine slows any one.
for attempt in 1 2 3; do
  browser --allow-file-access-from-files --dump-dom "file://$scratch/open.html" >"$scratch/open-$attempt.dom"
done

python3 - "$borings" "$scratch/dom.html" "$scratch/report.json" "$scratch"/open-*.dom <<'PY'
import html, json, re, sys
borings = int(sys.argv.pop(1))
dom = open(sys.argv[1], encoding="utf-8").read()
report = json.load(open(sys.argv[2], encoding="utf-8"))
runs = report["runs"]
failures = []
def fail(text):
    failures.append(text)

def rows(table):
    return [re.findall(r"<td>(.*?)</td>", row, re.S) for row in re.findall(r"<tr>(.*?)</tr>", table, re.S)[1:]]
def text(cell):
    return html.unescape(re.sub(r"<[^>]+>", "", cell))

outcomes = [run["outcome"] for run in runs]
if len(runs) != borings + 1 or outcomes.count("failed") != 3 or outcomes.count("refused") != 2:
    fail(f"the batch: {len(runs)} runs, {outcomes.count('failed')} failed, {outcomes.count('refused')} refused")

overview = dom.find('<section class="overview" id="overview">')
if overview < 0 or overview > dom.find('<section class="run"'):
    fail("the page does not open with the overview")
totals = re.search(r'<table class="totals">(.*?)</table>', dom, re.S)
# Names, each once: a soil name added to KISHITU.TXT and XKISHITU.TXT is one.
names = {("KISHITU.TXT" if a["table"] == "XKISHITU.TXT" else a["table"], a["name"])
         for run in runs for a in run["added"]}
wanted = [len(runs), outcomes.count("completed"), outcomes.count("failed"), outcomes.count("refused"), 0,
          len(names), sum(len(run["findings"]) for run in runs)]
if not totals or [int(text(c)) for c in rows(totals.group(1))[0]] != wanted:
    fail(f"the totals are not {wanted}")

# Every boring once: failed, then refused, then completed, each in the batch's order.
table = re.search(r'<table class="borings">(.*?)</table>', dom, re.S)
rank = {"failed": 0, "refused": 1, "completed": 2}
order = sorted(range(len(runs)), key=lambda i: rank[runs[i]["outcome"]])
result = {"failed": "失敗", "refused": "中止", "completed": "完了"}
got = rows(table.group(1)) if table else []
if len(got) != len(runs):
    fail(f"{len(got)} rows of borings for {len(runs)} borings")
sections = dict(re.findall(r'<section class="run" id="([^"]+)"><h2>(.*?) → ', dom))
for i, row in zip(order, got):
    run = runs[i]
    link = re.fullmatch(r'<a href="#([^"]+)">(.*)</a>', row[0])
    stopped = "" if run["outcome"] == "completed" else run["messages"][-1].replace("\n", " ")
    if not link or text(link.group(2)) != run["source"]:
        fail(f"row of {run['source']}: {row[0]}"); continue
    if [text(c) for c in row[1:]] != [result[run["outcome"]], str(len(run["findings"])), stopped]:
        fail(f"row of {run['source']}: {row[1:]}")
    if text(sections.get(link.group(1), "")) != run["source"]:
        fail(f"the link of {run['source']} does not reach its section")

# The names added across the batch, each once, with the first boring that added it.
added = re.search(r"<h3>一括変換で共有の表に追加した名前</h3><div class=\"later\"><table>(.*?)</table>", dom, re.S)
first = {}
for run in runs:
    for record in run["added"]:
        first.setdefault((record["table"], record["code"], record["name"]), run["source"])
got = [(text(a), text(b), text(c), text(d)) for a, b, c, d in rows(added.group(1))] if added else []
if not first or got != [key + (source,) for key, source in first.items()]:
    fail(f"the names added across the batch: {len(got)} rows for {len(first)} names")

measured = [json.loads(re.search(r'<pre id="result">(.*?)</pre>', open(path, encoding="utf-8").read(), re.S).group(1))
            for path in sys.argv[3:]]
for one in measured:
    if one["kinds"] < 100 or one["wrapped"]:
        fail(f"the 種類 column: {one['kinds']} cells, wrapped: {one['wrapped'][:5]}")
times = [one["opened"] for one in measured]
print(f"the report of {len(runs)} borings ({len(dom.encode()) / 1e6:.1f} MB as Chromium holds it) "
      f"opened in {', '.join(f'{t:.2f}' for t in times)} s")
for failure in failures[:20]:
    print(failure)
sys.exit(1 if failures else 0)
PY
echo "the batch report opens with its overview"
