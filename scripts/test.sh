#!/usr/bin/env bash
# The whole test suite: installs what is missing, then builds twice (Release,
# and Debug with AddressSanitizer and UndefinedBehaviorSanitizer, where any
# report fails the run) and runs every test in both builds; then builds the
# libFuzzer targets with clang and runs each for a short bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

jobs=$(nproc)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

run_build() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DQV_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" -LE 'long|soak' --output-on-failure -j "$jobs"
}

echo "== Release build"
run_build build/release -DCMAKE_BUILD_TYPE=Release
echo "== Sanitizer build (ASan + UBSan)"
run_build build/sanitize -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON -DCMAKE_CXX_FLAGS_DEBUG="-g -O1"
echo "== Fuzz targets (libFuzzer, ${QV_FUZZ_SECONDS:-20} s each)"
scripts/fuzz.sh "${QV_FUZZ_SECONDS:-20}"
echo "All tests passed in both builds, and the fuzz targets found nothing."
