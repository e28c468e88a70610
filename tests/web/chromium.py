"""Headless Chromium driven through its DevTools protocol over a pipe (stdlib only: no
WebSocket client, no browser download). One Browser holds one page.

    with Browser(1280, 720) as b:
        b.open("http://127.0.0.1:8080/?driven")
        b.evaluate("1 + 1")           # -> 2
        b.screenshot("menu.png")"""
import base64
import fcntl
import json
import os
import select
import shutil
import subprocess
import tempfile
import time


class BrowserError(RuntimeError):
    pass


def chromium_path():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    raise BrowserError("no Chromium (scripts/setup web installs Debian's chromium)")


class Browser:
    def __init__(self, width=1280, height=720):
        self.profile = tempfile.mkdtemp(prefix="rubble-chromium-")
        args = [chromium_path(), "--headless", "--remote-debugging-pipe",
                # WebGL 2 without a GPU: ANGLE on SwiftShader.
                "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
                "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--disable-quic", "--disable-extensions",
                "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                "--disable-dev-shm-usage",  # a small /dev/shm (containers) would crash the renderer
                "--mute-audio",  # sound plays (and the autoplay rules hold), but not out loud
                "--window-size=%d,%d" % (width, height), "--user-data-dir=" + self.profile, "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium's sandbox refuses to run as root
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()

        def child_fds():
            # The protocol pipe is the browser's fd 3 (requests in) and fd 4 (answers out); copies
            # above both first, so that neither end is overwritten by the other.
            a = fcntl.fcntl(to_browser_r, fcntl.F_DUPFD, 10)
            b = fcntl.fcntl(from_browser_w, fcntl.F_DUPFD, 10)
            os.dup2(a, 3)
            os.dup2(b, 4)

        # close_fds would close 3 and 4 after child_fds; Python's own descriptors are not inherited.
        self.proc = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                     stderr=open(os.path.join(self.profile, "stderr.log"), "w"),
                                     preexec_fn=child_fds, close_fds=False)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.buffer = b""
        self.next_id = 0
        self.events = []
        self.console = []
        page = [t for t in self.call("Target.getTargets")["targetInfos"] if t["type"] == "page"]
        if not page:
            raise BrowserError("Chromium opened no page")
        self.session = self.call("Target.attachToTarget", targetId=page[0]["targetId"], flatten=True)["sessionId"]
        for domain in ("Page", "Runtime"):
            self.page(domain + ".enable")

    # --- protocol --------------------------------------------------------------------------
    def _send(self, message):
        data = json.dumps(message).encode() + b"\0"
        while data:
            data = data[os.write(self.to_browser, data):]

    def _receive(self, deadline):
        while b"\0" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.from_browser], [], [], left)[0]:
                raise BrowserError("Chromium did not answer in time")
            chunk = os.read(self.from_browser, 1 << 20)
            if not chunk:
                raise BrowserError("Chromium closed its pipe (see %s/stderr.log)" % self.profile)
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, session=None, timeout=120, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        self._send(message)
        deadline = time.monotonic() + timeout
        while True:
            m = self._receive(deadline)
            if m.get("id") == self.next_id:
                if "error" in m:
                    raise BrowserError("%s: %s" % (method, m["error"].get("message")))
                return m.get("result", {})
            self._note_event(m)

    def _note_event(self, m):
        if m.get("method") == "Runtime.consoleAPICalled":
            args = m["params"].get("args", [])
            self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in args))
        elif m.get("method") == "Runtime.exceptionThrown":
            self.console.append("exception: " + json.dumps(m["params"].get("exceptionDetails", {}).get("exception", {}).get("description")))
        self.events.append(m)

    def page(self, method, timeout=120, **params):
        return self.call(method, session=self.session, timeout=timeout, **params)

    # --- the page ---------------------------------------------------------------------------
    def evaluate(self, expression, timeout=120):
        r = self.page("Runtime.evaluate", timeout=timeout, expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in r:
            raise BrowserError("%s: %s" % (expression[:80], r["exceptionDetails"].get("exception", {}).get("description")))
        return r["result"].get("value")

    def wait_for(self, expression, timeout=60, what=None):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.evaluate(expression):
                return
            time.sleep(0.1)
        raise BrowserError("waited %d s for %s; console: %s" % (timeout, what or expression, self.console[-5:]))

    def open(self, url, timeout=120):
        """Loads url and waits until the game has drawn its first frame."""
        self.page("Page.navigate", url=url)
        self.wait_for("window.rubble && window.rubble.firstFrameSeconds !== null", timeout, "the first frame")

    def reload(self, timeout=120):
        self.page("Page.reload", ignoreCache=True)
        time.sleep(0.2)
        self.wait_for("window.rubble && window.rubble.firstFrameSeconds !== null", timeout, "the first frame")

    def emulate(self, width, height, scale=1.0, touch=False):
        """A screen of width x height CSS pixels at scale device pixels each, with or without touch."""
        self.page("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=scale,
                  mobile=touch, screenOrientation={"type": "portraitPrimary" if height > width else "landscapePrimary",
                                                   "angle": 0 if height > width else 90})
        self.page("Emulation.setTouchEmulationEnabled", enabled=touch, maxTouchPoints=5 if touch else 1)

    def touch(self, kind, points):
        """kind: touchStart, touchMove, touchEnd; points: [(id, x, y)] in CSS pixels."""
        self.page("Input.dispatchTouchEvent", type=kind,
                  touchPoints=[{"id": i, "x": x, "y": y} for i, x, y in points])

    def screenshot(self, path):
        data = self.page("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def close(self):
        try:
            self.call("Browser.close", timeout=10)
        except (BrowserError, OSError):
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        os.close(self.to_browser)
        os.close(self.from_browser)
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Game:
    """The game in a Browser page: automation requests through window.rubble.command."""

    def __init__(self, browser):
        self.browser = browser

    def __call__(self, **command):
        line = self.browser.evaluate("window.rubble.command(%s)" % json.dumps(json.dumps(command)), timeout=600)
        answer = json.loads(line)
        if not answer.get("ok"):
            raise RuntimeError("%s -> %s" % (command, answer))
        return answer

    def get(self, path, component, field):
        return self(cmd="get", path=path, component=component, field=field)["value"]
