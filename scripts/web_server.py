#!/usr/bin/env python3
"""Serves the web page's site (build/web/site) on 127.0.0.1: gzip-compressed
where the browser takes it, with an ETag and Last-Modified on every file (a
browser asks again with them and gets 304 Not Modified while a file is
unchanged), no-cache for the page and the program (their names stay the
same from build to build) and a day's caching for the icons, and the icon at
/favicon.ico.

usage: web_server.py SITE [PORT]   (default 8000; 0 picks a free port)

Also the server of tests/web/browser_test.py (make_server).
"""

import email.utils
import errno
import gzip
import http.server
import os
import sys
import threading
import urllib.parse

COMPRESSED = {".html", ".js", ".css", ".json", ".wasm", ".data", ".webmanifest", ".txt", ".svg"}
TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".json": "application/json",
         ".webmanifest": "application/manifest+json", ".data": "application/octet-stream",
         ".png": "image/png", ".css": "text/css", ".html": "text/html"}
FAVICON = "icons/icon-32.png"


class Site:
    """The files of one site, each read and compressed once per version (its
    modification time and size)."""

    def __init__(self, root):
        self.root = os.path.abspath(root)
        self.cache = {}
        self.lock = threading.Lock()

    def path_of(self, url_path):
        """The file for a URL path, or None outside the site."""
        path = urllib.parse.unquote(url_path.split("?", 1)[0].split("#", 1)[0])
        if path == "/favicon.ico":
            path = "/" + FAVICON
        if path.endswith("/"):
            path += "index.html"
        full = os.path.realpath(os.path.join(self.root, path.lstrip("/")))
        if full != self.root and not full.startswith(self.root + os.sep):
            return None
        return full if os.path.isfile(full) else None

    def body(self, full, compressed):
        stat = os.stat(full)
        key = (full, compressed)
        version = (stat.st_mtime_ns, stat.st_size)
        with self.lock:
            hit = self.cache.get(key)
            if hit and hit[0] == version:
                return hit[1], stat
        with open(full, "rb") as f:
            data = f.read()
        if compressed:
            data = gzip.compress(data, 6, mtime=0)
        with self.lock:
            self.cache[key] = (version, data)
        return data, stat


class Handler(http.server.BaseHTTPRequestHandler):
    site = None  # set by make_server
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_HEAD(self):
        self.answer(head=True)

    def do_GET(self):
        self.answer(head=False)

    def answer(self, head):
        full = self.site.path_of(self.path)
        if full is None:
            self.send_error(404, "Not Found")
            return
        ext = os.path.splitext(full)[1].lower()
        gz = ext in COMPRESSED and "gzip" in self.headers.get("Accept-Encoding", "")
        data, stat = self.site.body(full, gz)
        etag = '"%x-%x%s"' % (stat.st_mtime_ns, stat.st_size, "-gz" if gz else "")
        self.send_response(304 if etag in self.headers.get("If-None-Match", "") else 200)
        self.send_header("Content-Type", TYPES.get(ext, "application/octet-stream"))
        self.send_header("ETag", etag)
        self.send_header("Last-Modified", email.utils.formatdate(stat.st_mtime, usegmt=True))
        self.send_header("Cache-Control", "public, max-age=86400" if ext == ".png" else "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        if etag in self.headers.get("If-None-Match", ""):
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if gz:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if not head:
            try:
                self.wfile.write(data)
            except (BrokenPipeError, ConnectionResetError):
                pass  # the browser went on to something else (a reload)


def make_server(site, port=0):
    """The server (not yet serving) of the site on 127.0.0.1:port."""
    handler = type("SiteHandler", (Handler,), {"site": Site(site)})
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    server.daemon_threads = True
    return server


def main():
    if len(sys.argv) not in (2, 3):
        print("usage: web_server.py SITE [PORT]", file=sys.stderr)
        return 2
    site = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) == 3 else 8000
    try:
        server = make_server(site, port)
    except OSError as error:
        if error.errno == errno.EADDRINUSE:
            print("web.sh: port %d is already in use; give another: scripts/web.sh PORT" % port,
                  file=sys.stderr)
        else:
            print("web.sh: cannot serve on 127.0.0.1:%d: %s" % (port, error.strerror),
                  file=sys.stderr)
        return 1
    print("Quorvantel in the browser: http://127.0.0.1:%d/  (gzip, cache headers;"
          " Ctrl+C stops the server)" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
