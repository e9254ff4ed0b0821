#!/usr/bin/env bash
# The game started where no window can be opened (no DISPLAY and no
# WAYLAND_DISPLAY, as in an SSH session; or a DISPLAY nothing answers on)
# ends at once with status 1 and one line that points to --headless, instead
# of waiting with no window.
#
#   no_display_test.sh PROGRAM
set -uo pipefail

program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

failed=0
# check WHAT REASON ENV...: the program run with ENV must print the line with
# REASON within ten seconds and end with status 1.
check() {
  local what=$1 reason=$2
  shift 2
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$@" timeout 10 "$program" \
    >out.txt 2>err.txt </dev/null
  local status=$?
  local want="quorvantel: no window can be opened here ($reason); quorvantel --headless plays without one"
  if [ "$status" -ne 1 ] || [ "$(cat err.txt)" != "$want" ] || [ -s out.txt ]; then
    echo "FAIL: $what: exit status $status (not 1), stderr:"
    sed 's/^/  /' err.txt
    failed=1
  else
    echo "$what: $(cat err.txt)"
  fi
}
check "no display" "no display: DISPLAY and WAYLAND_DISPLAY are not set"
check "an X display nobody answers on" "x11 not available" DISPLAY=:4242
[ "$failed" -eq 0 ] && echo "1 passed, 0 failed"
exit "$failed"
