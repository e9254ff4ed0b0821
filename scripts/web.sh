#!/usr/bin/env bash
# Builds the game as a web page (installing emscripten and the rest where
# missing) into build/web, and serves it on 127.0.0.1, printing the address.
# build/web/site is a static site: copy it to any web server.
# usage: scripts/web.sh [PORT]   (default 8000)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --web
source scripts/builds.sh
build_web
port=${1:-8000}
echo "Quorvantel in the browser: http://127.0.0.1:$port/  (Ctrl+C stops the server)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web/site
