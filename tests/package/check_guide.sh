#!/usr/bin/env bash
# Checks the user guide (docs/guide.html, or the page named):
# - it quotes, character for character, every text the program can show: each
#   constant of common/messages.h (multi-line literals joined, C escapes
#   decoded; a menu item as the menu shows it, without the "&" that marks its
#   access key) and each reason of a failed step that FileError::ReasonText()
#   in platform/file_error.cpp gives, a record number where the reason has one
#   ("12 件目のデータが足りません。"); the guide's text is compared after its
#   entities &amp; &lt; &gt; &quot; are read back;
# - it is one page that opens with a double click and fetches nothing: UTF-8
#   with <meta charset="utf-8">, no script, no style sheet or picture from
#   elsewhere;
# - every file it refers to exists beside it (the package ships those files
#   with it), and every "#name" it links to is an id of the page.
#   check_guide.sh [docs/guide.html]
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
guide=${1:-$repo/docs/guide.html}

python3 - "$repo" "$guide" <<'PY'
import os, re, sys
repo, guide = sys.argv[1:]
failures = []
def fail(text):
    failures.append(text)

LITERAL = r'L"(?:[^"\\\n]|\\.)*"'

def decode(literal):  # the text of one C++ wide string literal, L"..." included
    escapes = {"\\": "\\", '"': '"', "'": "'", "?": "?", "n": "\n", "t": "\t", "r": "\r", "0": "\0"}
    def one(match):
        e = match.group(1)
        if e[0] in "xuU":
            return chr(int(e[1:], 16))
        if e not in escapes:
            sys.exit(f"an escape the check cannot read: \\{e}")
        return escapes[e]
    return re.sub(r"\\(x[0-9A-Fa-f]+|u[0-9A-Fa-f]{4}|U[0-9A-Fa-f]{8}|.)", one, literal[2:-1])

def source(path):
    with open(os.path.join(repo, path), encoding="utf-8") as f:
        text = f.read()
    # Comments repeat texts; only code counts. A "//" inside a literal stays.
    return re.sub(r'(' + LITERAL + r')|//[^\n]*', lambda m: m.group(1) or "", text)

# Every constant of messages.h is a text the user sees: the messages, the
# title of the message boxes, the window's caption, the batch window's labels,
# buttons and columns, the menu items and the answers the converter prints.
# None is left out: a guide that names them all is one the user can match to
# the screen. A menu item is shown without its "&" ("&&" shows one "&").
messages = {}
header = source("common/messages.h")
defined = re.findall(r"\bstd::wstring\s+(k\w+)\s*=", header)
for name, literals in re.findall(r"inline\s+const\s+std::wstring\s+(k\w+)\s*=\s*((?:" + LITERAL + r"\s*)+);",
                                 header):
    text = "".join(decode(l) for l in re.findall(LITERAL, literals))
    if name.endswith("MenuItem"):
        text = re.sub(r"&(.)", r"\1", text)
    messages[name] = (re.escape(text), text)
for name in defined:
    if name not in messages:
        fail(f"common/messages.h: {name} is not one or more string literals; the check cannot read it")
if not messages:
    fail("common/messages.h: no message found")

# The reasons of a failed step: each "return" of FileError::ReasonText(), a
# sum of literals, std::to_wstring(n) (a number) and calls of a helper of the
# same file (whose last "return" is taken: the form with a record number).
code = source("platform/file_error.cpp")
def body(function):  # the text between the braces of the function's definition
    definition = re.search(r"\b" + re.escape(function) + r"\([^)]*\)\s*(?:const\s*)?\{", code)
    if not definition:
        return None
    at = definition.end() - 1
    depth = 0
    for end in range(at, len(code)):
        depth += {"{": 1, "}": -1}.get(code[end], 0)
        if depth == 0:
            return code[at + 1:end]
def pattern(expression, where):  # (a pattern of the text, the text shown in a failure)
    parts = []
    for term in re.findall(LITERAL + r"|[^+]+", expression):
        term = term.strip()
        if re.fullmatch(LITERAL, term):
            parts.append((re.escape(decode(term)), decode(term)))
        elif re.fullmatch(r"std::to_wstring\(.*\)", term):
            parts.append((r"\d+", "12"))
        elif re.fullmatch(r"\w+\(.*\)", term) and re.search(r"\breturn\b", body(term.split("(")[0]) or ""):
            returns = re.findall(r"\breturn\s+(.*?);", body(term.split("(")[0]), re.S)
            parts.append(pattern(returns[-1], where))
        else:
            fail(f"{where}: {term!r} is not a text the check can read")
    return "".join(p for p, _ in parts), "".join(t for _, t in parts)
reasons = body("FileError::ReasonText")
if reasons is None:
    fail("platform/file_error.cpp: no FileError::ReasonText()")
else:
    cases = re.findall(r"case\s+FailureReason::(\w+)\s*:\s*return\s+(.*?);", reasons, re.S)
    if not cases:
        fail("platform/file_error.cpp: no reason found in FileError::ReasonText()")
    for reason, expression in cases:
        messages["FailureReason::" + reason] = pattern(expression, "FailureReason::" + reason)

# The guide, as its reader sees the texts.
try:
    with open(guide, "rb") as f:
        raw = f.read().decode("utf-8")
except (OSError, UnicodeDecodeError) as e:
    sys.exit(f"{guide}: cannot be read as UTF-8 ({e})")
text = re.sub(r"<!--.*?-->", "", raw, flags=re.S)  # what the reader never sees
for entity, character in [("&lt;", "<"), ("&gt;", ">"), ("&quot;", '"'), ("&amp;", "&")]:
    text = text.replace(entity, character)
for name, (wanted, shown) in messages.items():
    if not re.search(wanted, text):
        fail(f"{os.path.basename(guide)}: does not quote {name} exactly: {shown!r}")

# One page that fetches nothing.
if not re.search(r'<meta\s+charset="utf-8"\s*/?>', raw, re.I):
    fail(f'{os.path.basename(guide)}: no <meta charset="utf-8">')
for what, bad in [("a script", r"<script"), ("a style sheet from a file", r"<link\b|@import"),
                  ("something fetched", r"""\bsrc\s*=\s*["']?\s*(?:[a-z][a-z0-9+.-]*:|//)|url\(\s*["']?\s*(?:[a-z][a-z0-9+.-]*:|//)""")]:
    for match in re.finditer(bad, raw, re.I):
        fail(f"{os.path.basename(guide)}: {what}: {raw[match.start():match.start() + 40]!r}")

# Every file referred to lies beside the guide; every link inside it has its id.
folder = os.path.dirname(os.path.abspath(guide))
ids = set(re.findall(r'\bid\s*=\s*"([^"]*)"', raw))
for ref in re.findall(r"""\b(?:src|href)\s*=\s*["']([^"']*)["']""", raw, re.I):
    if ref.startswith("#"):
        if ref[1:] not in ids:
            fail(f"{os.path.basename(guide)}: links to {ref}, which is no id of the page")
    elif re.match(r"[a-z][a-z0-9+.-]*:", ref, re.I):
        continue  # a link to another site: nothing fetched until the reader follows it
    else:
        path = os.path.normpath(os.path.join(folder, re.split(r"[#?]", ref)[0]))
        if os.path.dirname(path) != folder or ref.startswith("/"):
            fail(f"{os.path.basename(guide)}: refers to {ref}, which is not a file beside it")
        elif not os.path.isfile(path):
            fail(f"{os.path.basename(guide)}: refers to {ref}, which does not exist")

for failure in failures:
    print(failure)
if failures:
    sys.exit(1)
print(f"the guide {os.path.basename(guide)} quotes all {len(messages)} texts and refers only to its own files")
PY
