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

# The web page in build/web (emscripten; the site in build/web/site), its
# data files made by the tools of the Release build in build/release, of
# which only those tools are built here.
build_web() {
  echo "== Web page (emscripten)"
  # A first configuration leaves out the tests and benchmarks, as
  # scripts/play.sh's does (scripts/web.sh installs no test packages).
  if [ ! -f build/release/CMakeCache.txt ]; then
    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCHMARKS=OFF >/dev/null
  fi
  cmake --build build/release -j "$jobs" --target qv_make_font qv_make_pieces qv_make_icons \
    quorvantel-book
  # Debian's emscripten links with the system's node, which finds its
  # modules here.
  export NODE_PATH=/usr/share/nodejs
  emcmake cmake -S . -B build/web -G Ninja -DQV_WERROR=ON -DCMAKE_BUILD_TYPE=Release \
    -DQV_HOST_TOOLS_DIR="$PWD/build/release" >/dev/null
  cmake --build build/web -j "$jobs"
}
