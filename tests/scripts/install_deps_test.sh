#!/usr/bin/env bash
# scripts/install-deps.sh with stand-ins for dpkg-query, apt-get, sudo and id:
# what it installs for playing and for the tests, nothing when all is there
# (on any system), and one clear line instead of a package error on a
# release it is not made for; as root and through sudo (which resets the
# environment), apt-get runs with no questions and reads none of the input
# (play.sh's input is the game's keys).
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
# apt-get: its arguments into $work/calls, its DEBIAN_FRONTEND into
# $work/frontends and what it reads into $work/read (sudo leaves it no
# STUBS, so the folder is written in).
cat >"$work/bin/apt-get" <<STUB
#!/bin/sh
echo "apt-get \$*" >>"$work/calls"
echo "\${DEBIAN_FRONTEND:-unset}" >>"$work/frontends"
cat >>"$work/read"
STUB
# sudo as it is set up on Debian: the command in a fresh environment (a PATH
# of its own), VAR=value arguments before it set there.
cat >"$work/bin/sudo" <<STUB
#!/bin/sh
echo sudo >>"$work/sudo"
exec env -i PATH="$work/bin:/usr/bin:/bin" "\$@"
STUB
# id -u: the user's number STUB_UID (root by default).
cat >"$work/bin/id" <<'STUB'
#!/bin/sh
[ "$1" = -u ] && { echo "${STUB_UID:-0}"; exit 0; }
exec /usr/bin/id "$@"
STUB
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
    '[[ $calls == *libsdl2-dev*emscripten*libgtest-dev*xvfb*polyglot*clang*chromium\ chromium-sandbox* ]]'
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

# The game's keys on the input, as from play.sh, by root and by a user with
# sudo: every apt-get runs non-interactive and reads none of them.
for uid in 0 1000; do
  rm -f "$work/calls" "$work/frontends" "$work/read" "$work/sudo"
  : >"$work/installed"
  printf 'E2E4\rQUIT\r' | {
    STUB_UID=$uid QV_OS_RELEASE=$work/debian "$script" >/dev/null 2>"$work/err"
    cat >"$work/after"
  }
  err=$(cat "$work/err") calls=$(cat "$work/calls" 2>/dev/null)
  expect "uid $uid: apt-get runs twice, with DEBIAN_FRONTEND=noninteractive" \
    '[ "$(cat "$work/frontends" 2>/dev/null)" = "$(printf "noninteractive\nnoninteractive")" ]'
  expect "uid $uid: apt-get reads nothing of the input" '[ ! -s "$work/read" ]'
  expect "uid $uid: the keys are left for the game" \
    '[ "$(cat "$work/after")" = "$(printf "E2E4\rQUIT\r")" ]'
  if [ "$uid" -eq 0 ]; then
    expect "root: no sudo" '[ ! -e "$work/sudo" ]'
  else
    expect "a user: apt-get through sudo" '[ "$(wc -l <"$work/sudo")" -eq 2 ]'
  fi
done
[ "$failed" -eq 0 ] && echo "1 passed, 0 failed"
exit "$failed"
