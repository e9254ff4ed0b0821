#!/usr/bin/env bash
# The game in a real window (under Xvfb) ended from outside: SIGTERM, SIGINT
# and SIGHUP each end it at once like closing the window (status 0, the screen
# text written), with nothing on stderr where the machine has no sound device
# (the audio library's complaints included); and an error's box over the
# window shows the message, closes on a key, and does not keep SIGTERM from
# ending the program (status 1 either way).
#
#   window_signals_test.sh PROGRAM
#
# Skipped (exit 77) where Xvfb or the X tools are not installed.
set -uo pipefail
source "$(dirname "$0")/../support/script_helpers.sh"

program=$1
require_tools Xvfb import xdotool
convert=/usr/bin/convert
[ -x "$convert" ] || convert=convert

test_folder
fail() {
  echo "FAIL: $*"
  [ -f "$work/run/err.txt" ] && sed 's/^/  stderr: /' "$work/run/err.txt"
  exit 1
}

private_home "$work/private"
start_xvfb "$work" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER SDL_AUDIODRIVER
stopped() { ! kill -0 "$program_pid" 2>/dev/null; }
find_window() { window=$(xdotool search --classname '^quorvantel$' 2>/dev/null | head -n1) && [ -n "$window" ]; }

# start [setup]: the program in a fresh folder (after the setup command run
# there), with the default signal dispositions as from a terminal, once its
# window is there.
# On a loaded machine the X server now and then refuses a connection (SDL:
# "x11 not available"); the program then rightly ends at once, and the start
# is tried again, at most three times.
start() {
  local try
  for try in 1 2 3; do
    rm -rf "$work/run"
    mkdir "$work/run"
    (cd "$work/run" && "$@" && exec env --default-signal=INT,TERM,HUP "$program" \
      --screen-text "$work/run/page.txt" 2>"$work/run/err.txt") &
    program_pid=$!
    wait_for 300 window_or_ended || break
    find_window && return 0
    wait "$program_pid"
    program_pid=
    grep -qs 'no window can be opened here' "$work/run/err.txt" || break
    echo "start $try: the X server refused the connection; trying again"
  done
  fail "no window named Quorvantel"
}
window_or_ended() { find_window || ! kill -0 "$program_pid" 2>/dev/null; }

# ends STATUS WHAT: the program must end within five seconds (at once; the
# margin is for a loaded machine) with STATUS.
ends() {
  wait_for 150 stopped || fail "$2: still running after fifteen seconds"
  wait "$program_pid"
  local status=$?
  program_pid=
  [ "$status" -eq "$1" ] || fail "$2: exit status $status, not $1"
}

for signal in TERM INT HUP; do
  start true
  wait_for 300 test -s "$work/run/CHESS.LOG" || fail "no CHESS.LOG"
  sleep 0.5
  kill -"$signal" "$program_pid"
  ends 0 "SIG$signal at the prompt"
  grep -q Quorvantel "$work/run/page.txt" || fail "SIG$signal: no screen text"
  [ -s "$work/run/err.txt" ] && fail "SIG$signal: messages on stderr"
  echo "SIG$signal ends the game like a closed window, stderr clean"
done

# An error at start-up (a folder where CHESS.LOG goes): its message on
# stderr, then the box over the window until a key or SIGTERM.
message='quorvantel: CHESS.LOG: cannot be written'
error_shown() { grep -qs "^$message" "$work/run/err.txt"; }
# The box's white frame: left and right edges and the top beside the title.
box_shown() {
  import -window "$window" "$work/box.png" 2>/dev/null || return 1
  local size w h
  size=$("$convert" "$work/box.png" -format '%w %h' info:)
  w=${size% *} h=${size#* }
  local format="" p
  for p in 90,175 549,175 300,135; do
    format+="%[hex:p{$(((2 * ${p%,*} + 1) * w / 1280)),$(((2 * ${p#*,} + 1) * h / 700))}] "
  done
  [ "$("$convert" "$work/box.png" -format "$format" info:)" = "FFFFFF FFFFFF FFFFFF " ]
}
for ending in key TERM; do
  start mkdir CHESS.LOG
  wait_for 300 error_shown || fail "no error on stderr"
  wait_for 60 box_shown || fail "no error box over the window"
  if [ "$ending" = key ]; then
    xdotool key --window "$window" Return
  else
    kill -TERM "$program_pid"
  fi
  ends 1 "the error box closed by $ending"
  [ "$(wc -l <"$work/run/err.txt")" -eq 1 ] || fail "more than the error on stderr"
  echo "the error box shows, and $ending ends the program with status 1"
done
echo "1 passed, 0 failed"
