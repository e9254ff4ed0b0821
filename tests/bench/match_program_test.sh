#!/usr/bin/env bash
# qv_match as a user runs it, without outside engines: two stand-in xboard
# engines (fake_xboard_engine.sh) play the fool's mate, the UCI engine plays
# one that resigns, over a results file that a second run resumes, and
# itself at a limited strength, two games at a time.
#
#   match_program_test.sh QV_MATCH QUORVANTEL_UCI
set -uo pipefail

match=$1
uci=$2
fake=$(dirname "$0")/fake_xboard_engine.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
expect() {  # expect OUTPUT TEXT
  grep -qF -- "$2" <<<"$1" || fail "no '$2' in:"$'\n'"$1"
}

# The second engine answers in standard algebraic notation, as some do.
out=$("$match" --xboard "$fake" --arg f2f3 --arg g2g4 --xboard "$fake" --arg e5 --arg 'Qh4#' \
  --name mate --tc 10+0.1 --games 1 --openings /dev/null 2>&1) && fail "an empty openings file: $out"
expect "$out" "qv_match: /dev/null:no openings"
printf '# the start position\nrnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\n' >"$work/start.epd"
out=$("$match" --xboard "$fake" --arg f2f3 --arg g2g4 --xboard "$fake" --arg e5 --arg 'Qh4#' \
  --name mate --tc 10+0.1 --games 1 --openings "$work/start.epd" --pgn "$work/games.pgn" 2>&1) ||
  fail "$out"
expect "$out" "game 1/1: fake_xboard_engine.sh - mate 0-1 (checkmate, 4 plies): f2f3 e7e5 g2g4 d8h4"
expect "$out" "Score of fake_xboard_engine.sh against mate: +0 -1 =0, 0/1 (0.0%) at 10 s + 0.1 s a move"
pgn=$(cat "$work/games.pgn")
expect "$pgn" '[White "Fake Engine"]'
expect "$pgn" '[Black "mate"]'
expect "$pgn" "1. f3 e5 2. g4 Qh4# 0-1"

# Each game is kept as it ends; a second run plays only the games missing.
results="$work/results.txt"
run() {
  "$match" --uci "$uci" --name ours --xboard "$fake" --arg resign --name resigner --tc st=0.1 \
    --results "$results" "$@" 2>&1
}
out=$(run --games 2 --concurrency 2 --pgn "$work/games.pgn") || fail "$out"
expect "$out" "game 2/2: resigner - ours 0-1 (white resigned, 6 plies)"
expect "$out" "Score of ours against resigner: +2 -0 =0, 2/2 (100.0%) at 0.1 s a move"
[ "$(grep -c '^game=' "$results")" -eq 2 ] || fail "results: $(cat "$results")"
[ "$(grep -c '^\[Result ' "$work/games.pgn")" -eq 3 ] || fail "PGN: $(cat "$work/games.pgn")"
out=$(run --games 4) && fail "a second run without --resume: $out"
expect "$out" "already holds games: --resume to go on with them"
out=$(run --games 4 --resume) || fail "$out"
expect "$out" "2 games already in the results"
grep -q "^game 1/4" <<<"$out" && fail "game 1 played again: $out"
expect "$out" "game 4/4: resigner - ours 0-1 (white resigned"
expect "$out" "+4 -0 =0, 4/4 (100.0%)"
out=$(run --games 4 --resume --tc st=0.2) && fail "another time control resumed: $out"
expect "$out" "holds another match"

# Two UCI engines with their own options, on a clock, two games at once.
out=$("$match" --uci "$uci" --option UCI_LimitStrength=true --option UCI_Elo=1000 \
  --uci "$uci" --option UCI_LimitStrength=true --option UCI_Elo=1200 --tc 40/20+0.1 \
  --max-plies 14 --games 2 --concurrency 2 --grace 0.5 2>&1) || fail "$out"
expect "$out" "(move cap, 14 plies)"
expect "$out" "quorvantel-uci's clock over"

out=$("$match" --uci "$uci" --tc 60 2>&1) && fail "one engine: $out"
expect "$out" "a match needs two engines"
out=$("$match" --uci "$uci" --uci "$uci" --tc 60+ 2>&1) && fail "a bad time control: $out"
expect "$out" "--tc '60+': the increment must be a number of seconds"
echo "qv_match: all cases passed"
