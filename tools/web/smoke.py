#!/usr/bin/python3
"""Checks of tools/web/smoke: the start screen, a touch that starts the level, the stores after a
reload. With --level: level 1 played by touch to the next level's start screen, and the saved
level and coins after the reload (a few minutes on a software rasteriser)."""
import base64
import json
import os
import sqlite3
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drive import Browser  # noqa: E402
from play import HEIGHT, WIDTH, Shots, leave_win_screen, logged, play_level, wait_console  # noqa: E402

url, out = sys.argv[1], sys.argv[2]
whole_level = "--level" in sys.argv[3:]
failures, passed = [], 0


def check(ok, what):
    global passed
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if ok:
        passed += 1
    else:
        failures.append(what)
    return ok


# What the stores hold, as text: the checkpoint names are written as plain strings.
STORED = ("(() => { let s = ''; for (const f of FS.readdir('/data')) if (f.endsWith('.db') || f.endsWith('-wal'))"
          " s += new TextDecoder('latin1').decode(FS.readFile('/data/' + f)); return s; })()")


def saved_record(b):
    """The progression the page's store holds, read with SQLite from a copy of /data/prefs.db."""
    files = b.eval("(() => { const out = {}; for (const f of ['prefs.db', 'prefs.db-wal']) { try {"
                   " const d = FS.readFile('/data/' + f); let s = '';"
                   " for (let i = 0; i < d.length; i += 8192) s += String.fromCharCode.apply(null, d.subarray(i, i + 8192));"
                   " out[f] = btoa(s); } catch (e) {} } return out; })()") or {}
    if "prefs.db" not in files:
        return None
    with tempfile.TemporaryDirectory() as tmp:
        for name, data in files.items():  # the write-ahead log holds what is not checkpointed yet
            with open(os.path.join(tmp, name), "wb") as f:
                f.write(base64.b64decode(data))
        with sqlite3.connect(os.path.join(tmp, "prefs.db")) as db:
            row = db.execute("select value from prefs where key = 'PersistableStateKey'").fetchone()
    return json.loads(row[0]) if row else None


b = Browser(WIDTH, HEIGHT, os.path.join(out, "chromium.log"))
try:
    shot = Shots(b, out)
    b.call("Page.navigate", url=url)
    first = b.wait_for("window.kitrace.firstFrameMs || window.kitrace.failed", 60)
    if not check(isinstance(first, (int, float)), f"the page drew its first frame ({first} ms after it started loading)"):
        print(f"{passed} passed, {len(failures)} failed: without a page nothing else can pass")
        sys.exit(1)
    check(wait_console(b, "Game scene started", 60), "the start screen came up")
    time.sleep(1)
    shot("start")
    record = {}
    if whole_level:
        started = play_level(b, shot)
        check(logged(b, "LogLevelStarted: 1"), "a touch started level 1")
        check(started, "level 1 played by touch to the finish")
        check(started and leave_win_screen(b, shot), "the win screen led to level 2's start screen")
        record = saved_record(b) or {}
        check(record.get("levelIndex") == 1 and record.get("coins", 0) > 0,
              f"the store holds level 2 and the coins won ({record.get('levelIndex')}, {record.get('coins')} coins)")
    else:
        b.tap(270, 648)  # "touch to start", in the middle of the lower half
        check(wait_console(b, "LogLevelStarted: 1", 20), "a touch started level 1")
        b.hold(270, 600, 3)
        shot("race")
    check("02_Assemble_Start" in (b.eval(STORED) or ""), "the level's start is in the stores")
    # Let the page write its data directory out, then reload it from IndexedDB.
    b.eval("new Promise(r => Module.kitraceStorage.sync(() => r(true)))")
    b.console.clear()
    b.call("Page.reload")
    b.wait_for("window.kitrace && window.kitrace.firstFrameMs", 60)
    check(wait_console(b, "Game scene started", 60), "the start screen came up again after the reload")
    time.sleep(1)
    shot("reloaded")
    if whole_level:
        kept = saved_record(b) or {}
        check(bool(kept) and kept.get("levelIndex") == record.get("levelIndex") and kept.get("coins") == record.get("coins"),
              f"the reload kept the level and the coins ({kept.get('levelIndex')}, {kept.get('coins')} coins)")
    check("02_Assemble_Start" in (b.eval(STORED) or ""), "the stores kept the level's start across the reload")
finally:
    b.close()

# A browser that knows WebGL 2 but gives no context: the page says so instead of a blank screen.
b = Browser(WIDTH, HEIGHT, flags=["--disable-webgl2"])
try:
    b.call("Page.navigate", url=url)
    failed = b.wait_for("window.kitrace && window.kitrace.failed", 60)
    message = b.eval("document.getElementById('message').textContent") or ""
    shot.b = b  # numbered on from the first browser's shots
    shot("no-webgl2")
    check(failed == "no-webgl2" and "WebGL 2" in message, f"without WebGL 2 the page says so ({failed}: {message})")
finally:
    b.close()
print(f"{passed} passed, {len(failures)} failed")
sys.exit(1 if failures else 0)
