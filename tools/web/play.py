#!/usr/bin/python3
"""Plays one level of the web build by touch in headless Chromium: presses the start screen,
steers the racer with one finger the way a person would (press, drag towards the next errand,
release), and goes on through the win screen to the next level's start screen. The errand comes
from the game's debug console (WhereToGo); every touch goes through the DevTools protocol.

    tools/web/play.py URL OUTDIR
"""
import math
import os
import random
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drive import Browser  # noqa: E402

WIDTH, HEIGHT = 540, 960
ANCHOR = (270, 700)   # where the finger rests; the drag from here is the stick
REACH = 70            # px of drag for a full stick
ERRAND = re.compile(r"mode=(\w+)(?: racer=([\d.-]+),([\d.-]+))?(?: target=([\d.-]+),([\d.-]+))?")


class Finger:
    def __init__(self, browser):
        self.b, self.down = browser, False

    def to(self, x, y):
        point = [{"x": x, "y": y, "id": 1}]
        if not self.down:
            self.b.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": ANCHOR[0], "y": ANCHOR[1], "id": 1}])
            self.down = True
            time.sleep(0.05)
        self.b.call("Input.dispatchTouchEvent", type="touchMove", touchPoints=point)

    def lift(self):
        if self.down:
            self.b.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
            self.down = False


def errand(b):
    try:
        answer = b.eval("Module.ccall('kitrace_console', 'string', ['string'], ['WhereToGo'])") or ""
    except Exception as e:  # a page starved by a busy machine answers late: ask again
        print("no answer:", e, flush=True)
        try:
            print("the page is at:\n  " + "\n  ".join(b.where_stuck()), flush=True)
        except Exception as e2:
            print("no stack either:", e2, flush=True)
        return None, None, None
    m = ERRAND.search(answer)
    if not m:
        return None, None, None
    racer = (float(m[2]) * WIDTH, float(m[3]) * HEIGHT) if m[2] else None
    target = (float(m[4]) * WIDTH, float(m[5]) * HEIGHT) if m[4] else None
    return m[1], racer, target


def logged(b, text):
    b.eval("1")
    return any(text in line for line in b.console)


def play_level(b, shot, seconds=420):
    """From the start screen through the race to the finish; True once the level is completed."""
    finger = Finger(b)
    # The touch that starts the race is already the stick. A page on a busy machine may still be
    # bringing the start screen in: touch again until the level has started.
    for attempt in range(10):
        b.tap(270, 648, hold=0.3)
        if wait_console(b, "LogLevelStarted", 3):
            break
    started = time.monotonic()
    steps0 = b.eval("Module.logicSteps") or 0
    loop0 = b.eval("Module.kitraceLoop") or {}
    last_mode, still_since, last_racer, aside_until, aside = None, started, None, 0.0, (0.0, 0.0)
    next_shot = started + 5
    while not logged(b, "LogLevelCompleted") and time.monotonic() - started < seconds:
        mode, racer, target = errand(b)
        now = time.monotonic()
        if mode != last_mode:
            print(f"{now - started:6.1f} s: {mode}", flush=True)
            if mode in ("foot", "drive") and last_mode is not None:
                shot(mode)
            last_mode = mode
        if mode in (None, "none") or racer is None:
            finger.lift()
            time.sleep(0.1)
            continue
        # Held where it stands (a crate, another racer): a step aside, as a person would.
        if last_racer is None or math.dist(racer, last_racer) > 4:
            still_since, last_racer = now, racer
        elif now - still_since > 2.0 and now > aside_until:
            angle = random.uniform(0, 2 * math.pi)
            aside, aside_until, still_since = (math.cos(angle), math.sin(angle)), now + 0.6, now
        if now < aside_until:
            dx, dy = aside
        elif target is not None:
            dx, dy = target[0] - racer[0], target[1] - racer[1]
            length = math.hypot(dx, dy) or 1.0
            dx, dy = dx / length, dy / length
        else:
            dx, dy = 0.0, -1.0
        finger.to(ANCHOR[0] + dx * REACH, ANCHOR[1] + dy * REACH)
        if now > next_shot:
            shot(mode)
            next_shot = now + 15
        time.sleep(0.05)
    finger.lift()
    done = logged(b, "LogLevelCompleted")
    took = time.monotonic() - started
    rate = ((b.eval("Module.logicSteps") or 0) - steps0) / took
    print(f"{took:6.1f} s: {'finished' if done else 'not finished'}; {rate:.1f} logic steps a second", flush=True)
    print(loop_figures(loop0, b.eval("Module.kitraceLoop") or {}), flush=True)
    return done


def loop_figures(before, after):
    """What the page's frames cost between two readings of Module.kitraceLoop."""
    d = {k: after.get(k, 0) - before.get(k, 0) for k in ("frames", "steps", "droppedSteps", "logicMs", "drawMs")}
    frames = d["frames"] or 1
    return (f"{d['frames']:.0f} frames, {d['steps'] / frames:.2f} logic steps a frame, {d['droppedSteps']:.0f} steps dropped; "
            f"a frame: logic {d['logicMs'] / frames:.1f} ms, draw {d['drawMs'] / frames:.1f} ms; "
            f"longest frame {after.get('longestFrameMs', 0):.0f} ms")


def leave_win_screen(b, shot, seconds=60):
    """Takes the plain reward ("no thanks", then the ad) and waits for the next start screen."""
    def count(text):
        return sum(text in line for line in b.console)

    scenes, ads = count("Game scene started"), count("status=SHOW")
    time.sleep(3)  # the win screen's entrance
    shot("win")
    deadline, tapped = time.monotonic() + seconds, 0.0
    while time.monotonic() < deadline:
        b.eval("1")
        if count("Game scene started") > scenes:
            time.sleep(1.5)
            shot("next-level")
            return True
        # "No thanks" comes up after the coins' entrance; until the ad has shown, press it again.
        if count("status=SHOW") == ads and time.monotonic() - tapped > 3:
            b.tap(270, 858)
            tapped = time.monotonic()
            time.sleep(1)
            shot("after-no-thanks")
        time.sleep(0.2)
    return False


class Shots:
    def __init__(self, b, out):
        self.b, self.out, self.count = b, out, 0

    def __call__(self, name):
        self.count += 1
        path = os.path.join(self.out, f"{self.count:02d}-{name}.png")
        self.b.screenshot(path)


def wait_console(b, text, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if logged(b, text):
            return True
        time.sleep(0.2)
    return False


if __name__ == "__main__":
    url, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    browser = Browser(WIDTH, HEIGHT)
    try:
        shot = Shots(browser, out)
        browser.call("Page.navigate", url=url)
        browser.wait_for("window.kitrace.firstFrameMs || window.kitrace.failed", 60)
        wait_console(browser, "Game scene started", 60)
        time.sleep(1)
        shot("start")
        ok = play_level(browser, shot) and leave_win_screen(browser, shot)
        print("the next level's start screen:", ok)
        sys.exit(0 if ok else 1)
    finally:
        browser.close()
