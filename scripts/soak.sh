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
scripts/install-deps.sh --tests

source scripts/builds.sh
build_release
build_sanitize
echo "== Self-play soak (sanitizer build)"
ctest --test-dir build/sanitize -L soak -R '^self_play_soak$' --output-on-failure -V |
  sed -n 's/^[0-9]*: //p'
echo "== UCI soak (Release build)"
ctest --test-dir build/release -L soak -R '^uci_soak$' --output-on-failure -V |
  sed -n 's/^[0-9]*: //p'
echo "Both soaks passed."
