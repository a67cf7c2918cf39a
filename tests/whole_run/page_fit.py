#!/usr/bin/env python3
"""Opens an HTML page in headless Chromium (driven over the DevTools protocol
on a pipe) and finds every element that does not fit in its box: laid out for
a screen 1280 px wide, and for print on A4 (print media, the width of an A4
page less its margins). An element is out of its box when its right or left
edge lies beyond those of the section it is in (the body for elements outside
a section; a section's content is painted only inside it), when its content
is wider than it (scrollWidth beyond clientWidth, as a cell's long word), or,
inside a picture, when a text runs past the picture's edge. Prints each such
element and exits with 1; leaves a screenshot of the page at 1280 px.

    page_fit.py PAGE.html SCREENSHOT.png [PROFILE_FOLDER]

Waits only on the browser's answers and events (the page's load), never on a
clock; the caller bounds the whole with `timeout`.
"""
import base64
import json
import os
import pathlib
import subprocess
import sys
import tempfile

# A4 less the page's 15 mm margins either side, in CSS pixels (96 to the inch).
PRINT_WIDTH = int((210 - 2 * 15) / 25.4 * 96)

# Run in the page; returns what it found as a list of texts. `skipped`
# counts the sections whose content had no box at all, which would make the
# check pass without measuring anything.
MEASURE = r"""
(() => {
  const tolerance = 0.5;
  const found = [];
  const name = (e) => {
    let text = e.tagName.toLowerCase();
    if (e.id) text += "#" + e.id;
    if (typeof e.className === "string" && e.className) text += "." + e.className.trim().split(/\s+/).join(".");
    const section = e.closest("section");
    const words = (e.textContent || "").replace(/\s+/g, " ").trim().slice(0, 50);
    return (section && section !== e ? (section.id || "section") + " " : "") + text + (words ? " 「" + words + "」" : "");
  };
  // Elements out of their box: the outermost, and each cell, that tells
  // which column runs out (their rows and inner elements would only repeat it).
  const out = new Set();
  const outside = (e, box, what) => {
    const r = e.getBoundingClientRect();
    if (r.width === 0 && r.height === 0) return;
    if (r.left < box.left - tolerance || r.right > box.right + tolerance) {
      out.add(e);
      if (out.has(e.parentElement) && !(e instanceof HTMLTableCellElement)) return;
      found.push(`${name(e)}: ${Math.round(r.left)}–${Math.round(r.right)} px, ${what} ${Math.round(box.left)}–${Math.round(box.right)} px`);
    }
  };
  const page = document.documentElement;
  const view = { left: 0, right: page.clientWidth };
  outside(document.body, view, "the page");
  if (page.scrollWidth > page.clientWidth) found.push(`the page scrolls sideways: ${page.scrollWidth} px in ${page.clientWidth} px`);
  for (const e of document.body.querySelectorAll("*")) {
    if (e instanceof SVGElement && !(e instanceof SVGSVGElement)) {
      if (e instanceof SVGTextElement) outside(e, e.ownerSVGElement.getBoundingClientRect(), "its picture");
      continue;
    }
    const section = e.parentElement.closest("section");
    outside(e, (section || document.body).getBoundingClientRect(), section ? "its section" : "the body");
    if (!(e instanceof SVGElement) && e.clientWidth > 0 && e.scrollWidth > e.clientWidth) {
      found.push(`${name(e)}: content ${e.scrollWidth} px wide in ${e.clientWidth} px`);
    }
  }
  const sections = [...document.querySelectorAll("section")];
  const skipped = sections.filter((s) => [...s.querySelectorAll("table, p")].every((e) => e.getBoundingClientRect().width === 0));
  return { found, sections: sections.length, skipped: skipped.map((s) => s.id) };
})()
"""

# Resolves, a frame at a time, once the content of every part of the page
# kept unpainted while out of sight (content-visibility) is painted; gives
# the page's height then.
ALL_IN_SIGHT = r"""
new Promise((resolve) => {
  const parts = [...document.querySelectorAll("section > *, .later > *")];
  const check = () => parts.every((e) => e.checkVisibility({ contentVisibilityAuto: true }))
    ? requestAnimationFrame(() => resolve(document.documentElement.scrollHeight)) : requestAnimationFrame(check);
  requestAnimationFrame(check);
})
"""


class Browser:
    """Headless Chromium with the DevTools protocol on file descriptors 3
    (commands in) and 4 (answers and events out), messages ended by NUL."""

    def __init__(self, profile):
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()

        def descriptors():  # through copies, as the pipes may be 3 and 4 already
            commands, answers = os.dup(to_browser_r), os.dup(from_browser_w)
            os.dup2(commands, 3)
            os.dup2(answers, 4)

        self.process = subprocess.Popen(
            ["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--hide-scrollbars", "--allow-file-access-from-files", "--user-data-dir=" + profile,
             "--remote-debugging-pipe", "about:blank"],
            # Descriptors 3 and 4 are made after the child is forked; every
            # other descriptor of this process is closed on exec already.
            close_fds=False, preexec_fn=descriptors, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.pending = b""
        self.events = []
        self.last_id = 0
        self.session = None

    def close(self):
        """Closes the browser with all it started, and waits until it has."""
        try:
            os.write(self.to_browser, json.dumps({"id": 0, "method": "Browser.close"}).encode() + b"\0")
        except OSError:  # it is gone already
            pass
        self.process.wait()
        os.close(self.to_browser)
        os.close(self.from_browser)

    def message(self):
        while b"\0" not in self.pending:
            chunk = os.read(self.from_browser, 1 << 20)
            if not chunk:
                raise RuntimeError("the browser closed its pipe")
            self.pending += chunk
        text, self.pending = self.pending.split(b"\0", 1)
        return json.loads(text)

    def send(self, method, **params):
        self.last_id += 1
        command = {"id": self.last_id, "method": method, "params": params}
        if self.session and not method.startswith("Target."):
            command["sessionId"] = self.session
        os.write(self.to_browser, json.dumps(command).encode() + b"\0")
        while True:
            answer = self.message()
            if answer.get("id") == self.last_id:
                if "error" in answer:
                    raise RuntimeError(f"{method}: {answer['error']}")
                return answer["result"]
            self.events.append(answer)

    def wait_for(self, event):
        while True:
            message = self.events.pop(0) if self.events else self.message()
            if message.get("method") == event:
                return message

    def evaluate(self, expression, wait=False):
        result = self.send("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=wait)
        if "exceptionDetails" in result:
            raise RuntimeError(f"the script failed: {result['exceptionDetails']}")
        return result["result"]["value"]

    def layout(self, width, media):
        self.send("Emulation.setDeviceMetricsOverride", width=width, height=900, deviceScaleFactor=1, mobile=False)
        self.send("Emulation.setEmulatedMedia", media=media)


def main():
    page, screenshot = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as scratch:
        return check(page, screenshot, sys.argv[3] if len(sys.argv) > 3 else scratch)


def check(page, screenshot, profile):
    browser = Browser(profile)
    try:
        target = browser.send("Target.createTarget", url="about:blank")["targetId"]
        browser.session = browser.send("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        browser.send("Page.enable")
        browser.layout(1280, "screen")
        url = pathlib.Path(page).resolve().as_uri()
        browser.send("Page.navigate", url=url)
        # The blank page the tab opened with may tell its load after this
        # was asked for: the page is loaded once a load shows it complete.
        loaded = f"location.href === new URL({json.dumps(url)}).href && document.readyState === 'complete'"
        while True:
            browser.wait_for("Page.loadEventFired")
            if browser.evaluate(loaded):
                break
        failures = []
        for what, width, media in [("1280 px", 1280, "screen"), ("A4 print", PRINT_WIDTH, "print")]:
            browser.layout(width, media)
            measured = browser.evaluate(MEASURE)
            if measured["sections"] == 0 or measured["skipped"]:
                failures.append(f"{what}: sections not laid out: {measured['skipped']} of {measured['sections']}")
            failures += [f"{what}: {text}" for text in measured["found"]]
        # The screenshot: a window as tall as the page, once every part is
        # painted (a part painted first takes its own height, not the one
        # it was given unseen: then again, until the height holds).
        browser.layout(1280, "screen")
        height = browser.evaluate("document.documentElement.scrollHeight")
        for _ in range(5):
            browser.send("Emulation.setDeviceMetricsOverride", width=1280, height=height, deviceScaleFactor=1,
                         mobile=False)
            painted = browser.evaluate(ALL_IN_SIGHT, wait=True)
            if painted == height:
                break
            height = painted
        picture = browser.send("Page.captureScreenshot", format="png")["data"]
        pathlib.Path(screenshot).write_bytes(base64.b64decode(picture))
    finally:
        browser.close()
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
