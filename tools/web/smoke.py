#!/usr/bin/python3
"""Checks of tools/web/smoke: start screen, a touch that starts the level, the store after a reload."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drive import Browser  # noqa: E402

url, out = sys.argv[1], sys.argv[2]
failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)


def wait_console(b, text, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if any(text in line for line in b.console):
            return True
        b.eval("1")  # collects the console lines that arrived meanwhile
        time.sleep(0.2)
    return False


# What the store holds, as text: the checkpoint names are written as plain strings.
STORED = ("(() => { let s = ''; for (const f of FS.readdir('/data')) if (f.endsWith('.db') || f.endsWith('-wal'))"
          " s += new TextDecoder('latin1').decode(FS.readFile('/data/' + f)); return s; })()")

b = Browser()
try:
    b.call("Page.navigate", url=url)
    first = b.wait_for("window.kitrace.firstFrameMs || window.kitrace.failed", 60)
    check(isinstance(first, (int, float)), f"the page drew its first frame ({first} ms after it started loading)")
    check(wait_console(b, "Game scene started", 60), "the start screen came up")
    time.sleep(1)
    b.screenshot(os.path.join(out, "start.png"))
    b.tap(270, 648)  # "touch to start", in the middle of the lower half
    check(wait_console(b, "LogLevelStarted: 1", 20), "a touch started level 1")
    b.hold(270, 600, 3)
    b.screenshot(os.path.join(out, "race.png"))
    check("02_Assemble_Start" in (b.eval(STORED) or ""), "the level's start is in the stores")
    # Let the page write its data directory out, then reload it from IndexedDB.
    b.eval("new Promise(r => Module.kitraceStorage.sync(() => r(true)))")
    b.console.clear()
    b.call("Page.reload")
    b.wait_for("window.kitrace && window.kitrace.firstFrameMs", 60)
    check(wait_console(b, "Game scene started", 60), "the start screen came up again after the reload")
    check("02_Assemble_Start" in (b.eval(STORED) or ""), "the stores kept the level's start across the reload")
    b.screenshot(os.path.join(out, "reloaded.png"))
finally:
    b.close()
print(f"{6 - len(failures)} passed, {len(failures)} failed")
sys.exit(1 if failures else 0)
