#!/usr/bin/env bash
# Debian's polyglot, the UCI-to-xboard adapter, with quorvantel-uci as its
# engine, driven with xboard-protocol commands as an xboard GUI would; the
# engine's move must be legal. With "nobook" the engine's book is switched
# off through polyglot so that the move comes from a search of one second.
# With "analysis": xboard's analysis with MultiPV at 2 (two lines a depth)
# and a move excluded (polyglot's searchmoves), then a game move with
# pondering on (go ponder and ponderhit).
# Usage: polyglot_test.sh QUORVANTEL_UCI QUORVANTEL [nobook|analysis]
set -uo pipefail
engine=$1
quorvantel=$2
mode=${3:-book}
source "$(dirname "$0")/uci_script_support.sh"

polyglot=$(command -v polyglot || echo /usr/games/polyglot)
if [[ ! -x $polyglot ]]; then
  echo "SKIP: polyglot is not installed (apt-get install polyglot)"
  exit 77
fi

# polyglot keeps its settings under HOME; keep them out of the user's.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
options=()
[[ $mode == nobook ]] && options=(-uci OwnBook=false)
coproc PEER {
  HOME=$home exec "$polyglot" -noini -ec "$engine" -log true -lf "$home/polyglot.log" "${options[@]}"
}
pid=$PEER_PID

send "xboard"
send "protover 2"
expect_line '^feature .*myname="Quorvantel'
expect_line '^feature done=1'

if [[ $mode == analysis ]]; then
  send "option OwnBook=0"
  send "option MultiPV=2"
  send "new"
  send "post"
  send "analyze"
  # Thinking lines: depth score time nodes pv (the pv in SAN).
  expect_line '^1 .* [a-h][1-8]$'
  expect_line '^1 .* [a-h][1-8]$'
  expect_line '^2 '
  send "exclude e2e4"
  # Once a line of depth 3 is in, every line is of the search without e4.
  expect_line '^3 '
  quiet=1
  for ((i = 0; i < 4; i++)); do
    expect_line '^[0-9]+ '
    [[ $matched =~ ^[0-9]+\ [-+]?[0-9]+\ [0-9]+\ [0-9]+\ e4 ]] && fail "e4 after exclude: $matched"
  done
  unset quiet
  send "exit"
  send "new"
  send "hard"
  send "level 40 0:20 0"
  send "usermove d2d4"
  send "go"
  expect_line '^move '
  send "quit"
  expect_exit_within 10 "$pid"
  grep -q 'Adapter->Engine: go .*ponder' "$home/polyglot.log" || fail "no go ponder"
  echo "PASS: analysis with two lines and an excluded move, a game move with pondering"
  exit 0
fi

send "new"
send "force"
send "st 1"
send "usermove e2e4"
send "go"
expect_line '^move '
move=${matched#move }
is_legal_move "$move" "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1" ||
  fail "move $move is not legal"
send "quit"
expect_exit_within 10 "$pid"
echo "PASS: polyglot got the legal move $move"
