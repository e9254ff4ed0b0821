#!/usr/bin/env python3
"""The web page in a real browser: Debian's chromium, headless, driven through
the DevTools protocol on a pipe, with the page served from 127.0.0.1.

It types keys and compares the canvas pixel for pixel with the headless
program's screenshot for the same keys, at moments that do not depend on the
clock or the book's random choice; plays on until the engine answers by
search; uses the on-screen keys and board clicks; and downloads CHESS.LOG,
before and after a reload.

usage: browser_test.py --site DIR --headless PROGRAM [--chromium PATH]
"""

import argparse
import base64
import functools
import http.server
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

WIDTH, HEIGHT = 640, 350

# The browser's log, shown when the test fails.
browser_log = []


def fail(message):
    print("FAIL: " + message, flush=True)
    for path in browser_log:
        if os.path.exists(path):
            print("-- the browser's log (%s):" % path, flush=True)
            with open(path, errors="replace") as log:
                lines = log.read().splitlines()
            for line in lines[-60:]:
                print("   " + line, flush=True)
    sys.exit(1)


def step(message):
    print("-- " + message, flush=True)


# ---------------------------------------------------------------- PNG reading

def png_rgb(path):
    """The RGB bytes of a non-interlaced 8-bit palette or RGB PNG."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail(path + " is not a PNG")
    pos, idat, palette = 8, b"", None
    width = height = colour = 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or interlace != 0 or colour not in (2, 3):
                fail(path + ": unsupported PNG layout")
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            idat += body
    bpp = 1 if colour == 3 else 3
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - bpp] if i >= bpp else 0
            up = prev[i]
            corner = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + pred) & 255
        rows.append(bytes(line))
        prev = line
    pixels = b"".join(rows)
    if colour == 3:
        pixels = b"".join(palette[3 * p:3 * p + 3] for p in pixels)
    return width, height, pixels


# ------------------------------------------------------------ the browser

class BrowserClosed(Exception):
    pass


class Browser:
    """Chromium with the DevTools protocol on --remote-debugging-pipe: JSON
    messages ended by a zero byte, the browser reading fd 3 and writing fd 4.

    It runs in its sandbox where one can be made: as root chromium refuses
    one, and where neither user namespaces nor the setuid helper of
    chromium-sandbox are there it cannot start in one; it then runs with
    --no-sandbox. Its HOME and XDG folders are the test's own, so it writes
    nothing outside them."""

    def __init__(self, chromium, profile, downloads, env):
        self.log_path = os.path.join(os.path.dirname(profile), "chromium.log")
        browser_log.append(self.log_path)
        sandbox = os.geteuid() != 0
        try:
            self._start(chromium, profile, env, sandbox)
            targets = self.call("Target.getTargets")["targetInfos"]
        except BrowserClosed:
            with open(self.log_path, errors="replace") as log:
                said = log.read()
            if not sandbox or "sandbox" not in said.lower():
                fail("the browser closed its pipe")
            step("no sandbox can be made here (" + next(
                line for line in said.splitlines() if "sandbox" in line.lower()).strip()[:200]
                + "): chromium runs with --no-sandbox")
            self.process.wait()
            self._start(chromium, profile, env, False)
            targets = self.call("Target.getTargets")["targetInfos"]
        self.starting = False
        page = next(t for t in targets if t["type"] == "page")
        self.session = self.call("Target.attachToTarget", targetId=page["targetId"],
                                 flatten=True, session=False)["sessionId"]
        self.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads,
                  eventsEnabled=True, session=False)
        self.call("Page.enable")
        self.call("Runtime.enable")

    def _start(self, chromium, profile, env, sandbox):
        to_browser_r, to_browser_w = os.pipe()
        from_browser_r, from_browser_w = os.pipe()

        def child_fds():
            r = os.dup(to_browser_r)
            w = os.dup(from_browser_w)
            os.dup2(r, 3)
            os.dup2(w, 4)

        flags = ["--headless", "--disable-gpu", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--no-first-run",
                 "--no-default-browser-check", "--user-data-dir=" + profile,
                 "--remote-debugging-pipe", "--window-size=1024,900", "about:blank"]
        if not sandbox:
            flags.insert(0, "--no-sandbox")
        with open(self.log_path, "a") as log:
            self.process = subprocess.Popen([chromium] + flags, preexec_fn=child_fds,
                                            pass_fds=(3, 4), env=env,
                                            stdout=subprocess.DEVNULL, stderr=log)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.out = os.fdopen(to_browser_w, "wb", buffering=0)
        self.inp = os.fdopen(from_browser_r, "rb", buffering=0)
        self.buffer = b""
        self.next_id = 0
        self.events = []
        self.session = None
        self.starting = True

    def _read_message(self):
        while b"\0" not in self.buffer:
            chunk = self.inp.read(1 << 16)
            if not chunk:
                if self.starting:
                    raise BrowserClosed()
                fail("the browser closed its pipe")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, session=True, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if session and self.session:
            message["sessionId"] = self.session
        self.out.write(json.dumps(message).encode() + b"\0")
        while True:
            reply = self._read_message()
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    fail(method + ": " + json.dumps(reply["error"]))
                return reply.get("result", {})
            self.events.append(reply)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            fail("page script failed: " + json.dumps(result["exceptionDetails"])[:500])
        return result["result"].get("value")

    def wait_for(self, expression, what, timeout=60):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.evaluate(expression):
                return
            time.sleep(0.05)
        fail("timed out waiting for " + what)

    def key(self, key):
        named = {"\r": ("Enter", 13), "\b": ("Backspace", 8), "\x1b": ("Escape", 27)}
        if key in named:
            name, code = named[key]
            params = {"key": name, "code": name, "windowsVirtualKeyCode": code}
            if key == "\r":
                params["text"] = "\r"
        else:
            params = {"key": key, "text": key, "windowsVirtualKeyCode": ord(key.upper())}
        self.call("Input.dispatchKeyEvent", type="keyDown", **params)
        self.call("Input.dispatchKeyEvent", type="keyUp", **params)

    def type(self, text):
        for c in text:
            self.key(c)

    def click_at(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left",
                      clickCount=1)

    def click_element(self, selector):
        box = self.evaluate("(() => { const r = document.querySelector(%s)"
                            ".getBoundingClientRect(); return [r.x + r.width / 2,"
                            " r.y + r.height / 2, r.width]; })()" % json.dumps(selector))
        if not box or box[2] <= 0:
            fail(selector + " is not shown")
        self.click_at(box[0], box[1])

    def close(self):
        try:
            self.call("Browser.close", session=False)
        except SystemExit:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()


# ---------------------------------------------------------------- the test

CANVAS_RGB = """(() => {
  const data = Module.canvas.getContext('2d').getImageData(0, 0, 640, 350).data;
  const rgb = new Uint8Array(640 * 350 * 3);
  for (let i = 0, j = 0; i < data.length; i += 4) {
    rgb[j++] = data[i]; rgb[j++] = data[i + 1]; rgb[j++] = data[i + 2];
  }
  let text = '';
  for (let i = 0; i < rgb.length; i += 0x8000)
    text += String.fromCharCode.apply(null, rgb.subarray(i, i + 0x8000));
  return btoa(text);
})()"""

KEY_LABELS = ["QUIT", "TEST", "FEN", "BACK", "SWAP", "GO", "NEW", "FLIP", "AUTO", "TIME",
              "Q", "R", "B", "N", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ".",
              "Enter", "Backspace", "Esc", "Space"]

FEN = "4k3/8/8/3pP3/8/8/8/4K2R w K d6 0 1"

IDLE = "typeof Module == 'object' && Module.qvIdle === true"


class Test:
    def __init__(self, args, work):
        self.args = args
        self.work = work
        self.keys = ""  # every key the page has been given, for the headless run
        self.fen_file = None  # FEN.IN of the headless run

    def headless_rgb(self, keys):
        shot = os.path.join(self.work, "headless.png")
        fen_path = os.path.join(self.work, "FEN.IN")
        if self.fen_file is None:
            if os.path.exists(fen_path):
                os.remove(fen_path)
        else:
            with open(fen_path, "w") as out:
                out.write(self.fen_file + "\n")
        subprocess.run([self.args.headless, "--headless", "--screenshot", shot],
                       input=keys.encode("latin-1"), cwd=self.work, check=True,
                       stdout=subprocess.DEVNULL, timeout=120)
        width, height, rgb = png_rgb(shot)
        if (width, height) != (WIDTH, HEIGHT):
            fail("the headless screenshot is %dx%d" % (width, height))
        return rgb

    def compare(self, browser, moment):
        browser.wait_for(IDLE, "the page to wait for a key (" + moment + ")")
        canvas = base64.b64decode(browser.evaluate(CANVAS_RGB))
        expected = self.headless_rgb(self.keys)
        if canvas != expected:
            differing = sum(1 for i in range(0, len(canvas), 3)
                            if canvas[i:i + 3] != expected[i:i + 3])
            first = next(i for i in range(0, len(canvas), 3)
                         if canvas[i:i + 3] != expected[i:i + 3]) // 3
            fail("%s: the canvas differs from the headless page in %d pixels (first at %d,%d)"
                 % (moment, differing, first % WIDTH, first // WIDTH))
        step(moment + ": the canvas equals the headless page")

    def type(self, browser, text):
        browser.type(text)
        self.keys += text

    def press(self, browser, labels, keys):
        """Clicks the on-screen keys with these labels, which type `keys`."""
        for label in labels:
            browser.click_element('.keys button[data-label="%s"]' % label)
        self.keys += keys

    def log_text(self, browser, name="CHESS.LOG"):
        return browser.evaluate(
            "(() => { const p = '/save/%s'; return Module.FS.analyzePath(p).exists ?"
            " new TextDecoder().decode(Module.FS.readFile(p)) : null; })()" % name)

    def download(self, browser, button, name):
        path = os.path.join(self.args.downloads, name)
        if os.path.exists(path):
            os.remove(path)
        browser.click_element(button)
        deadline = time.time() + 20
        while time.time() < deadline:
            done = [e for e in browser.events if e.get("method") == "Browser.downloadProgress"
                    and e["params"].get("state") == "completed"]
            if done and os.path.exists(path):
                browser.events.clear()
                return open(path, "rb").read().decode("latin-1")
            browser.call("Runtime.evaluate", expression="0")
            time.sleep(0.1)
        fail("no download of " + name)

    def run(self, browser, url):
        step("loading " + url)
        browser.call("Page.navigate", url=url)
        browser.wait_for(IDLE, "the first frame", timeout=60)
        load_ms = browser.evaluate("Module.qvFirstFrame")
        step("first frame after %.0f ms" % load_ms)

        shape = browser.evaluate(
            "(() => { const c = Module.canvas, s = getComputedStyle(c);"
            " return [c.clientWidth, c.clientHeight, s.imageRendering]; })()")
        if abs(shape[0] * 3 - shape[1] * 4) > 4 or shape[2] != "pixelated":
            fail("the canvas is shown %dx%d (%s), not 4:3 and pixelated" % tuple(shape))

        labels = browser.evaluate(
            "[...document.querySelectorAll('.keys button')].map(b => b.dataset.label)")
        if sorted(labels) != sorted(KEY_LABELS):
            fail("the on-screen keys are %s" % labels)
        # A narrow window (a phone held upright): the canvas shrinks to fit,
        # still 4:3.
        browser.call("Emulation.setDeviceMetricsOverride", width=400, height=800,
                     deviceScaleFactor=1, mobile=False)
        browser.wait_for("Module.canvas.clientWidth <= 400", "the canvas to fit 400 pixels")
        shape = browser.evaluate("[Module.canvas.clientWidth, Module.canvas.clientHeight]")
        if abs(shape[0] * 3 - shape[1] * 4) > 4 or shape[0] < 390:
            fail("in a window 400 wide the canvas is %dx%d" % tuple(shape))
        browser.call("Emulation.clearDeviceMetricsOverride")
        browser.wait_for("Module.canvas.clientWidth > 400", "the canvas to grow back")
        self.compare(browser, "the start")
        if browser.evaluate("!!Module.qvAudio"):
            fail("sound started before the first key")
        # A refused move sounds 500 Hz for 5 ticks, the first tone after the
        # first key.
        self.type(browser, "E2E5\r")
        browser.wait_for(IDLE, "the refused move")
        queued = browser.evaluate("[Module.qvAudio.state, Module.qvToneSeconds || 0]")
        if queued[0] != "running" or abs(queued[1] - 5 / 18.2) > 0.001:
            fail("the refused move's tone was not queued: %s" % queued)
        step("the refused move's tone played (%.3f s)" % queued[1])
        # The book knows only one answer to G2G3, so its random choice is no
        # matter here.
        self.type(browser, "G2G3\r")
        self.compare(browser, "after the book's reply")
        # The on-screen keys: a digit typed and rubbed out, then FLIP.
        self.press(browser, ["1", "Backspace", "FLIP", "Enter"], "1\bFLIP\r")
        self.compare(browser, "after FLIP from the on-screen keys")
        self.type(browser, "BACK\r")
        self.compare(browser, "after BACK")
        self.type(browser, "BACK\r")
        self.compare(browser, "after a second BACK")

        # No limit on the engine's time, so only the space bar ends its search.
        self.type(browser, "TIME\r0\r")
        browser.wait_for(IDLE, "the answer to TIME")
        # Two clicks make a move: A2, then A3 (on the flipped board a2 is in
        # the seventh column from the left, the second row from the top).
        self.click_square(browser, "a2", flipped=True)
        self.click_square(browser, "a3", flipped=True)
        time.sleep(1.5)
        if browser.evaluate(IDLE):
            fail("the engine is not searching after the clicked move")
        log = self.log_text(browser)
        if " A2A3" not in log:
            fail("the clicked move A2A3 is not in CHESS.LOG:\n" + log)
        step("two clicks made the move A2A3")
        browser.click_element('.keys button[data-label="Space"]')
        browser.wait_for(IDLE, "the engine's move after the space bar", timeout=60)
        log = self.log_text(browser)
        engine_moves = [line for line in log.splitlines() if " ... " in line]
        if not engine_moves or "(BOOK)" in engine_moves[-1]:
            fail("no engine move found by search after A2A3:\n" + log)
        step("the engine answered by search, stopped by the on-screen Space: "
             + engine_moves[-1].strip())

        downloaded = self.download(browser, "#download", "CHESS.LOG")
        if downloaded != log or "A2A3" not in downloaded:
            fail("the downloaded CHESS.LOG is not the page's:\n" + downloaded)
        step("CHESS.LOG downloaded (%d bytes)" % len(downloaded))

        browser.wait_for("Module.qvStored > 0 && !Module.qvStoring", "CHESS.LOG stored")
        step("reloading the page")
        browser.call("Page.reload")
        browser.wait_for(IDLE, "the first frame after the reload", timeout=60)
        fresh = self.log_text(browser)
        if fresh is None or "A2A3" in fresh:
            fail("CHESS.LOG was not recreated at the new start")
        last = self.download(browser, "#last-log", "CHESS-last-visit.LOG")
        if last != log:
            fail("the last visit's CHESS.LOG did not survive the reload:\n" + last)
        step("the last visit's CHESS.LOG survived the reload and downloads")

        # FEN.IN is the text of the "Position for FEN" box; keys typed into
        # the box stay there.
        self.keys = ""
        browser.click_element("#fen")
        browser.call("Input.insertText", text=FEN)
        browser.key("x")
        browser.evaluate("document.activeElement.blur()")
        if browser.evaluate("document.getElementById('fen').value") != FEN + "x":
            fail("the FEN box did not take the typed text")
        browser.evaluate("document.getElementById('fen').value = %s" % json.dumps(FEN))
        self.type(browser, "FEN\r")
        self.fen_file = FEN
        self.compare(browser, "after FEN from the box")

        self.press(browser, ["QUIT", "Enter"], "QUIT\r")
        browser.wait_for("Module.qvEnded === true && getComputedStyle("
                         "document.getElementById('ended')).display != 'none'",
                         "the page to say the program has ended")
        step("QUIT ends the program and the page says so")
        return load_ms

    def click_square(self, browser, square, flipped):
        file = ord(square[0]) - ord("a") + 1
        rank = int(square[1])
        x, y = file, 9 - rank
        column, row = (9 - x, 9 - y) if flipped else (x, y)
        page_x = 13 + 45 * (column - 1) + 22
        page_y = 31 + 38 * (row - 1) + 18
        box = browser.evaluate("(() => { const r = Module.canvas.getBoundingClientRect();"
                               " return [r.x, r.y, r.width, r.height]; })()")
        browser.click_at(box[0] + (page_x + 0.5) * box[2] / WIDTH,
                         box[1] + (page_y + 0.5) * box[3] / HEIGHT)


def serve(site):
    handler = functools.partial(QuietHandler, directory=site)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def log_message(self, *args):
        pass


def private_home(work):
    """The environment with a HOME and XDG folders of the test's own in `work`
    (mesa's shader cache, crash reports and the like go there)."""
    env = dict(os.environ)
    for variable, folder in (("HOME", "home"), ("XDG_CONFIG_HOME", "config"),
                             ("XDG_CACHE_HOME", "cache"), ("XDG_DATA_HOME", "data"),
                             ("XDG_STATE_HOME", "state"), ("XDG_RUNTIME_DIR", "runtime")):
        path = os.path.join(work, folder)
        os.makedirs(path, mode=0o700)
        env[variable] = path
    return env


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--headless", required=True)
    parser.add_argument("--chromium", default=shutil.which("chromium") or "/usr/bin/chromium")
    args = parser.parse_args()
    args.headless = os.path.abspath(args.headless)
    with tempfile.TemporaryDirectory(prefix="qv-web-") as work:
        os.environ["QV_WEB_WORK"] = work
        args.downloads = os.path.join(work, "downloads")
        profile = os.path.join(work, "profile")
        os.makedirs(args.downloads)
        server = serve(os.path.abspath(args.site))
        url = "http://127.0.0.1:%d/index.html" % server.server_address[1]
        browser = Browser(args.chromium, profile, args.downloads, private_home(work))
        try:
            Test(args, work).run(browser, url)
        finally:
            browser.close()
            server.shutdown()
    print("PASS: the web page", flush=True)


if __name__ == "__main__":
    main()
