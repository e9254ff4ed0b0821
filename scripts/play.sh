#!/usr/bin/env bash
# Installs what building and playing need (when missing), builds everything
# in build/release (the game, the files it reads at run time: the piece images
# and the opening book, and the other installed programs, so that
# `cmake --install build/release` works afterwards), and starts the game in
# the current folder (CHESS.LOG and FEN.IN are there). Arguments go to the
# game, for example --headless or --full-screen.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
build=$root/build/release
# A first configuration leaves out the tests and benchmarks, whose packages
# come with scripts/test.sh; an existing one (scripts/test.sh's) is kept.
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCHMARKS=OFF >/dev/null
fi
cmake --build "$build" -j "$(nproc)"
exec "$build/src/app/quorvantel" "$@"
