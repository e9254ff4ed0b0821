#!/usr/bin/env bash
# CHESS.LOG survives the program being killed at any moment: the engine plays
# itself (TIME 1, AUTO) and is killed with SIGKILL after a random delay,
# ROUNDS times; each time the log must hold its header and whole entries
# only, with moves that replay from the start position (qv_check_log). Then
# ROUNDS kills amid a flood of Esc keys, each of which makes the log anew;
# the next start in the folder leaves no temporary file behind.
#
#   log_kill_test.sh PROGRAM CHECK_LOG [ROUNDS]
set -uo pipefail

program=$1
checker=$2
rounds=${3:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

printf 'TIME\r1\rAUTO\r' >"$work/keys"
moves=0
for ((i = 1; i <= rounds; i++)); do
  dir="$work/$i"
  mkdir "$dir"
  cd "$dir" || exit 1
  # Up to 2.5 s, more often early: the start-up, the header, the book moves
  # and the first searched moves with their progress lines.
  delay=$(awk -v seed="$i$$" 'BEGIN { srand(seed); r = rand(); printf "%.3f", r * r * 2.5 }')
  # The keys through a FIFO that stays open, as a terminal does: the end of
  # the input would end AUTO.
  rm -f "$work/input"
  mkfifo "$work/input"
  "$program" --headless <"$work/input" >/dev/null 2>err.txt &
  pid=$!
  exec 3>"$work/input"
  cat "$work/keys" >&3
  sleep "$delay"
  kill -KILL "$pid" 2>/dev/null || fail "round $i: the program ended before the kill: $(cat err.txt)"
  wait "$pid" 2>/dev/null
  exec 3>&-
  [ -f CHESS.LOG ] || { echo "round $i: killed after $delay s, before CHESS.LOG was made"; continue; }
  report=$("$checker" CHESS.LOG) || fail "round $i: killed after $delay s: $report"
  echo "round $i: killed after $delay s: $report"
  n=$(sed -n 's/.*(\([0-9]*\) moves.*/\1/p' <<<"$report")
  moves=$((moves + ${n:-0}))
done
[ "$moves" -gt 0 ] || fail "no round got as far as a move"

# A flood of Esc keys makes the log anew again and again: killed amid it, the
# log is always a whole one, never empty, and the next game in the folder
# leaves no temporary file of it.
temporaries=0
{
  printf 'e2e4\r'
  for ((k = 0; k < 20000; k++)); do printf '\033'; done
} >"$work/escapes"
for ((i = 1; i <= rounds; i++)); do
  dir="$work/esc$i"
  mkdir "$dir"
  cd "$dir" || exit 1
  delay=$(awk -v seed="$i$$" 'BEGIN { srand(seed); printf "%.3f", 0.05 + rand() * 0.5 }')
  "$program" --headless <"$work/escapes" >/dev/null 2>err.txt &
  pid=$!
  sleep "$delay"
  kill -KILL "$pid" 2>/dev/null || fail "Esc round $i: the program ended before the kill: $(cat err.txt)"
  wait "$pid" 2>/dev/null
  [ -f CHESS.LOG ] || { echo "Esc round $i: killed after $delay s, before CHESS.LOG was made"; continue; }
  [ -s CHESS.LOG ] || fail "Esc round $i: killed after $delay s: an empty CHESS.LOG"
  report=$("$checker" CHESS.LOG) || fail "Esc round $i: killed after $delay s: $report"
  echo "Esc round $i: killed after $delay s: $report"
  # A temporary file the kill left (rare: the log is written unnamed) goes at
  # the next start in the folder.
  left=$(find . -name 'CHESS.LOG.*.tmp' | wc -l)
  printf 'QUIT\r' | "$program" --headless >/dev/null 2>err.txt ||
    fail "Esc round $i: the next game: $(cat err.txt)"
  [ -z "$(find . -name 'CHESS.LOG.*.tmp')" ] ||
    fail "Esc round $i: temporary files after the next start: $(ls)"
  temporaries=$((temporaries + left))
done
echo "PASS: $rounds kills, $moves logged moves, every log whole; $temporaries temporary files left by the kills, all gone at the next start"
