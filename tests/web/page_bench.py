#!/usr/bin/env python3
"""The engine's speed in the page against the native program on the same
machine: alternates the native `quorvantel bench` and the page's
index.html?bench in headless chromium, and prints each pair's evaluations per
second, their ratio (page / native) and the median ratio. Several sites may be
given, to compare builds in the same run; each is paired with its own native
run. Both benches must count the same nodes.

A measurement, not a test: scripts/test.sh does not run it.

usage: page_bench.py --native PROGRAM [--pairs N] [--chromium PATH] SITE...
"""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_test  # noqa: E402  (the browser and the server)

TOTALS = re.compile(r"Nodes searched: (\d+).*Nodes/second: (\d+)", re.S)


def totals(text, what):
    match = TOTALS.search(text)
    if not match:
        browser_test.fail("no totals from " + what)
    return int(match.group(1)), int(match.group(2))


def native_bench(program):
    out = subprocess.run([program, "bench"], capture_output=True, text=True, check=True).stdout
    return totals(out, program)


def page_bench(browser, url, timeout=600):
    browser.call("Page.navigate", url=url)
    deadline = time.time() + timeout
    while time.time() < deadline:
        text = browser.evaluate(
            "(() => { const o = document.getElementById('output');"
            " return o ? o.textContent : ''; })()") or ""
        if "Nodes/second" in text:
            return totals(text, url)
        time.sleep(0.3)
    browser_test.fail("timed out waiting for the page's bench")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--native", required=True)
    parser.add_argument("--pairs", type=int, default=7)
    parser.add_argument("--chromium", default=shutil.which("chromium") or "/usr/bin/chromium")
    parser.add_argument("sites", nargs="+")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as work:
        profile = os.path.join(work, "profile")
        downloads = os.path.join(work, "downloads")
        os.makedirs(profile)
        os.makedirs(downloads)
        servers = {site: browser_test.serve(os.path.abspath(site)) for site in args.sites}
        browser = browser_test.Browser(args.chromium, profile, downloads,
                                       browser_test.private_home(work))
        ratios = {site: [] for site in args.sites}
        try:
            for pair in range(1, args.pairs + 1):
                for site in args.sites:
                    native_nodes, native_rate = native_bench(args.native)
                    url = "http://127.0.0.1:%d/index.html?bench" % servers[site].server_address[1]
                    page_nodes, page_rate = page_bench(browser, url)
                    if page_nodes != native_nodes:
                        browser_test.fail("%s counts %d nodes, the native bench %d"
                                          % (site, page_nodes, native_nodes))
                    ratios[site].append(page_rate / native_rate)
                    print("pair %d %s: native %d/s, page %d/s, ratio %.3f"
                          % (pair, site, native_rate, page_rate, ratios[site][-1]), flush=True)
        finally:
            browser.close()
            for server in servers.values():
                server.shutdown()
    for site, values in ratios.items():
        print("%s: median ratio %.3f (%.3f to %.3f, %d pairs)"
              % (site, statistics.median(values), min(values), max(values), len(values)))


if __name__ == "__main__":
    main()
