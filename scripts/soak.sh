#!/usr/bin/env bash
# The long runs, outside scripts/test.sh (CTest label soak): fifty games of
# the engine against itself in the sanitizer build (AddressSanitizer and
# UndefinedBehaviorSanitizer, every step checked), and a thousand position/go
# cycles in one quorvantel-uci of the Release build (its peak resident
# memory after 10 and after 1000 cycles, without the sanitizers' own
# memory). Each prints its figures.
#
# Usage: scripts/soak.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

jobs=$(nproc)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

build() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DQV_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

echo "== Release build"
build build/release -DCMAKE_BUILD_TYPE=Release
echo "== Sanitizer build (ASan + UBSan)"
build build/sanitize -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON -DCMAKE_CXX_FLAGS_DEBUG="-g -O1"
echo "== Self-play soak (sanitizer build)"
ctest --test-dir build/sanitize -L soak -R '^self_play_soak$' --output-on-failure -V |
  sed -n 's/^[0-9]*: //p'
echo "== UCI soak (Release build)"
ctest --test-dir build/release -L soak -R '^uci_soak$' --output-on-failure -V |
  sed -n 's/^[0-9]*: //p'
echo "Both soaks passed."
