#!/usr/bin/env bash
# quorvantel --headless ended from outside: SIGTERM, SIGINT and SIGHUP while
# it waits for a key, and SIGTERM while the engine searches, each end it at
# once like the end of its input (status 0, the screen text and screenshot
# written); the end of the input ends AUTO play too, between moves and in a
# search; endless input (yes, /dev/zero) keeps its memory flat.
#
#   headless_signals_test.sh PROGRAM
set -uo pipefail
source "$(dirname "$0")/../support/script_helpers.sh"

program=$1
work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  exec 3>&- 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  for f in err.txt CHESS.LOG page.txt; do
    [ -f "$work/$f" ] && sed "s/^/  $f: /" "$work/$f"
  done
  exit 1
}
cd "$work" || exit 1

running() { kill -0 "$pid" 2>/dev/null; }
stopped() { ! running; }

# start KEYS: the program reading a FIFO that stays open (the input never
# ends), after KEYS. Shells leave SIGINT ignored in background jobs; the
# program starts with the default dispositions, as from a terminal.
start() {
  rm -f keys CHESS.LOG page.txt page.png err.txt
  mkfifo keys
  env --default-signal=INT,TERM,HUP "$program" --headless --screenshot page.png \
    --screen-text page.txt <keys 2>err.txt &
  pid=$!
  exec 3>keys
  printf '%b' "$1" >&3
}

# finish SIGNAL WHAT: sends SIGNAL (or, for EOF, ends the input), which must
# end the program within fifteen seconds (at once; the margin is for a loaded
# machine) with status 0 and the page files written.
finish() {
  local cause="SIG$1"
  if [ "$1" = EOF ]; then
    cause="the end of its input"
    exec 3>&-
  else
    kill -"$1" "$pid"
  fi
  wait_for 150 stopped || fail "$2: still running fifteen seconds after $cause"
  wait "$pid"
  local status=$?
  pid=
  exec 3>&-
  [ "$status" -eq 0 ] || fail "$2: exit status $status after $cause"
  [ -s page.png ] || fail "$2: no screenshot after $cause"
  grep -q Quorvantel page.txt || fail "$2: no screen text after $cause"
  [ -s err.txt ] && fail "$2: messages on stderr"
  return 0
}

for signal in TERM INT HUP; do
  start 'e2e4\r'
  wait_for 300 grep -qs '(BOOK)' CHESS.LOG || fail "no book reply"
  finish "$signal" "waiting for a key"
done

# No time limit and a move out of the book: the engine searches for long.
start 'TIME\r0\ra2a3\r'
sleep 1
running || fail "the search ended within a second"
finish TERM "searching"
grep -q THINKING page.txt || fail "searching: the page does not show the search"

# AUTO reads no keys, yet the end of the input ends it: between the moves of
# bare kings (which play on for ever), and inside a search without a time
# limit.
echo '4k3/8/8/8/8/8/8/4K3 w - - 0 1' >FEN.IN
start 'FEN\rAUTO\r'
wait_for 300 grep -qs ' \.\.\. ' CHESS.LOG || fail "AUTO: no engine move"
running || fail "AUTO: ended while its input is open"
finish EOF "AUTO between moves"
echo 'r2q1rk1/pp2bppp/2n1pn2/3p4/3P4/2NBPN2/PP3PPP/R2Q1RK1 w - - 0 10' >FEN.IN
start 'TIME\r0\rFEN\rAUTO\r'
sleep 1
running || fail "AUTO: the search ended within a second"
finish EOF "AUTO searching"
grep -q THINKING page.txt || fail "AUTO searching: the page does not show the search"
printf 'FEN\rAUTO\r' | timeout 60 "$program" --headless 2>err.txt
status=$?
[ "$status" -eq 0 ] || fail "AUTO on input that has ended: exit status $status"
rm -f FEN.IN

# Endless input: the resident memory after one and after three seconds.
rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$pid/status"; }
for source in yes zero; do
  rm -f err.txt page.txt page.png
  if [ "$source" = yes ]; then
    # Fed by a process substitution, not a pipe: the status waited for is
    # the program's own, not that of yes ended by SIGPIPE.
    "$program" --headless --screen-text page.txt --screenshot page.png \
      < <(env --default-signal=TERM yes) 2>err.txt &
  else
    "$program" --headless --screen-text page.txt --screenshot page.png </dev/zero 2>err.txt &
  fi
  pid=$!
  sleep 1
  running || fail "$source: ended on endless input"
  first=$(rss_kb)
  sleep 2
  running || fail "$source: ended on endless input"
  last=$(rss_kb)
  echo "$source: resident memory ${first} kB after 1 s, ${last} kB after 3 s"
  ((last - first < 4096)) || fail "$source: memory grew from ${first} kB to ${last} kB in 2 s"
  finish TERM "$source"
done
echo "1 passed, 0 failed"
