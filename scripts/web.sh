#!/usr/bin/env bash
# Builds the game as a web page (installing emscripten and the rest where
# missing) into build/web, and serves it on 127.0.0.1 (gzip, cache headers
# and a favicon: scripts/web_server.py), printing the address.
# build/web/site is a static site: copy it to any web server.
# usage: scripts/web.sh [PORT]   (default 8000)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --web
source scripts/builds.sh
build_web
exec python3 scripts/web_server.py build/web/site "${1:-8000}"
