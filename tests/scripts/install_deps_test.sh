#!/usr/bin/env bash
# scripts/install-deps.sh with stand-ins for dpkg-query, apt-get and sudo:
# what it installs for playing and for the tests, nothing when all is there
# (on any system), and one clear line instead of a package error on a
# release it is not made for.
#
#   install_deps_test.sh SCRIPT
set -uo pipefail

script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
# dpkg-query: a package counts as installed when named in $work/installed.
cat >"$work/bin/dpkg-query" <<'STUB'
#!/bin/sh
for last; do :; done
grep -qx "$last" "$STUBS/installed" 2>/dev/null && echo "install ok installed"
exit 0
STUB
cat >"$work/bin/apt-get" <<'STUB'
#!/bin/sh
echo "apt-get $*" >>"$STUBS/calls"
STUB
printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
chmod +x "$work/bin/"*
export STUBS=$work PATH="$work/bin:$PATH"

printf 'ID=debian\nVERSION_ID="12"\nPRETTY_NAME="Debian GNU/Linux 12 (bookworm)"\n' >"$work/debian"
printf 'ID=ubuntu\nVERSION_ID="22.04"\nPRETTY_NAME="Ubuntu 22.04.4 LTS"\n' >"$work/ubuntu"
printf 'ID=debian\nVERSION_ID="13"\nPRETTY_NAME="Debian GNU/Linux 13 (trixie)"\n' >"$work/trixie"

failed=0
# run WHAT STATUS OS_RELEASE INSTALLED ARGS...: runs the script; its status
# must be STATUS. Leaves its stderr in $err and apt-get's calls in $calls.
run() {
  local what=$1 want=$2 release=$3 installed=$4
  shift 4
  rm -f "$work/calls"
  printf '%s\n' $installed >"$work/installed"
  QV_OS_RELEASE=$release "$script" "$@" >/dev/null 2>"$work/err"
  local status=$?
  err=$(cat "$work/err")
  calls=$(cat "$work/calls" 2>/dev/null)
  if [ "$status" -ne "$want" ]; then
    echo "FAIL: $what: exit status $status, not $want; stderr: $err"
    failed=1
    return 1
  fi
}
expect() {
  if ! eval "$2"; then
    echo "FAIL: $1"
    echo "  stderr: $err"
    echo "  apt-get: $calls"
    failed=1
  fi
}

run "play on Debian 12" 0 "$work/debian" "cmake" &&
  expect "play installs the build's packages, not the test toolchain" \
    '[[ $calls == *"install -y -qq --no-install-recommends build-essential ninja-build"*libsdl2-dev* && $calls != *cmake\ * && $calls != *gtest* && $calls != *xvfb* ]]'
run "the web page on Debian 12" 0 "$work/debian" "" --web &&
  expect "--web adds emscripten, not the test toolchain" \
    '[[ $calls == *libsdl2-dev*emscripten* && $calls != *gtest* && $calls != *chromium* ]]'
run "tests on Debian 12" 0 "$work/debian" "" --tests &&
  expect "--tests adds GoogleTest, clang, Xvfb, polyglot" \
    '[[ $calls == *libsdl2-dev*emscripten*libgtest-dev*xvfb*polyglot*clang*chromium* ]]'
everything="build-essential cmake ninja-build pkg-config libsdl2-dev libpng-dev zlib1g-dev console-setup-linux"
run "all there on another system" 0 "$work/ubuntu" "$everything" &&
  expect "nothing to install: no apt-get" '[ -z "$calls" ] && [ -z "$err" ]'
for release in ubuntu trixie missing; do
  run "missing packages on $release" 1 "$work/$release" "" &&
    expect "$release: one line naming Debian 12 and this system, no apt-get" \
      '[ -z "$calls" ] && [ "$(wc -l <<<"$err")" -eq 1 ] && [[ $err == "install-deps.sh: made for Debian 12 (bookworm), not "* ]]'
done
expect "the line names the system" '[[ $(QV_OS_RELEASE=$work/ubuntu "$script" 2>&1) == *"not Ubuntu 22.04.4 LTS;"* ]]'
run "an unknown argument" 2 "$work/debian" "" --bogus
[ "$failed" -eq 0 ] && echo "1 passed, 0 failed"
exit "$failed"
