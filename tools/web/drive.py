#!/usr/bin/python3
"""Drives the web build in headless Chromium over the DevTools protocol: opens the page, waits for
the first frame, taps, takes screenshots. Used by tools/web/smoke and by hand.

    tools/web/drive.py URL OUTDIR [--steps FILE]

KITRACE_CHROMIUM_FLAGS adds browser flags (space-separated), for example
"--enable-logging=stderr --v=1" with a log file given to Browser.
"""
import base64
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

import websocket  # Debian's python3-websocket


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Browser:
    def __init__(self, width=540, height=960, log=None, flags=()):
        self.profile = tempfile.mkdtemp(prefix="kitrace-chromium-")
        self.port = free_port()
        # The browser's own log (stderr) goes to the file given: where a page stalls, it says why.
        log_file = open(log, "w") if log else subprocess.DEVNULL
        self.proc = subprocess.Popen(
            ["chromium", "--headless=new", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
             "--autoplay-policy=no-user-gesture-required", f"--remote-debugging-port={self.port}",
             "--remote-debugging-address=127.0.0.1", f"--user-data-dir={self.profile}",
             f"--window-size={width},{height}", "--no-first-run", *(["--enable-logging=stderr"] if log else []), *flags]
            + os.environ.get("KITRACE_CHROMIUM_FLAGS", "").split() + ["about:blank"],
            stdout=subprocess.DEVNULL, stderr=log_file)
        if log:
            log_file.close()
        deadline = time.monotonic() + 30
        while True:
            try:
                with urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/list", timeout=2) as r:
                    pages = [t for t in json.load(r) if t.get("type") == "page"]
                if pages:
                    break
            except OSError:
                pass
            if time.monotonic() > deadline:
                raise RuntimeError("chromium did not open its DevTools port")
            time.sleep(0.2)
        self.ws = websocket.create_connection(pages[0]["webSocketDebuggerUrl"], timeout=45)
        self.next_id = 0
        self.console = []
        self.call("Page.enable")
        self.call("Runtime.enable")
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=1, mobile=True)
        self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)

    def call(self, method, **params):
        self.next_id += 1
        my = self.next_id
        self.ws.send(json.dumps({"id": my, "method": method, "params": params}))
        while True:
            msg = json.loads(self.ws.recv())
            if msg.get("method") == "Runtime.consoleAPICalled":
                text = " ".join(str(a.get("value", a.get("description", ""))) for a in msg["params"]["args"])
                self.console.append(text)
            elif msg.get("method") == "Runtime.exceptionThrown":
                d = msg["params"]["exceptionDetails"]
                self.console.append("exception: " + d.get("exception", {}).get("description", d.get("text", "")))
            if msg.get("id") == my:
                if "error" in msg:
                    raise RuntimeError(f"{method}: {msg['error']}")
                return msg.get("result", {})

    def eval(self, expression):
        r = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        return r.get("result", {}).get("value")

    def wait_for(self, expression, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            try:
                value = self.eval(expression)
            except RuntimeError:  # the page is still being replaced by a navigation
                value = None
            if value:
                return value
            time.sleep(0.1)
        return None

    def tap(self, x, y, hold=0.1):
        point = [{"x": x, "y": y, "id": 1}]
        self.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=point)
        time.sleep(hold)
        self.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def hold(self, x, y, seconds, step=0.05):
        point = [{"x": x, "y": y, "id": 1}]
        self.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=point)
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            time.sleep(step)
            self.call("Input.dispatchTouchEvent", type="touchMove", touchPoints=point)
        self.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def where_stuck(self, frames=12):
        """The page's JavaScript stack right now (for a page that stopped answering)."""
        self.next_id += 1
        self.ws.send(json.dumps({"id": self.next_id, "method": "Debugger.enable", "params": {}}))
        self.next_id += 1
        self.ws.send(json.dumps({"id": self.next_id, "method": "Debugger.pause", "params": {}}))
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            msg = json.loads(self.ws.recv())
            if msg.get("method") == "Debugger.paused":
                stack = [f"{f['functionName'] or '?'} ({f['url'].rsplit('/', 1)[-1]}:{f['location'].get('lineNumber')})"
                         for f in msg["params"]["callFrames"][:frames]]
                self.ws.send(json.dumps({"id": self.next_id + 1, "method": "Debugger.resume", "params": {}}))
                self.next_id += 1
                return stack
        return []

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def close(self):
        try:
            self.ws.close()
        finally:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
            shutil.rmtree(self.profile, ignore_errors=True)


if __name__ == "__main__":
    url, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    b = Browser()
    try:
        b.call("Page.navigate", url=url)
        first = b.wait_for("window.kitrace && (window.kitrace.firstFrameMs || window.kitrace.failed)", 60)
        print("first frame:", first)
        time.sleep(2)
        b.screenshot(os.path.join(out, "start.png"))
        print("\n".join(b.console[-30:]))
    finally:
        b.close()
