#!/usr/bin/env bash
# Checks the Windows package that scripts/package.sh makes:
# - its name carries the version of the version resource inside mobu.exe;
# - it holds exactly README.txt, the two programs, the guide when docs/ has
#   one with the files of docs/ that its pages refer to (its pictures), and
#   the sample of examples/ (GANBAN, PATDAT, the two settings files), byte for
#   byte;
# - every name is one that Windows' own zip support unpacks as it is: ASCII or
#   flagged as UTF-8, forward slashes, no way out of the folder it is unpacked
#   into, no character or name Windows refuses, no two names that differ only
#   in letter case; every entry is whole (CRC);
# - both programs are 32-bit Windows programs (PE32, i386; the window program
#   for the GUI subsystem, the converter for the console) without debugging
#   information, importing only Windows' own DLLs;
# - README.txt is UTF-8 with a byte order mark and CRLF line ends, and names
#   what the zip holds and where the settings files go.
#   check_package.sh dist/mobu-1.00-win32.zip
set -euo pipefail
package=$1
repo=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
programs=$scratch/win32  # check-windows-imports.sh wants i386 in a folder named *win32

python3 - "$package" "$repo" "$programs" <<'PY'
import os, re, struct, sys, zipfile
package, repo, programs = sys.argv[1:]
failures = []
def fail(text):
    failures.append(text)

# What the package must hold, besides the programs and README.txt.
wanted = {}
def tree(folder, into):
    for base, _, files in os.walk(folder):
        for name in files:
            path = os.path.join(base, name)
            wanted[into + "/" + os.path.relpath(path, folder).replace(os.sep, "/")] = path
docs = os.path.join(repo, "docs")
guide = [n for n in os.listdir(docs) if n.startswith("guide")] if os.path.isdir(docs) else []
for name in guide:
    path = os.path.join(docs, name)
    if os.path.isdir(path):
        tree(path, "docs/" + name)
    else:
        wanted["docs/" + name] = path
    if name.endswith((".html", ".htm")) and os.path.isfile(path):
        text = open(path, encoding="utf-8").read()
        for ref in re.findall(r"""\b(?:src|href)\s*=\s*["']([^"'#?]+)""", text, re.I):
            if not re.match(r"[a-z][a-z0-9+.-]*:|/", ref, re.I):
                wanted["docs/" + ref] = os.path.join(docs, ref)
tree(os.path.join(repo, "examples", "GANBAN"), "sample/GANBAN")
tree(os.path.join(repo, "examples", "PATDAT"), "sample/PATDAT")
for name in ["Patdat32.ini", "Patdat.ini"]:
    wanted["sample/SYSTEM32/" + name] = os.path.join(repo, "examples", "SYSTEM32", name)
programs_wanted = {"mobu.exe": 2, "mobu-convert.exe": 3}  # PE subsystem: GUI, console

zf = zipfile.ZipFile(package)
bad = zf.testzip()
if bad:
    fail(f"{bad}: damaged (CRC)")
entries = zf.infolist()
names = [e.filename for e in entries]

# Names as Windows unpacks them.
reserved = {"con", "prn", "aux", "nul"} | {f"{p}{n}" for p in ("com", "lpt") for n in range(1, 10)}
folded = {}
for e in entries:
    name = e.filename
    if not name.isascii() and not e.flag_bits & 0x800:
        fail(f"{name!r}: not ASCII and not flagged as UTF-8 (Windows would read it in its code page)")
    if "\\" in name or name.startswith("/") or re.match(r"^[A-Za-z]:", name):
        fail(f"{name!r}: a backslash, a leading slash or a drive")
    for part in name.rstrip("/").split("/"):
        if part in ("", ".", "..") or re.search(r'[<>:"|?*\x00-\x1f]', part) or part[-1] in ". " \
                or part.split(".")[0].lower() in reserved:
            fail(f"{name!r}: {part!r} is not a name Windows takes")
    if name.lower() in folded:
        fail(f"{name!r} and {folded[name.lower()]!r} are one file on Windows")
    folded[name.lower()] = name

everything = set(wanted) | set(programs_wanted) | {"README.txt"}
for name in sorted(everything - set(names)):
    fail(f"{name}: missing")
for name in sorted(set(n for n in names if not n.endswith("/")) - everything):
    fail(f"{name}: not wanted in the package")
for name, path in sorted(wanted.items()):
    if name in names and zf.read(name) != open(path, "rb").read():
        fail(f"{name}: differs from {os.path.relpath(path, repo)}")

# The programs: PE32 for i386, the subsystem of each.
def pe(data, name):
    if data[:2] != b"MZ":
        return fail(f"{name}: not a Windows program")
    at = struct.unpack_from("<I", data, 0x3C)[0]
    if data[at:at + 4] != b"PE\0\0":
        return fail(f"{name}: not a Windows program")
    machine = struct.unpack_from("<H", data, at + 4)[0]
    magic, = struct.unpack_from("<H", data, at + 24)
    subsystem, = struct.unpack_from("<H", data, at + 24 + 68)
    if machine != 0x14C or magic != 0x10B:
        fail(f"{name}: machine {machine:#x}, optional header {magic:#x}; expected i386 (0x14c), PE32 (0x10b)")
    elif subsystem != programs_wanted[name]:
        fail(f"{name}: subsystem {subsystem}, expected {programs_wanted[name]}")

def fixed_version(data):  # VS_FIXEDFILEINFO: signature, struct version, file version MS, LS
    at = data.find(struct.pack("<I", 0xFEEF04BD))
    if at < 0:
        return None
    ms, ls = struct.unpack_from("<II", data, at + 8)
    return [ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF]

def string_version(data):  # the "FileVersion" value of the string table, UTF-16
    key = "FileVersion".encode("utf-16-le") + b"\0\0"
    at = data.find(key)
    if at < 0:
        return None
    at += len(key)
    while data[at:at + 2] == b"\0\0":
        at += 2
    end = at
    while data[end:end + 2] != b"\0\0":
        end += 2
    return data[at:end].decode("utf-16-le")

os.makedirs(programs)
for name in programs_wanted:
    if name not in names:
        continue
    data = zf.read(name)
    pe(data, name)
    with open(os.path.join(programs, name), "wb") as f:
        f.write(data)

if "mobu.exe" in names:
    data = zf.read("mobu.exe")
    version, fixed = string_version(data), fixed_version(data)
    match = re.fullmatch(r"mobu-(.+)-win32\.zip", os.path.basename(package))
    if version is None or fixed is None:
        fail("mobu.exe: no version resource")
    elif not match or match.group(1) != version:
        fail(f"{os.path.basename(package)}: expected mobu-{version}-win32.zip, from mobu.exe's FileVersion")
    elif [int(p) for p in version.split(".")] + [0] * (4 - len(version.split("."))) != fixed:
        fail(f"mobu.exe: FileVersion {version} and the fixed version {fixed} differ")

# README.txt for Notepad, naming what the zip holds.
if "README.txt" in names:
    data = zf.read("README.txt")
    if not data.startswith(b"\xef\xbb\xbf"):
        fail("README.txt: no UTF-8 byte order mark")
    if re.search(rb"(?<!\r)\n", data) or re.search(rb"\r(?!\n)", data) or not data.endswith(b"\r\n"):
        fail("README.txt: a line not ended by CRLF")
    try:
        text = data.decode("utf-8-sig")
    except UnicodeDecodeError as e:
        fail(f"README.txt: not UTF-8 ({e})")
        text = ""
    said = ["mobu.exe", "mobu-convert.exe", "sample\\GANBAN", "sample\\PATDAT", "sample\\SYSTEM32",
            "Patdat32.ini", "Patdat.ini", "System32", "SysWOW64", "インストール"]
    if match:
        said.append(match.group(1))
    for word in said + (["docs\\"] if guide else []):
        if word not in text:
            fail(f"README.txt: does not name {word}")
    if not guide and "docs\\" in text:
        fail("README.txt: names docs\\, which the package does not hold")
    for placeholder in re.findall(r"@[A-Z]+@", text):
        fail(f"README.txt: the placeholder {placeholder} left in")

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
PY

# No debugging information, and only Windows' own DLLs imported.
for exe in "$programs"/*.exe; do
  sections=$(i686-w64-mingw32-objdump -h "$exe")
  if [[ $sections == *.debug_* ]]; then
    echo "$(basename "$exe"): carries debugging information"; exit 1
  fi
done
if ! imports=$("$repo/scripts/check-windows-imports.sh" "$programs"); then
  echo "$imports"; exit 1
fi
echo "the package $(basename "$package") as expected"
