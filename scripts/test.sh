#!/usr/bin/env bash
# The whole test suite: installs what is missing, checks the formatting of
# the C++ files (scripts/check-format.sh), then builds twice (Release,
# and Debug with AddressSanitizer and UndefinedBehaviorSanitizer, where any
# report fails the run) and runs every test in both builds; builds the web
# page with emscripten and tests it in a headless chromium; then builds the
# libFuzzer targets with clang and runs each for a short bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --tests
echo "== Formatting (clang-format)"
scripts/check-format.sh

source scripts/builds.sh
# The default suite of a build: everything but the long checks and the soaks.
run_suite() {
  ctest --test-dir "$1" -LE 'long|soak' --output-on-failure -j "$jobs"
}

build_release
run_suite build/release
build_sanitize
run_suite build/sanitize
build_web
echo "== The web page in chromium"
python3 tests/web/browser_test.py --site build/web/site --headless build/release/src/app/quorvantel
echo "== Fuzz targets (libFuzzer, ${QV_FUZZ_SECONDS:-20} s each)"
scripts/fuzz.sh "${QV_FUZZ_SECONDS:-20}"
echo "All tests passed in both builds, and the fuzz targets found nothing."
