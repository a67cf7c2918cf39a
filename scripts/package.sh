#!/usr/bin/env bash
# Makes the Windows package dist/mobu-<version>-win32.zip and prints its path:
# the 32-bit programs of build-win32/ (built here when out of date, configured
# as scripts/build.sh configures it) without their debugging information; the
# guide, when there is one (docs/guide*); the sample boring with its reference
# tables and settings files under sample/; and README.txt, made from
# packaging/README.txt. The guide's pictures (the files of docs/ that a page of
# the guide refers to) go with it. The version is the one of the version
# resource, in common/version.h.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh win32 >&2
scripts/build.sh build-win32 mobu mobu-convert >&2

# The entries, and the time stamp strip writes into each program, are the time
# of the last commit, so that the same build makes the same package.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}

mkdir -p dist
stripped=$(mktemp -d)
trap 'rm -rf "$stripped"' EXIT
for exe in mobu.exe mobu-convert.exe; do
  i686-w64-mingw32-strip -o "$stripped/$exe" "build-win32/$exe"
done
python3 - "$stripped" <<'PY'
import os, re, sys, time, zipfile

stripped = sys.argv[1]

# The version numbers and the version text of common/version.h (which the
# version resource takes) must tell the same version.
header = open("common/version.h", encoding="utf-8").read()
numbers = re.search(r"^#define\s+MOBU_VERSION_NUMBERS\s+(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*$", header, re.M)
text = re.search(r'^#define\s+MOBU_VERSION_TEXT\s+"([^"]*)"', header, re.M)
if not numbers or not text:
    sys.exit("common/version.h: no MOBU_VERSION_NUMBERS or no MOBU_VERSION_TEXT")
version = text.group(1).strip()
parts = version.split(".")
if not all(p.isdigit() for p in parts) or len(parts) > 4:
    sys.exit(f"common/version.h: the version {version!r} is not a version number")
fixed = [int(n) for n in numbers.groups()]
if [int(p) for p in parts] + [0] * (4 - len(parts)) != fixed:
    sys.exit(f"common/version.h: MOBU_VERSION_TEXT {version!r} and MOBU_VERSION_NUMBERS "
             f"{','.join(map(str, fixed))} tell different versions")

# README.txt: UTF-8 with a byte order mark and CRLF line ends, which every
# Notepad reads as Japanese text.
readme = open("packaging/README.txt", encoding="utf-8").read().replace("@VERSION@", version)
guide = sorted(n for n in os.listdir("docs") if n.startswith("guide")) if os.path.isdir("docs") else []
docs_line = "  docs\\              使い方の説明（guide.html をダブルクリックして開きます）\n" if guide else ""
readme = re.sub(r"^@DOCS@\n", docs_line, readme, flags=re.M)
readme_bytes = ("\ufeff" + readme.replace("\r\n", "\n").replace("\n", "\r\n")).encode("utf-8")

entries = [("README.txt", readme_bytes),
           ("mobu.exe", os.path.join(stripped, "mobu.exe")),
           ("mobu-convert.exe", os.path.join(stripped, "mobu-convert.exe"))]

def tree(folder, into):  # every file below folder, in a fixed order
    for base, _, files in sorted(os.walk(folder)):
        for name in sorted(files):
            path = os.path.join(base, name)
            entries.append((into + "/" + os.path.relpath(path, folder).replace(os.sep, "/"), path))

def referred(page):  # the files beside a page of the guide that it shows or links to
    text = open(page, encoding="utf-8").read()
    for ref in re.findall(r"""\b(?:src|href)\s*=\s*["']([^"'#?]+)""", text, re.I):
        if not re.match(r"[a-z][a-z0-9+.-]*:|/", ref, re.I):
            yield ref

for name in guide:
    path = os.path.join("docs", name)
    if os.path.isdir(path):
        tree(path, "docs/" + name)
    else:
        entries.append(("docs/" + name, path))
for name in guide:
    if name.endswith((".html", ".htm")) and os.path.isfile(os.path.join("docs", name)):
        for ref in referred(os.path.join("docs", name)):
            if not os.path.isfile(os.path.join("docs", ref)):
                sys.exit(f"docs/{name} refers to docs/{ref}, which does not exist")
            if "docs/" + ref not in (entry for entry, _ in entries):
                entries.append(("docs/" + ref, os.path.join("docs", ref)))
tree("examples/GANBAN", "sample/GANBAN")
tree("examples/PATDAT", "sample/PATDAT")
for name in ["Patdat32.ini", "Patdat.ini"]:
    entries.append(("sample/SYSTEM32/" + name, os.path.join("examples/SYSTEM32", name)))

stamp = time.gmtime(max(int(os.environ["SOURCE_DATE_EPOCH"]), 315532800))[:6]  # zip times start in 1980
def info(name):
    entry = zipfile.ZipInfo(name, stamp)
    entry.create_system = 0              # MS-DOS attributes, as Windows writes them
    entry.external_attr = 0x20           # archive
    entry.compress_type = zipfile.ZIP_DEFLATED
    return entry

# Names are kept in ASCII; a name that is not gets the UTF-8 flag from zipfile.
package = os.path.join("dist", f"mobu-{version}-win32.zip")
partial = package + ".part"
with zipfile.ZipFile(partial, "w") as zf:
    for name, content in entries:
        if isinstance(content, str):
            with open(content, "rb") as f:
                content = f.read()
        zf.writestr(info(name), content)
os.replace(partial, package)
print(package)
PY
