#!/usr/bin/env bash
# Debian's polyglot, the UCI-to-xboard adapter, with quorvantel-uci as its
# engine, driven with xboard-protocol commands as an xboard GUI would; the
# engine's move must be legal. With "nobook" the engine's book is switched
# off through polyglot so that the move comes from a search of one second.
# Usage: polyglot_test.sh QUORVANTEL_UCI QUORVANTEL [nobook]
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
coproc PEER { HOME=$home exec "$polyglot" -noini -ec "$engine" "${options[@]}"; }
pid=$PEER_PID

send "xboard"
send "protover 2"
expect_line '^feature .*myname="Quorvantel'
expect_line '^feature done=1'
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
