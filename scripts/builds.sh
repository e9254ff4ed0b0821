# The two builds that scripts/test.sh and scripts/soak.sh share, sourced by
# both: the Release build in build/release, and the Debug build with
# AddressSanitizer and UndefinedBehaviorSanitizer (any report fails) in
# build/sanitize.

jobs=$(nproc)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# build DIR CMAKE_ARGS...: configures (warnings as errors, with the tests and
# the benchmarks, which scripts/play.sh's first configuration leaves out) and
# builds DIR.
build() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DQV_WERROR=ON -DQV_BUILD_TESTS=ON -DQV_BUILD_BENCHMARKS=ON \
    "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

build_release() {
  echo "== Release build"
  build build/release -DCMAKE_BUILD_TYPE=Release
}

build_sanitize() {
  echo "== Sanitizer build (ASan + UBSan)"
  build build/sanitize -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON -DCMAKE_CXX_FLAGS_DEBUG="-g -O1"
}
