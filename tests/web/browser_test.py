#!/usr/bin/env python3
"""The web page in a real browser: Debian's chromium, headless, driven through
the DevTools protocol on a pipe, with the page served from 127.0.0.1 by
scripts/web_server.py (as scripts/web.sh serves it).

It types keys and compares the canvas pixel for pixel with the headless
program's screenshot for the same keys, at moments that do not depend on the
clock or the book's random choice (outside the squares marked over the board,
and everywhere with the classic switch on); plays on until the engine
answers by search; uses the on-screen keys and board clicks, drags and
touches; follows the status line and the move list; downloads CHESS.LOG and
the PGN; reloads in mid-game; checks the stored games, the focus, the FEN
box, the phone's and the tablet's layouts, the manifest and the service
worker, and the page with no network. A second browser with a profile of its
own loads the page slowly (keys typed while it loads), with its .wasm blocked,
and with no IndexedDB.

usage: browser_test.py --site DIR --headless PROGRAM [--book-tool PROGRAM] [--chromium PATH]
"""

import argparse
import base64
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

    def tab(self, backwards=False):
        params = {"key": "Tab", "code": "Tab", "windowsVirtualKeyCode": 9,
                  "modifiers": 8 if backwards else 0}
        self.call("Input.dispatchKeyEvent", type="keyDown", **params)
        self.call("Input.dispatchKeyEvent", type="keyUp", **params)

    def drag(self, start, end, steps=4):
        """A press at `start`, moves to `end` and the release there (mouse)."""
        self.call("Input.dispatchMouseEvent", type="mousePressed", x=start[0], y=start[1],
                  button="left", clickCount=1)
        for i in range(1, steps + 1):
            x = start[0] + (end[0] - start[0]) * i / steps
            y = start[1] + (end[1] - start[1]) * i / steps
            self.call("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y, button="left",
                      buttons=1)
        self.call("Input.dispatchMouseEvent", type="mouseReleased", x=end[0], y=end[1],
                  button="left", clickCount=1)

    def touch(self, start, end=None, steps=4):
        """A tap at `start`, or a touch drag from it to `end`."""
        self.call("Input.dispatchTouchEvent", type="touchStart",
                  touchPoints=[{"x": start[0], "y": start[1]}])
        if end:
            for i in range(1, steps + 1):
                x = start[0] + (end[0] - start[0]) * i / steps
                y = start[1] + (end[1] - start[1]) * i / steps
                self.call("Input.dispatchTouchEvent", type="touchMove",
                          touchPoints=[{"x": x, "y": y}])
        self.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def viewport(self, width, height, phone):
        """The window's size in CSS pixels; `phone`: a touch screen of three
        device pixels a CSS pixel."""
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=3 if phone else 1, mobile=phone)
        self.call("Emulation.setTouchEmulationEnabled", enabled=phone, maxTouchPoints=5)
        # The page lays itself out again on the resize.
        self.wait_for("document.documentElement.clientWidth == %d" % width,
                      "the window to be %d wide" % width)
        self.evaluate("new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))")

    def normal_viewport(self):
        self.call("Emulation.clearDeviceMetricsOverride")
        self.call("Emulation.setTouchEmulationEnabled", enabled=False)
        self.evaluate("new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))")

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

    def open_tab(self, url):
        """A second tab, which the calls then go to; the first tab's session."""
        first = self.session
        target = self.call("Target.createTarget", url="about:blank", session=False)["targetId"]
        self.session = self.call("Target.attachToTarget", targetId=target, flatten=True,
                                 session=False)["sessionId"]
        self.call("Page.enable")
        self.call("Runtime.enable")
        self.call("Page.navigate", url=url)
        return first, target

    def close_tab(self, first, target):
        self.call("Target.closeTarget", targetId=target, session=False)
        self.session = first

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
# Black to move, in check, with one move (Kf8), after which white mates with
# Qf7: a game from a FEN that ends at once.
MATE_FEN = "6k1/7Q/6K1/8/8/8/8/8 b - - 0 1"

# The FEN box's text and the start of the page's answer ("" for a position).
FEN_PROBLEMS = [
    ("", "Type or paste a position"),
    ("4k3/8/8/8/8/8/8/4K3 w - - 0 1", ""),
    ("junk\n4k3/8/8/8/8/8/8/4K3 b - -", ""),
    ("8/8/8/8/8/8/8/8 w - - 0 1", "Not a position to play from: the position must have exactly"),
    ("4k3/8/8/8/8/8/8/4K3", "Not a position to play from: the side to move"),
    ("4k3/8/8/8/8/8/4K3 w - - 0 1", "Not a position to play from: the placement does not have"),
    ("4k3/8/8/8/8/8/8/4K2X w - - 0 1", "Not a position to play from: unexpected character 'X'"),
]

IDLE = "typeof Module == 'object' && Module.qvIdle === true"
STATUS = "(window.Module && Module.qvLastStatus ? JSON.parse(Module.qvLastStatus) : null)"


def text_of(browser, selector):
    return browser.evaluate("(() => { const e = document.querySelector(%s);"
                            " return e ? e.textContent : null; })()" % json.dumps(selector))


def square_rect(square, flipped):
    """The page pixels of a square with its grid lines: x0, y0, x1, y1 inclusive."""
    x = ord(square[0]) - ord("a") + 1
    y = 9 - int(square[1])
    column, row = (9 - x, 9 - y) if flipped else (x, y)
    return (12 + 45 * (column - 1), 30 + 38 * (row - 1), 12 + 45 * column, 30 + 38 * row)


def square_centre(square, flipped):
    x0, y0, x1, y1 = square_rect(square, flipped)
    return (x0 + x1) / 2, (y0 + y1) / 2


def differing(a, b, skip=()):
    """The pixels (x, y) where two RGB pages differ, outside the rectangles
    `skip` (each widened by a pixel)."""
    out = []
    for i in range(0, len(a), 3):
        if a[i:i + 3] != b[i:i + 3]:
            x, y = (i // 3) % WIDTH, (i // 3) // WIDTH
            if not any(r[0] - 1 <= x <= r[2] + 1 and r[1] - 1 <= y <= r[3] + 1 for r in skip):
                out.append((x, y))
    return out


def pgn_moves(pgn):
    """The tags and the SAN moves of one PGN game (no comments or variations
    are written by the program), and its result token."""
    tags, moves, result = {}, [], None
    for line in pgn.splitlines():
        line = line.strip()
        if line.startswith("["):
            name, _, value = line[1:-1].partition(" ")
            tags[name] = value.strip('"')
            continue
        for token in line.split():
            if token in ("1-0", "0-1", "1/2-1/2", "*"):
                result = token
            elif not token[0].isdigit():
                moves.append(token)
            elif "." in token and not token.endswith("."):
                moves.append(token.split(".")[-1])
    return tags, moves, result


class Test:
    def __init__(self, args, work):
        self.args = args
        self.work = work
        self.keys = ""  # every key the page has been given, for the headless run
        self.fen_file = None  # FEN.IN of the headless run
        self.flipped = False
        self.figures = {}

    # ---- the headless page, and the canvas against it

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

    def canvas(self, browser):
        return base64.b64decode(browser.evaluate(CANVAS_RGB))

    def marked(self, browser, also=()):
        """The squares the marks may cover now: the last move's, and `also`."""
        squares = list(also)
        status = browser.evaluate(STATUS)
        if status and status.get("lastMove"):
            squares += [status["lastMove"]["from"], status["lastMove"]["to"]]
        return [square_rect(s, self.flipped) for s in squares]

    def compare(self, browser, moment, pending="", selected=()):
        """The canvas against the headless page for the keys so far (and
        `pending`, typed by clicks): equal outside the marked squares (the
        last move's and `selected`), which must differ where `selected`
        is given; and equal everywhere with the classic switch on."""
        browser.wait_for(IDLE, "the page to wait for a key (" + moment + ")")
        canvas = self.canvas(browser)
        expected = self.headless_rgb(self.keys + pending)
        skip = self.marked(browser, selected)
        wrong = differing(canvas, expected, skip)
        if wrong:
            fail("%s: the canvas differs from the headless page in %d pixels (first at %d,%d)"
                 % ((moment, len(wrong)) + wrong[0]))
        for square in selected:
            if not self.differs_in(canvas, expected, square):
                fail("%s: no mark on %s" % (moment, square))
        self.classic(browser, True)
        deadline = time.time() + 10
        while self.canvas(browser) != expected:
            if time.time() > deadline:
                fail("%s: with the classic switch on the canvas differs from the headless"
                     " page in %d pixels" % (moment, len(differing(self.canvas(browser),
                                                                   expected))))
            time.sleep(0.05)
        self.classic(browser, False)
        step(moment + ": the canvas equals the headless page" +
             (" outside the marked squares" if skip else "") +
             ", and everywhere with the classic switch on")

    def differs_in(self, canvas, expected, square):
        x0, y0, x1, y1 = square_rect(square, self.flipped)
        for y in range(y0, y1 + 1):
            a = (y * WIDTH + x0) * 3
            b = (y * WIDTH + x1 + 1) * 3
            if canvas[a:b] != expected[a:b]:
                return True
        return False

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

    def download(self, browser, button):
        """Clicks a button that downloads a file; the file's name and text."""
        browser.events.clear()
        browser.click_element(button)
        deadline = time.time() + 20
        name = None
        while time.time() < deadline:
            for e in browser.events:
                if e.get("method") == "Browser.downloadWillBegin":
                    name = e["params"]["suggestedFilename"]
            done = [e for e in browser.events if e.get("method") == "Browser.downloadProgress"
                    and e["params"].get("state") == "completed"]
            if done and name:
                path = os.path.join(self.args.downloads, name)
                if os.path.exists(path):
                    text = open(path, "rb").read().decode("latin-1")
                    os.remove(path)
                    browser.events.clear()
                    return name, text
            browser.call("Runtime.evaluate", expression="0")
            time.sleep(0.05)
        fail("no download from " + button)

    def page_point(self, browser, x, y, view="#canvas", part=(0, 0, WIDTH, HEIGHT)):
        """Where page pixel (x, y) is in the window, on the canvas or a view
        showing `part` (x, y, width, height) of the page."""
        box = browser.evaluate("(() => { const r = document.querySelector(%s)"
                               ".getBoundingClientRect(); return [r.x, r.y, r.width, r.height];"
                               " })()" % json.dumps(view))
        return (box[0] + (x - part[0] + 0.5) * box[2] / part[2],
                box[1] + (y - part[1] + 0.5) * box[3] / part[3])

    def click_square(self, browser, square):
        browser.click_at(*self.page_point(browser, *square_centre(square, self.flipped)))

    def status(self, browser, what, test, timeout=30):
        """Waits for the program's status (a dict) to pass `test`."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            status = browser.evaluate(STATUS)
            if status and test(status):
                return status
            time.sleep(0.05)
        fail("the status never showed %s; it is %s, the line says %r"
             % (what, browser.evaluate(STATUS), text_of(browser, "#status")))

    def status_line(self, browser, expected, timeout=30):
        browser.wait_for("document.getElementById('status').textContent == %s"
                         % json.dumps(expected),
                         "the status line %r (it says %r)" % (expected, text_of(browser, "#status")),
                         timeout)

    # ---- the rounds

    def run(self, browser, url):
        self.load(browser, url)
        self.furniture(browser)
        self.first_moves(browser)
        self.focus(browser)
        self.clicks_and_search(browser)
        self.moves_and_pgn(browser)
        self.reload(browser)
        self.two_tabs(browser, url)
        self.escape_keeps_game(browser)
        self.fen_box(browser)
        self.drag(browser)
        self.layouts(browser)
        self.colour_switches(browser)
        self.end(browser, "the key after the mate", lambda: browser.type(" "))
        self.offline(browser)
        self.status_rendering(browser)

    def load(self, browser, url):
        step("loading " + url)
        browser.call("Page.navigate", url=url)
        browser.wait_for(IDLE, "the first frame", timeout=60)
        self.figures["first frame, cold"] = "%.0f ms" % browser.evaluate("Module.qvFirstFrame")
        sent = browser.evaluate(
            "(() => { const all = [performance.getEntriesByType('navigation')[0],"
            " ...performance.getEntriesByType('resource')];"
            " return [all.reduce((n, e) => n + e.transferSize, 0),"
            " all.reduce((n, e) => n + e.decodedBodySize, 0),"
            " all.filter(e => e.name.endsWith('.wasm')).map(e => [e.encodedBodySize,"
            " e.decodedBodySize])[0]]; })()")
        if not sent[2] or sent[2][0] >= sent[2][1]:
            fail("quorvantel.wasm was not served compressed: %s" % sent[2])
        self.figures["transferred (gzip)"] = "%.0f KB of %.0f KB" % (sent[0] / 1024, sent[1] / 1024)
        step("first frame after %s; %s transferred"
             % (self.figures["first frame, cold"], self.figures["transferred (gzip)"]))
        if not browser.evaluate("typeof Module._qv_pointer == 'function'"
                                " && typeof Module._qv_set_classic == 'function'"):
            fail("the program exports neither qv_pointer nor qv_set_classic")

    def furniture(self, browser):
        """The manifest, its icons, the favicon and the service worker."""
        manifest = browser.evaluate(
            "fetch(document.querySelector('link[rel=manifest]').href).then(r => r.json())")
        if manifest.get("display") != "standalone" or not manifest.get("start_url"):
            fail("the manifest is not an installable app's: %s" % manifest)
        sizes = sorted(icon["sizes"] for icon in manifest["icons"])
        if sizes != ["192x192", "512x512"]:
            fail("the manifest's icons are %s" % sizes)
        served = browser.evaluate(
            "Promise.all([...%s.map(i => new URL(i.src, document.querySelector('link[rel=manifest]')"
            ".href).href), document.querySelector('link[rel=icon]').href, '/favicon.ico']"
            ".map(u => fetch(u).then(r => r.ok && r.headers.get('Content-Type'))))"
            % json.dumps(manifest["icons"]))
        if served != ["image/png"] * 4:
            fail("the icons are not all served as PNG: %s" % served)
        browser.wait_for("!!navigator.serviceWorker.controller", "the service worker", timeout=30)
        step("the manifest, its icons and the favicon are served; the service worker runs")
        if browser.evaluate("document.activeElement.id") != "play":
            fail("the game area does not have the focus at the start")

    def first_moves(self, browser):
        shape = browser.evaluate(
            "(() => { const c = Module.canvas, s = getComputedStyle(c);"
            " return [c.clientWidth, c.clientHeight, s.imageRendering]; })()")
        if abs(shape[0] * 3 - shape[1] * 4) > 4 or shape[2] != "pixelated":
            fail("the canvas is shown %dx%d (%s), not 4:3 and pixelated" % tuple(shape))
        labels = browser.evaluate(
            "[...document.querySelectorAll('.keys button')].map(b => b.dataset.label)")
        if sorted(labels) != sorted(KEY_LABELS):
            fail("the on-screen keys are %s" % labels)
        self.status_line(browser, "You play White \u2014 your move")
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
        self.flipped = True
        self.compare(browser, "after FLIP from the on-screen keys")
        self.type(browser, "BACK\r")
        self.compare(browser, "after BACK")
        self.type(browser, "BACK\r")
        self.compare(browser, "after a second BACK")

    def focus(self, browser):
        """Tab takes the focus to the buttons, whose keys stay theirs."""
        browser.tab()
        if browser.evaluate("document.activeElement.tagName") != "BUTTON":
            fail("Tab does not move the focus to a button")
        browser.type("7")  # not the game's: the next comparison shows it
        browser.tab(backwards=True)
        if browser.evaluate("document.activeElement.id") != "play":
            fail("Shift+Tab does not bring the focus back to the game")
        step("Tab moves the focus to the buttons and back; a key typed on a button stays there")

    def clicks_and_search(self, browser):
        # No limit on the engine's time, so only the space bar ends its search.
        self.type(browser, "TIME\r0\r")
        browser.wait_for(IDLE, "the answer to TIME")
        # Two clicks make a move: A2, then A3. The first marks a2 and its
        # targets.
        self.click_square(browser, "a2")
        self.compare(browser, "a2 clicked", pending="A2", selected=("a2", "a3", "a4"))
        self.click_square(browser, "a3")
        time.sleep(1.5)
        if browser.evaluate(IDLE):
            fail("the engine is not searching after the clicked move")
        log = self.log_text(browser)
        if " A2A3" not in log:
            fail("the clicked move A2A3 is not in CHESS.LOG:\n" + log)
        step("two clicks made the move A2A3")
        status = self.status(browser, "the engine thinking", lambda s: s["phase"] == "thinking"
                             and s.get("depth"))
        line = text_of(browser, "#thinking")
        if not line.startswith("Depth "):
            fail("the status line does not show the search: %r (%s)" % (line, status))
        step("while the engine thinks the page says so: %r" % line)
        browser.click_element('.keys button[data-label="Space"]')
        browser.wait_for(IDLE, "the engine's move after the space bar", timeout=60)
        self.keys += "A2A3\r "
        log = self.log_text(browser)
        engine_moves = [line for line in log.splitlines() if " ... " in line]
        if not engine_moves or "(BOOK)" in engine_moves[-1]:
            fail("no engine move found by search after A2A3:\n" + log)
        step("the engine answered by search, stopped by the on-screen Space: "
             + engine_moves[-1].strip())
        name, downloaded = self.download(browser, "#download")
        if name != "CHESS.LOG" or downloaded != log or "A2A3" not in downloaded:
            fail("the downloaded %s is not the page's CHESS.LOG:\n%s" % (name, downloaded))
        step("CHESS.LOG downloaded (%d bytes)" % len(downloaded))
        self.game_log = log

    def classic(self, browser, on):
        """The page's classic switch, set as a click would (without the click,
        which would start the sound)."""
        browser.evaluate("(() => { const box = document.getElementById('classic');"
                         " if (box.checked != %s) { box.checked = %s;"
                         " box.dispatchEvent(new Event('change')); } })()"
                         % (json.dumps(on), json.dumps(on)))

    def moves_and_pgn(self, browser):
        """The move list and the PGN of the game so far."""
        status = browser.evaluate(STATUS)
        moves = status["moves"]
        shown = browser.evaluate(
            "[...document.querySelectorAll('#moves li')].map(li => li.textContent)")
        expected = ["%d.%s%s" % (i // 2 + 1, moves[i], moves[i + 1] if i + 1 < len(moves) else "")
                    for i in range(0, len(moves), 2)]
        if shown != expected:
            fail("the move list is %s, the game's moves %s" % (shown, moves))
        name, pgn = self.download(browser, "#download-pgn")
        tags, pgn_sans, result = pgn_moves(pgn)
        roster = ["Event", "Site", "Date", "Round", "White", "Black", "Result"]
        if list(tags)[:7] != roster or pgn_sans != moves or result != tags["Result"]:
            fail("%s is not this game's PGN (moves %s):\n%s" % (name, moves, pgn))
        # The project's PGN reader takes it back: the book tool builds a book
        # from the game (every move checked).
        path = os.path.join(self.work, "game.pgn")
        with open(path, "w") as out:
            out.write(pgn)
        book = os.path.join(self.work, "pgnbook")
        os.makedirs(book, exist_ok=True)
        built = subprocess.run([self.args.book_tool, "build", "--plies", "200", book, path],
                               capture_output=True, text=True)
        if built.returncode != 0:
            fail("the book tool does not read %s back:\n%s%s" % (name, built.stderr, pgn))
        step("the move list and %s hold the game's %d moves; the PGN reads back" %
             (name, len(moves)))

    def reload(self, browser):
        browser.wait_for("Module.qvStored > 0 && !Module.qvStoring", "the game stored")
        before = self.canvas(browser)
        status = browser.evaluate(STATUS)
        step("reloading the page")
        browser.call("Page.reload")
        browser.wait_for(IDLE, "the first frame after the reload", timeout=60)
        # The game goes on: its CHESS.LOG, its moves, the board as it was.
        self.status(browser, "the game's moves again", lambda s: s["moves"] == status["moves"])
        log = self.log_text(browser)
        if not log.startswith(self.game_log):
            fail("CHESS.LOG did not go on after the reload:\n" + log)
        # The board (in its orientation), but for the last move's squares.
        outside = [(0, 0, 10, 349), (374, 0, 639, 349), (0, 0, 639, 28), (0, 336, 639, 349)]
        if differing(before, self.canvas(browser), outside + self.marked(browser)):
            fail("the board after the reload is not the board before it")
        step("the reload resumed the game: its moves, its board and its CHESS.LOG")
        # The game before the reload is in the list, its CHESS.LOG in it.
        browser.wait_for("document.querySelectorAll('#games li').length >= 1", "the list of games")

    def two_tabs(self, browser, url):
        """A second tab plays a game of its own; neither writes the other's."""
        records = ("new Promise(r => { const q = indexedDB.open('quorvantel'); q.onsuccess = () =>"
                   " { const t = q.result.transaction('files'); const g = t.objectStore('files')"
                   ".getAll(); g.onsuccess = () => { r(Object.fromEntries(g.result.map(f => [f.id,"
                   " new TextDecoder().decode(f.files['CHESS.LOG'])]))); q.result.close(); }; }; })")
        browser.wait_for("Module.qvStored > 0 && !Module.qvStoring", "the game stored")
        mine = browser.evaluate("sessionStorage.getItem('qv-game')")
        log = self.log_text(browser)
        first, target = browser.open_tab(url)
        browser.wait_for(IDLE, "the second tab's first frame", timeout=60)
        browser.type("G2G3\r")
        browser.wait_for(IDLE + " && Module.qvStored > 0 && !Module.qvStoring &&"
                         " new TextDecoder().decode(Module.FS.readFile('/save/CHESS.LOG'))"
                         ".includes('G2G3')", "the second tab's move stored")
        browser.call("Page.reload")
        browser.wait_for(IDLE, "the second tab's reload", timeout=60)
        theirs = browser.evaluate("sessionStorage.getItem('qv-game')")
        browser.close_tab(first, target)
        stored = browser.evaluate(records)
        if not mine or theirs == mine or stored.get(mine) != log:
            fail("the second tab (%s) wrote the first tab's game (%s):\n%s"
                 % (theirs, mine, stored.get(mine)))
        if not any("G2G3" in text for text in stored.values()):
            fail("the second tab's game is not stored")
        step("a second tab played a game of its own; the first tab's game is as it was")

    def fen_box(self, browser):
        """The box refuses what is not a position, with a line saying why."""
        answers = browser.evaluate(
            "%s.map(t => { const box = document.getElementById('fen-box'); box.value = t;"
            " box.dispatchEvent(new Event('input'));"
            " return [document.getElementById('fen-problem').textContent,"
            " document.getElementById('fen').value]; })" % json.dumps([t for t, _ in FEN_PROBLEMS]))
        for (text, expected), (line, given) in zip(FEN_PROBLEMS, answers):
            fine = expected == ""
            if (fine and given != text) or (not fine and (given != "" or not line.startswith(expected))):
                fail("the FEN box with %r says %r and hands the program %r" % (text, line, given))
        step("the FEN box refuses %d texts with a reason and passes %d positions"
             % (sum(1 for _, e in FEN_PROBLEMS if e), sum(1 for _, e in FEN_PROBLEMS if not e)))
        # FEN.IN is the text of the box; keys typed into the box stay there.
        browser.evaluate("document.getElementById('fen-box').value = ''")
        browser.click_element("#fen-box")
        browser.call("Input.insertText", text=FEN)
        browser.key("x")
        browser.key("\x1b")  # Esc leaves the box for the game
        if browser.evaluate("document.getElementById('fen-box').value") != FEN + "x":
            fail("the FEN box did not take the typed text")
        if browser.evaluate("document.activeElement.id") != "play":
            fail("Esc in the FEN box does not give the game the focus")
        browser.evaluate("(() => { const box = document.getElementById('fen-box');"
                         " box.value = %s; box.dispatchEvent(new Event('input')); })()"
                         % json.dumps(FEN))
        self.type(browser, "FEN\r")
        self.fen_file = FEN
        self.compare(browser, "after FEN from the box")

    def status_rendering(self, browser):
        """The page's status line, move list and board text from a status as
        the program reports it (here given by the test)."""
        fake = {"you": "black", "toMove": "white", "phase": "thinking", "depth": 4,
                "searching": "Nf3", "result": "*", "resultText": "", "notice": "You now play Black",
                "lastMove": {"from": "e7", "to": "e5", "san": "e5"},
                "moves": ["e5", "Nf3", "Nc6"], "startFen": "8/8/8/8/8/8/8/8 b - - 0 7"}
        browser.evaluate("Module.qvStatus(%s)" % json.dumps(json.dumps(fake)))
        got = [text_of(browser, s) for s in ("#status", "#thinking", "#notice", "#moves")]
        label = browser.evaluate("document.getElementById('canvas').getAttribute('aria-label')")
        want = ["You play Black \u2014 the engine is thinking", "Depth 4, looking at Nf3",
                "You now play Black", "7.\u2026e58.Nf3Nc6"]
        if got != want or "Last move: Black e5, e7 to e5" not in label:
            fail("the page shows %s and %r for the status %s" % (got, label, fake))
        step("a status as the program reports it shows on the page: %r" % got[0])

    def colour_switches(self, browser):
        """BACK, SWAP, a FEN and the end, said in words."""
        self.type(browser, "SWAP\r")
        self.status(browser, "the switch to Black",
                    lambda s: s["you"] == "black" and s["phase"] == "your-move")
        if "You now play Black" not in text_of(browser, "#notice"):
            fail("SWAP is not said on the page: %r" % text_of(browser, "#notice"))
        self.status_line(browser, "You play Black \u2014 your move")
        self.type(browser, "BACK\r")
        self.status(browser, "BACK", lambda s: s["phase"] == "your-move")
        step("SWAP and BACK are said: %r, %r" % (text_of(browser, "#notice"),
                                                text_of(browser, "#status")))
        # From a FEN with black to move the player plays black; after the
        # engine's mate the page says who won.
        browser.evaluate("(() => { const box = document.getElementById('fen-box');"
                         " box.value = %s; box.dispatchEvent(new Event('input')); })()"
                         % json.dumps(MATE_FEN))
        self.type(browser, "FEN\r")
        self.fen_file = MATE_FEN
        self.status(browser, "the FEN's black to move", lambda s: s["you"] == "black"
                    and s.get("startFen", "").startswith(MATE_FEN.split()[0]))
        self.type(browser, "G8F8\r")
        status = self.status(browser, "the mate", lambda s: s["phase"] == "over", timeout=60)
        if status["result"] != "1-0" or status["resultText"] != "White wins by checkmate":
            fail("the mate's status is %s" % status)
        self.status_line(browser, "White wins by checkmate \u2014 the engine wins")
        if not browser.evaluate("document.getElementById('moves').textContent.startsWith('1.\u2026Kf8')"):
            fail("the move list of the FEN game is %r" % text_of(browser, "#moves"))
        label = browser.evaluate("document.getElementById('canvas').getAttribute('aria-label')")
        last = status["lastMove"]
        if "White wins by checkmate" not in label or "Last move: White %s, %s to %s" % (
                last["san"], last["from"], last["to"]) not in label:
            fail("the board's text alternative is %r" % label)
        step("the mate is said: %r" % text_of(browser, "#status"))
        self.moves_and_pgn_from_fen(browser, status)

    def moves_and_pgn_from_fen(self, browser, status):
        name, pgn = self.download(browser, "#download-pgn")
        tags, sans, result = pgn_moves(pgn)
        if tags.get("SetUp") != "1" or not tags.get("FEN", "").startswith(MATE_FEN.split()[0]) \
                or sans != status["moves"] or result != "1-0":
            fail("%s of the game from a FEN is not right:\n%s" % (name, pgn))
        step("the PGN of the game from a FEN has its SetUp and FEN tags and the result")

    def escape_keeps_game(self, browser):
        """One tap on the on-screen Esc starts afresh; the game before it
        stays in the list with its CHESS.LOG."""
        log = self.log_text(browser)
        moves = browser.evaluate(STATUS)["moves"]
        browser.click_element('.keys button[data-label="Esc"]')
        self.status(browser, "a new game", lambda s: s["moves"] == [] and s["phase"] == "your-move")
        self.keys, self.flipped, self.fen_file = "", False, None
        self.compare(browser, "after Esc")
        first = "1. %s %s" % (moves[0], moves[1])
        find = ("[...document.querySelectorAll('#games li:not(.current)')].filter(li =>"
                " li.querySelector('.moves-line')?.textContent.startsWith(%s))"
                ".map(li => li.dataset.id)[0]" % json.dumps(first))
        browser.wait_for(find, "the game before Esc in the list")
        item = "#games li[data-id='%s']" % browser.evaluate(find)
        name, kept = self.download(browser, item + " button[aria-label^='Download the CHESS.LOG']")
        if kept != log:
            fail("the list's %s is not the CHESS.LOG of the game before Esc:\n%s" % (name, kept))
        step("after Esc the game before it is in the list, its CHESS.LOG as it was (%s)" % name)
        # Resumed from the list, it is back; Esc again starts afresh.
        browser.click_element(item + " button[aria-label^='Resume']")
        browser.wait_for(IDLE + " && !!Module.qvLastStatus", "the resumed game", timeout=60)
        self.status(browser, "the resumed game's moves", lambda s: s["moves"] == moves)
        if not self.log_text(browser).startswith(log):
            fail("the resumed game's CHESS.LOG does not go on from its own")
        browser.click_element('.keys button[data-label="Esc"]')
        self.status(browser, "a new game", lambda s: s["moves"] == [] and s["phase"] == "your-move")
        step("Resume in the list brought the game back with its moves and CHESS.LOG")

    def drag(self, browser):
        """A mouse drag on the canvas makes a move: e5 takes d6 en passant."""
        self.type(browser, "TIME\r1\r")
        browser.wait_for(IDLE, "the answer to TIME")
        browser.drag(self.page_point(browser, *square_centre("e5", False)),
                     self.page_point(browser, *square_centre("d6", False)))
        self.status(browser, "the dragged move", lambda s: s["moves"][:1] == ["exd6"])
        self.status(browser, "the engine's answer", lambda s: len(s["moves"]) == 2
                    and s["phase"] == "your-move", timeout=60)
        step("a drag from e5 to d6 made the move exd6")

    def touch_move(self, browser):
        """A touch drag on the phone's board view makes a move: Rh1-h2."""
        part = (8, 12, 388, 324)
        browser.touch(self.page_point(browser, *square_centre("h1", False), "#board-view", part),
                      self.page_point(browser, *square_centre("h2", False), "#board-view", part))
        self.status(browser, "the touched move", lambda s: s["moves"][2:3] == ["Rh2"])
        self.status(browser, "the engine's answer", lambda s: len(s["moves"]) == 4
                    and s["phase"] == "your-move", timeout=60)
        step("a touch drag on the phone's board view made the move Rh2")

    def layouts(self, browser):
        """A phone upright and sideways, a small phone and a tablet."""
        figures = []
        for width, height, phone in ((390, 844, True), (844, 390, True), (360, 640, True),
                                     (768, 1024, True), (1280, 800, False)):
            browser.viewport(width, height, phone)
            facts = browser.evaluate("""(() => {
              const app = document.getElementById('app');
              const view = document.getElementById('board-view');
              const canvas = document.getElementById('canvas');
              const board = view.hidden ? canvas : view;
              const r = board.getBoundingClientRect();
              const keys = document.getElementById('keypad').getBoundingClientRect();
              const small = [...document.querySelectorAll('#app *')].filter(e =>
                e.offsetParent && e.childNodes.length && [...e.childNodes].some(n =>
                  n.nodeType == 3 && n.textContent.trim()) &&
                parseFloat(getComputedStyle(e).fontSize) < 12).map(e => e.id || e.tagName);
              return {layout: app.className, board: [r.x, r.y, r.width, r.height],
                      keys: [keys.x, keys.y], scroll: document.documentElement.scrollWidth,
                      width: document.documentElement.clientWidth, small: small,
                      phone: !view.hidden,
                      cell: view.hidden ? 0 : document.getElementById('panel-view')
                        .getBoundingClientRect().height / 21};
            })()""")
            if facts["scroll"] > facts["width"]:
                fail("at %dx%d the page scrolls sideways (%d wide)" % (width, height, facts["scroll"]))
            if facts["small"]:
                fail("at %dx%d text is smaller than 12 pixels: %s" % (width, height, facts["small"]))
            if facts["phone"]:
                part = (8, 12, 388, 324)
                square = facts["board"][2] * 45 / part[2]
                if facts["board"][1] > 0.5 or facts["cell"] < 12:
                    fail("at %dx%d the board view starts at %.0f, the panel's rows are %.1f high"
                         % (width, height, facts["board"][1], facts["cell"]))
                self.views_equal_canvas(browser)
            else:
                square = facts["board"][2] * 45 / 640
            if width < 600 or height < 600:
                if square < (40 if height > width else 36):
                    fail("at %dx%d the squares are %.1f pixels wide" % (width, height, square))
            if height < width and height < 600 and facts["keys"][0] < facts["board"][0] + facts["board"][2]:
                fail("at %dx%d the keys are not beside the canvas" % (width, height))
            figures.append("%dx%d %s: squares %.1f CSS px" % (width, height,
                                                               facts["layout"][7:], square))
            step("at %dx%d (%s) the squares are %.1f pixels wide; nothing scrolls sideways"
                 % (width, height, facts["layout"], square))
            if (width, height) == (390, 844):
                self.touch_move(browser)
        self.figures["layouts"] = "; ".join(figures)
        browser.normal_viewport()

    def views_equal_canvas(self, browser):
        same = browser.evaluate("""(() => {
          const page = Module.canvas.getContext('2d').getImageData(0, 0, 640, 350).data;
          return [['board-view', 8, 12], ['panel-view', 404, 56]].every(([id, x0, y0]) => {
            const view = document.getElementById(id);
            const data = view.getContext('2d').getImageData(0, 0, view.width, view.height).data;
            for (let y = 0; y < view.height; ++y)
              for (let x = 0; x < view.width; ++x)
                for (let c = 0; c < 3; ++c)
                  if (data[(y * view.width + x) * 4 + c] != page[((y + y0) * 640 + x + x0) * 4 + c])
                    return false;
            return true;
          });
        })()""")
        if not same:
            fail("the phone's views are not the canvas's pixels")

    def end(self, browser, what, action):
        action()
        browser.wait_for("Module.qvEnded === true && !document.getElementById('ended').hidden",
                         "the page to say the program has ended")
        covered = browser.evaluate(
            "['#download', '#download-pgn', '#games button'].filter(s => {"
            " const b = document.querySelector(s); if (!b) return false;"
            " b.scrollIntoView(); const r = b.getBoundingClientRect();"
            " return document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2) !== b; })")
        if covered:
            fail("after the end %s cannot be clicked" % covered)
        step(what + " ends the program, the page says so, and the download buttons stay free")

    def offline(self, browser):
        """With the server gone, the page loads from the service worker."""
        self.server.shutdown()
        self.server.server_close()
        browser.click_element("#again")
        browser.wait_for(IDLE, "the first frame with no server", timeout=60)
        self.figures["first frame, from the service worker"] = \
            "%.0f ms" % browser.evaluate("Module.qvFirstFrame")
        if browser.evaluate("document.querySelectorAll('#games li').length") < 1:
            fail("the games are not listed offline")
        self.type(browser, "G2G3\r")
        browser.wait_for(IDLE, "a move offline")
        step("with no server the page loads from the service worker (first frame after %s)"
             " and plays" % self.figures["first frame, from the service worker"])

    # ---- a second browser: slow, blocked and without storage

    def hard_times(self, browser, url):
        browser.call("Network.enable")
        browser.call("Network.setBypassServiceWorker", bypass=True)
        # Slow: the progress in bytes; keys typed meanwhile reach the game.
        browser.call("Network.emulateNetworkConditions", offline=False, latency=20,
                     downloadThroughput=1 << 20, uploadThroughput=1 << 20)
        browser.call("Page.navigate", url=url)
        browser.wait_for("/of [0-9.]+ MB/.test(document.getElementById('loading-text')"
                         "?.textContent) && document.activeElement?.id == 'play'",
                         "the progress of the download")
        progress = text_of(browser, "#loading-text")
        browser.type("e2e4\r")
        if "Typed: e2e4" not in text_of(browser, "#loading-keys"):
            fail("the keys typed while loading are not shown: %r" % text_of(browser, "#loading-keys"))
        browser.wait_for(IDLE + " && Module.FS.analyzePath('/save/CHESS.LOG').exists &&"
                         " new TextDecoder().decode(Module.FS.readFile('/save/CHESS.LOG'))"
                         ".includes('E2E4')", "the move typed while loading", timeout=90)
        step("loading shows %r; the move typed meanwhile was played" % progress)
        browser.call("Network.emulateNetworkConditions", offline=False, latency=0,
                     downloadThroughput=-1, uploadThroughput=-1)
        # A blocked .wasm: the page says what failed and tries again.
        browser.call("Network.setBlockedURLs", urls=["*quorvantel.wasm"])
        browser.call("Page.reload")
        browser.wait_for("document.getElementById('retry')?.hidden === false",
                         "the download's failure")
        said = text_of(browser, "#loading-text")
        if "quorvantel.wasm" not in said:
            fail("the failed download is not named: %r" % said)
        browser.call("Network.setBlockedURLs", urls=[])
        browser.click_element("#retry")
        browser.wait_for(IDLE, "the first frame after trying again", timeout=60)
        step("a blocked .wasm: %r; Try again plays" % said)
        # No IndexedDB: the game plays, and the page says it will not be kept.
        # On a phone the first tap starts the sound.
        script = browser.call("Page.addScriptToEvaluateOnNewDocument", source=(
            "Object.defineProperty(window, 'indexedDB', {value: undefined, configurable: true});"))
        browser.viewport(390, 844, True)
        browser.call("Page.reload")
        browser.wait_for(IDLE, "the first frame with no IndexedDB", timeout=60)
        note = text_of(browser, "#storage-note")
        if "will not be kept" not in note or browser.evaluate(
                "document.getElementById('storage-note').hidden"):
            fail("with no IndexedDB the page does not say games are not kept: %r" % note)
        if browser.evaluate("!!Module.qvAudio"):
            fail("sound started before the first tap")
        x, y = self.page_point(browser, 600, 200, "#panel-view", (404, 56, 236, 294))
        browser.touch((x, y))
        browser.wait_for("!!Module.qvAudio && Module.qvAudio.state == 'running'",
                         "the sound after the first tap")
        browser.type("G2G3\r")
        browser.wait_for(IDLE + " && new TextDecoder().decode(Module.FS.readFile("
                         "'/save/CHESS.LOG')).includes('G2G3')", "a move with no IndexedDB")
        step("with no IndexedDB the game plays and the page says: %r; the first tap starts"
             " the sound" % note)
        browser.call("Page.removeScriptToEvaluateOnNewDocument", identifier=script["identifier"])
        # Storage that fails when the game is written (a full disk).
        script = browser.call("Page.addScriptToEvaluateOnNewDocument", source=(
            "IDBObjectStore.prototype.put = function () {"
            " throw new DOMException('the disk is full', 'QuotaExceededError'); };"))
        browser.call("Page.reload")
        browser.wait_for(IDLE, "the first frame with storage that fails", timeout=60)
        browser.type("G2G3\r")
        browser.wait_for(IDLE + " && !document.getElementById('storage-note').hidden &&"
                         " document.querySelectorAll('#games li').length > 0",
                         "the page to say the game is not kept")
        if "will not be kept" not in text_of(browser, "#storage-note"):
            fail("with storage that fails the page says %r" % text_of(browser, "#storage-note"))
        step("with storage that fails the game plays on and the page says: %r"
             % text_of(browser, "#storage-note"))
        browser.call("Page.removeScriptToEvaluateOnNewDocument", identifier=script["identifier"])


def serve(site):
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                    "scripts"))
    import web_server  # noqa: E402  (the server of scripts/web.sh)
    server = web_server.make_server(site)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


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
    parser.add_argument("--book-tool")
    parser.add_argument("--chromium", default=shutil.which("chromium") or "/usr/bin/chromium")
    args = parser.parse_args()
    args.headless = os.path.abspath(args.headless)
    if not args.book_tool:
        args.book_tool = os.path.join(os.path.dirname(args.headless), "..", "..", "tools", "book",
                                      "quorvantel-book")
    with tempfile.TemporaryDirectory(prefix="qv-web-") as work:
        os.environ["QV_WEB_WORK"] = work
        args.downloads = os.path.join(work, "downloads")
        os.makedirs(args.downloads)
        server = serve(os.path.abspath(args.site))
        url = "http://127.0.0.1:%d/index.html" % server.server_address[1]
        test = Test(args, work)
        test.server = server
        env = private_home(work)
        browser = Browser(args.chromium, os.path.join(work, "profile"), args.downloads, env)
        try:
            test.run(browser, url)
        finally:
            browser.close()
        server = serve(os.path.abspath(args.site))
        url = "http://127.0.0.1:%d/index.html" % server.server_address[1]
        browser = Browser(args.chromium, os.path.join(work, "profile2"), args.downloads, env)
        try:
            test.hard_times(browser, url)
        finally:
            browser.close()
            server.shutdown()
    for name, value in test.figures.items():
        print("figure: %s: %s" % (name, value), flush=True)
    print("PASS: the web page", flush=True)


if __name__ == "__main__":
    main()
