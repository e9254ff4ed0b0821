#!/usr/bin/env bash
# quorvantel-uci as a GUI runs it, through pipes: the handshake, a position
# with moves, an illegal move, garbage, isready and stop during go infinite,
# and quit during a search, after which the process ends at once.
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
echo "PASS"
