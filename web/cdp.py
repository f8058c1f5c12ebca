"""A headless Chromium driven over the DevTools protocol, for the browser test and the
browser figures: the page's console, its script, screenshots, and real key and wheel
events dispatched as input."""
import base64
import functools
import http.server
import io
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time

import websocket
from PIL import Image

# A fresh profile that talks to nothing but the page, with software WebGL 2.
CHROMIUM_FLAGS = [
    "--headless", "--no-first-run", "--no-default-browser-check",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--disable-quic", "--disable-extensions", "--disable-default-apps",
    "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    "--force-device-scale-factor=1", "--hide-scrollbars", "--mute-audio",
    # Containers often have a small /dev/shm.
    "--disable-dev-shm-usage",
]

# Key events as a browser sends them: (key, code, keyCode).
KEYS = {
    "R": ("r", "KeyR", 82), "S": ("s", "KeyS", 83), "M": ("m", "KeyM", 77),
    "C": ("c", "KeyC", 67), "E": ("e", "KeyE", 69), "P": ("p", "KeyP", 80),
    "Escape": ("Escape", "Escape", 27), "ArrowDown": ("ArrowDown", "ArrowDown", 40),
    "Shift": ("Shift", "ShiftLeft", 16), "Control": ("Control", "ControlLeft", 17),
    "Alt": ("Alt", "AltLeft", 18),
}
MODIFIER_BITS = {"Alt": 1, "Control": 2, "Shift": 8}


class BrowserError(Exception):
    pass


class Browser:
    """One Chromium process with one page, closed by close()."""

    def __init__(self, extra_flags=(), width=1300, height=900):
        self.size = (width, height)
        self.profile = tempfile.mkdtemp(prefix="quorvalight-chromium-")
        flags = CHROMIUM_FLAGS + [f"--user-data-dir={self.profile}",
                                  f"--window-size={width},{height}",
                                  "--remote-debugging-port=0"] + list(extra_flags)
        # The sandbox cannot start as root; anyone else keeps it.
        if os.geteuid() == 0:
            flags.append("--no-sandbox")
        self.process = subprocess.Popen(["chromium"] + flags + ["about:blank"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.socket = None
        self.next_id = 0
        self.events = []
        try:
            self._connect()
        except Exception:
            self.close()
            raise

    def _connect(self):
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + 30
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise BrowserError("chromium did not open its DevTools port")
            time.sleep(0.05)
        with open(port_file) as f:
            port, path = f.read().split("\n")[:2]
        self.socket = websocket.create_connection(f"ws://127.0.0.1:{port}{path}", timeout=30)
        target = self.call("Target.createTarget", url="about:blank")["targetId"]
        self.session = self.call("Target.attachToTarget", targetId=target,
                                 flatten=True)["sessionId"]
        for domain in ("Page", "Runtime"):
            self.page_call(f"{domain}.enable")
        # The window's size is not the page's in headless mode: the page's is set.
        self.page_call("Emulation.setDeviceMetricsOverride", width=self.size[0],
                       height=self.size[1], deviceScaleFactor=1, mobile=False)

    def close(self):
        if self.socket:
            try:
                self.call("Browser.close")
            except Exception:
                pass
            self.socket.close()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)

    def _send(self, method, params, session):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        self.socket.send(json.dumps(message))
        while True:
            reply = json.loads(self.socket.recv())
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise BrowserError(f"{method}: {reply['error']}")
                return reply.get("result", {})
            if "method" in reply:
                self.events.append(reply)

    def call(self, method, **params):
        return self._send(method, params, None)

    def page_call(self, method, **params):
        return self._send(method, params, self.session)

    def pump(self):
        """Collects the events that arrived without waiting for a reply."""
        self.page_call("Runtime.evaluate", expression="0")

    def console_lines(self):
        """The console.log texts so far, in order."""
        self.pump()
        return [" ".join(str(a.get("value", a.get("description", ""))) for a in e["params"]["args"])
                for e in self.events
                if e["method"] == "Runtime.consoleAPICalled" and e["params"]["type"] == "log"]

    def exceptions(self):
        self.pump()
        return [e["params"]["exceptionDetails"] for e in self.events
                if e["method"] == "Runtime.exceptionThrown"]

    def before_every_page(self, script):
        """Runs `script` in every page loaded from now on, before the page's own."""
        self.page_call("Page.addScriptToEvaluateOnNewDocument", source=script)

    def open(self, url):
        self.events.clear()
        self.page_call("Page.navigate", url=url)

    def evaluate(self, expression):
        result = self.page_call("Runtime.evaluate", expression=expression, returnByValue=True,
                                awaitPromise=True)
        if "exceptionDetails" in result:
            raise BrowserError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def wait_for(self, expression, timeout=20):
        """Waits until the expression is true in the page; False on timeout."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                if self.evaluate(expression):
                    return True
            except BrowserError:
                pass  # the page is still loading
            time.sleep(0.02)
        return False

    def frames_later(self, count=3):
        """Returns after the page has shown `count` more animation frames."""
        self.evaluate("new Promise(r => { let n = %d; const f = () => --n ? "
                      "requestAnimationFrame(f) : r(); requestAnimationFrame(f); })" % count)

    def key(self, name, action="tap", modifiers=0):
        key, code, key_code = KEYS[name]
        # A modifier's own key-down carries its flag, as a browser sends it.
        down_modifiers = modifiers | MODIFIER_BITS.get(name, 0)
        text = key if len(key) == 1 else ""
        common = dict(key=key, code=code, windowsVirtualKeyCode=key_code,
                      nativeVirtualKeyCode=key_code, modifiers=modifiers)
        if action in ("tap", "down"):
            self.page_call("Input.dispatchKeyEvent", type="keyDown" if text else "rawKeyDown",
                           text=text, **dict(common, modifiers=down_modifiers))
        if action in ("tap", "up"):
            self.page_call("Input.dispatchKeyEvent", type="keyUp", **common)

    def wheel(self, x, y, delta_y, held=()):
        """One wheel event at page point (x, y), with the named modifier keys held down
        as key events first and released after, as a person's fingers do."""
        modifiers = 0
        for name in held:
            modifiers |= MODIFIER_BITS[name]
            self.key(name, "down", modifiers)
        self.page_call("Input.dispatchMouseEvent", type="mouseWheel", x=x, y=y, deltaX=0,
                       deltaY=delta_y, modifiers=modifiers)
        # Wheel events reach the page on a path of their own, behind the keys: the keys
        # are let go only once the page has seen the wheel.
        self.frames_later(2)
        for name in reversed(held):
            modifiers &= ~MODIFIER_BITS[name]
            self.key(name, "up", modifiers)

    def click(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            self.page_call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left",
                           clickCount=1)

    def screenshot(self, clip=None):
        """The page as shown, or the clip {x, y, width, height}, as an RGB image."""
        params = {"format": "png"}
        if clip:
            params["clip"] = dict(clip, scale=1)
        else:
            params["captureBeyondViewport"] = False
        data = self.page_call("Page.captureScreenshot", **params)["data"]
        return Image.open(io.BytesIO(base64.b64decode(data))).convert("RGB")


def serve(folder):
    """An HTTP server for `folder` on a free port of 127.0.0.1, in a thread of its own;
    its server_port is the port, shutdown() stops it."""
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass
