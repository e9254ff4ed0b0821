#!/usr/bin/env bash
# quorvantel-uci as a GUI runs it, through pipes: the handshake, a position
# with moves, an illegal move, garbage, isready and stop during go infinite,
# and quit during a search, after which the process ends at once; lines ended
# by CR, LF or CR LF; stop, position and go in one write, and many go/stop
# pairs sent without waiting, each go answered; a line with no end cut.
# Usage: uci_process_test.sh QUORVANTEL_UCI QUORVANTEL
set -uo pipefail
engine=$1
quorvantel=$2
source "$(dirname "$0")/uci_script_support.sh"

coproc PEER { exec "$engine"; }
pid=$PEER_PID

send "uci"
expect_line '^id name Quorvantel [0-9]'
expect_line '^uciok$'
send "isready"
expect_line '^readyok$'

send "setoption name OwnBook value false"
send "position startpos moves e2e4 e7e5"
send "go depth 3"
expect_line '^bestmove '
move=${matched#bestmove }
is_legal_move "$move" "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2" ||
  fail "bestmove $move is not legal"

send "position startpos moves e2e4 e2e4"
expect_line "^info string illegal or unknown move 'e2e4' \(move 2\)"
send "hello there"
expect_line "^info string unknown command 'hello there'"

send "go infinite"
expect_line '^info depth 3 '
send "isready"
expect_line '^readyok$'
send "stop"
expect_line '^bestmove '
move=${matched#bestmove }
is_legal_move "$move" "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1" ||
  fail "bestmove $move is not legal"

send "position startpos"
send "go infinite"
expect_line '^info depth 2 '
send "quit"
# Ends within a second; the bound is generous for a loaded machine.
expect_exit_within 5 "$pid"
wait "$pid"
status=$?
((status == 0)) || fail "exit status $status"

# The end of the input is quit too, also during a search.
output=$(printf 'position startpos\ngo infinite\n' | timeout 20 "$engine")
status=$?
((status == 0)) || fail "exit status $status at the end of the input"
grep -q '^bestmove ' <<<"$output" || fail "no bestmove at the end of the input"

# A line with no end does not fill the memory: it is cut, said once, and the
# next line is read.
output=$({
  head -c 20000000 /dev/zero | tr '\0' x
  printf '\nisready\n'
} | timeout 60 "$engine")
(($(grep -c '^info string a line longer than' <<<"$output") == 1)) || fail "no one note of a cut line"
grep -q '^readyok$' <<<"$output" || fail "no readyok after a cut line"

# CR alone, LF and CR LF all end a line.
output=$(printf 'uci\risready\r\nposition startpos moves e2e4\rsetoption name OwnBook value false\ngo depth 1\r\r\n\nisready\r' |
  timeout 20 "$engine")
grep -q '^uciok$' <<<"$output" || fail "no uciok for a line ended by CR"
(($(grep -c '^readyok$' <<<"$output") == 2)) || fail "not two readyok: $output"
grep -q '^bestmove ' <<<"$output" || fail "no bestmove after lines ended by CR"
grep -q '^info string' <<<"$output" && fail "a note where none was due: $output"

# A GUI stepping through a game in analysis sends stop, position and go in one
# write: the new go starts once the stopped search has answered. On one CPU
# the reading thread runs ahead of the search the most.
pin=()
command -v taskset >/dev/null && pin=(taskset -c 0)
coproc PEER { exec "${pin[@]}" "$engine"; }
pid=$PEER_PID
send "position startpos moves d2d4"
send "go infinite"
expect_line '^info depth 1 '
printf 'stop\nposition startpos moves e2e4\ngo infinite\n' >&"${PEER[1]}"
expect_line '^bestmove '
move=${matched#bestmove }
is_legal_move "$move" "rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQkq d3 0 1" ||
  fail "bestmove $move is not legal"
expect_line '^(info depth 1 |info string)'
[[ $matched == "info string"* ]] && fail "the go after stop was refused: $matched"
send "stop"
expect_line '^bestmove '
move=${matched#bestmove }
is_legal_move "$move" "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1" ||
  fail "bestmove $move is not legal"

# Go/stop pairs written without waiting for the answers: one bestmove each
# (isready is answered at once, so it comes after them only once they are
# all in).
pairs=1000
send "setoption name OwnBook value false"
for ((i = 0; i < pairs; i++)); do printf 'go depth 8\nstop\n'; done >&"${PEER[1]}"
quiet=1
for ((answers = 0; answers < pairs; answers++)); do
  expect_line '^(bestmove |info string)'
  [[ $matched == "info string"* ]] && fail "refused after $answers answers: $matched"
done
unset quiet
send "isready"
expect_line '^(bestmove |readyok$)'
[[ $matched == readyok ]] || fail "more bestmoves than go/stop pairs: $matched"
send "quit"
expect_exit_within 5 "$pid"
echo "PASS"
