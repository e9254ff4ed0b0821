#!/usr/bin/env bash
# A game from the command line: quorvantel --headless fed a script that sets
# a response time of one second, plays four moves against the engine and
# quits; then the log, the screen text and the screenshot are checked.
#
#   headless_game_test.sh PROGRAM
set -uo pipefail

program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  for f in CHESS.LOG page.txt err.txt; do
    [ -f "$work/$f" ] && sed "s/^/  $f: /" "$work/$f"
  done
  exit 1
}

cd "$work" || exit 1
printf 'TIME\r1\rE2E4\rD2D4\rG1F3\rB1C3\rQUIT\r' |
  "$program" --headless --screenshot page.png --screen-text page.txt 2>err.txt
status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
[ -s err.txt ] && fail "messages on stderr"

# The log: its header, then the user's first two moves, each answered.
tr -d '\r' <CHESS.LOG >log.txt
head -n1 log.txt | grep -Eq '^[0-9]{2}-[0-9]{2}-[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}$' ||
  fail "no date and time in the log header"
grep -qx '  1\. E2E4' log.txt || fail "E2E4 not logged"
grep -Eqx '  1\.  \.\.\. [A-H][1-8][A-H][1-8]( \(BOOK\))?' log.txt || fail "no answer to E2E4"
grep -qx '  2\. D2D4' log.txt || fail "D2D4 not logged"
grep -Eqx '  2\.  \.\.\. [A-H][1-8][A-H][1-8]( \(BOOK\))?' log.txt || fail "no answer to D2D4"
answers=$(grep -Ec '^ +[0-9]+\.  \.\.\. [A-H][1-8][A-H][1-8]' log.txt)
[ "$answers" -ge 3 ] || fail "only $answers answers from the engine"

# The screen: the board's labels and title, QUIT in the move field.
[ "$(wc -l <page.txt)" -eq 25 ] || fail "the screen text is not 25 rows"
grep -q '^    a     b    c     d     e    f     g    h             Quorvantel$' page.txt ||
  fail "no file letters and title"
sed -n 23p page.txt | grep -q 'YOUR MOVE: QUIT' || fail "row 23 does not show QUIT"
# The screenshot: a PNG of the page.
[ "$(head -c 8 page.png | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "no PNG"
[ "$(stat -c %s page.png)" -gt 2000 ] || fail "the screenshot is too small"
echo "a game of $answers engine moves, logged, shown and written"
