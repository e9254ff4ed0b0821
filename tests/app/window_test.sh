#!/usr/bin/env bash
# The game in a real window: starts the program under Xvfb, types keys into
# the window, takes screenshots of the screen, and checks that the board's
# squares and the title stand where they should at two window sizes, that a
# move typed into it is made, shown and answered, that two clicks on squares
# make a move, on the board as it stands and flipped, that a drag makes one,
# that the window's title follows the game (your move, thinking, stalemate,
# checkmate), and that closing ends the program with status 0.
#
#   window_test.sh PROGRAM
#
# Skipped (exit 77) where Xvfb or the X tools are not installed.
set -uo pipefail
source "$(dirname "$0")/../support/script_helpers.sh"

program=$1
require_tools Xvfb import xwininfo xdotool
convert=/usr/bin/convert
[ -x "$convert" ] || convert=convert

test_folder

fail() {
  echo "FAIL: $*"
  [ -f "$work/program.log" ] && sed 's/^/  program: /' "$work/program.log"
  exit 1
}

# A display, and a home, of our own.
private_home "$work/private"
start_xvfb "$work" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"

# The program runs in an empty folder and finds PIECES.EGA beside itself.
(cd "$work" && SDL_AUDIODRIVER=dummy exec "$program" --screen-text "$work/screen.txt") \
  >"$work/program.log" 2>&1 &
program_pid=$!

# The window is found by its class; its title changes with the game.
window=
for _ in $(seq 100); do
  window=$(xdotool search --classname '^quorvantel$' 2>/dev/null | head -n1)
  [ -n "$window" ] && break
  kill -0 "$program_pid" 2>/dev/null || fail "the program ended before its window opened"
  sleep 0.1
done
[ -n "$window" ] || fail "no window of class quorvantel"

# The window's title (UTF-8).
title() { xprop -id "$window" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'; }
# Waits until the title is the text given (at most 30 s).
wait_for_title() {
  local _
  for _ in $(seq 300); do
    [ "$(title)" = "$1" ] && return
    sleep 0.1
  done
  fail "the title is '$(title)', not '$1'"
}
wait_for_title "Quorvantel — you play White — your move"
echo "title: $(title)"

# The window's inner size, and where the 640x350 page stands in it: the
# largest 4:3 rectangle, centred.
geometry() {
  local info
  info=$(xwininfo -id "$window")
  win_x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
  win_y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
  win_w=$(awk '/Width:/ {print $2}' <<<"$info")
  win_h=$(awk '/Height:/ {print $2}' <<<"$info")
  if ((win_w * 480 <= win_h * 640)); then
    page_w=$win_w
    page_h=$((win_w * 480 / 640))
  else
    page_h=$win_h
    page_w=$((win_h * 640 / 480))
  fi
  page_x=$((win_x + (win_w - page_w) / 2))
  page_y=$((win_y + (win_h - page_h) / 2))
}

# The screen position of the centre of page pixel (x, y).
screen_x() { echo $((page_x + (2 * $1 + 1) * page_w / 1280)); }
screen_y() { echo $((page_y + (2 * $1 + 1) * page_h / 700)); }

# Checks the colours at page pixels: pairs of "x,y" and the hex colour.
check_pixels() {
  local shot=$1
  shift
  local format="" expected=()
  while [ $# -gt 0 ]; do
    local x=${1%,*} y=${1#*,}
    format+="%[hex:p{$(screen_x "$x"),$(screen_y "$y")}] "
    expected+=("$1=$2")
    shift 2
  done
  local colours
  colours=($("$convert" "$shot" -format "$format" info:))
  local i
  for i in "${!expected[@]}"; do
    local want=${expected[$i]#*=}
    [ "${colours[$i]:0:6}" = "$want" ] ||
      fail "$shot: page pixel ${expected[$i]%=*} is ${colours[$i]}, not $want (window ${win_w}x${win_h})"
  done
}

# The centre of display square (c, r), and a point on a grid line beside it.
square() { echo "$((13 + 45 * ($1 - 1) + 22)),$((31 + 38 * ($2 - 1) + 18))"; }

# Whether the page rectangle at (x, y) of w x h pixels shows the colour.
has_colour() {
  local shot=$1 x=$2 y=$3 w=$4 h=$5 colour=$6
  "$convert" "$shot" -crop "$((w * page_w / 640))x$((h * page_h / 350))+$(screen_x "$x")+$(screen_y "$y")" \
    -unique-colors txt:- | grep -qi "#$colour"
}

# Takes screenshots until the page shows at the window's current size (the
# title box's top line and a light square where they belong), at most 10 s.
screenshot() {
  local shot=$1 _
  for _ in $(seq 50); do
    import -window root "$shot" || fail "no screenshot"
    geometry
    local seen
    seen=$("$convert" "$shot" -format "%[hex:p{$(screen_x 495),$(screen_y 10)}] %[hex:p{$(screen_x 35),$(screen_y 125)}]" info:)
    [ "$seen" = "0000AA AAAAAA" ] && return
    sleep 0.2
  done
}

check_board() {
  local shot=$1
  screenshot "$shot"
  local args=()
  local c r
  for r in 3 4 5 6; do
    for c in 1 2 3 4 5 6 7 8; do
      if (((c + r) % 2 == 0)); then args+=("$(square $c $r)" AAAAAA); else args+=("$(square $c $r)" 00AA00); fi
    done
  done
  args+=("12,150" FFFFFF "372,150" FFFFFF "100,30" FFFFFF "100,334" FFFFFF "57,150" FFFFFF)
  args+=("6,150" 000000 "380,150" 000000)
  # The title box (blue) and the underline under the title.
  args+=("495,10" 0000AA "495,37" 0000AA "425,20" 0000AA "565,20" 0000AA "495,30" 0000AA)
  args+=("440,20" 000000 "600,20" 000000)
  check_pixels "$shot" "${args[@]}"
  # Some of the title's letters are light blue.
  has_colour "$shot" 456 14 80 14 5555FF || fail "$shot: no light blue title"
  # Outside the page the window is black.
  if ((page_x > win_x)); then
    [ "$("$convert" "$shot" -format "%[hex:p{$((win_x + 2)),$((win_y + win_h / 2))}]" info:)" = 000000 ] ||
      fail "$shot: the bar left of the page is not black"
  fi
}

check_board "$work/first.png"
echo "window ${win_w}x${win_h}: board and title in place"

# A wide window: the page keeps its shape between black bars.
xdotool windowsize "$window" 1200 600
check_board "$work/wide.png"
((page_x > win_x)) || fail "the wide window has no bars (${win_w}x${win_h})"
echo "window ${win_w}x${win_h}: board and title in place, letterboxed"

# A move typed into the window: the pawn goes from e2 to e4, the move is
# logged and the engine answers (from its book or by search).
xdotool key --window "$window" e 2 e 4 Return
for _ in $(seq 150); do
  grep -Eq '^  1\.  \.\.\. [A-H][1-8][A-H][1-8]' "$work/CHESS.LOG" 2>/dev/null && break
  sleep 0.2
done
tr -d '\r' <"$work/CHESS.LOG" >"$work/log.txt" 2>/dev/null
grep -qx '  1\. E2E4' "$work/log.txt" || fail "E2E4 not in CHESS.LOG: $(cat "$work/log.txt")"
grep -Eq '^  1\.  \.\.\. [A-H][1-8][A-H][1-8]' "$work/log.txt" ||
  fail "the engine did not answer E2E4: $(cat "$work/log.txt")"
# The board shows it: a white piece on e4 (display square 5, 5), none on e2.
screenshot "$work/moved.png"
has_colour "$work/moved.png" 193 183 44 37 FFFFFF || fail "no white pawn on e4"
has_colour "$work/moved.png" 193 259 44 37 FFFFFF && fail "a white piece is still on e2"
echo "E2E4 made, shown and answered: $(grep -E '^  1\.  \.\.\.' "$work/log.txt")"

# Waits until CHESS.LOG holds a line matching the pattern (at most 30 s).
wait_for_log() {
  local _
  for _ in $(seq 150); do
    tr -d '\r' <"$work/CHESS.LOG" 2>/dev/null | grep -Eq "$1" && return
    sleep 0.2
  done
  fail "no line '$1' in CHESS.LOG: $(tr -d '\r' <"$work/CHESS.LOG")"
}

# A left click in the middle of display square (c, r).
click_square() {
  geometry
  xdotool mousemove "$(screen_x $((35 + 45 * ($1 - 1))))" "$(screen_y $((49 + 38 * ($2 - 1))))" \
    click 1
  sleep 0.2
}

# Two clicks make a move: d2, d4. A click on the black bar does nothing.
xdotool mousemove $((win_x + 2)) $((win_y + win_h / 2)) click 1
click_square 4 7
click_square 4 5
wait_for_log '^  2\. D2D4$'
wait_for_log '^  2\.  \.\.\. [A-H][1-8][A-H][1-8]'
echo "D2D4 made by two clicks"

# A drag makes a move: the knight from g1 to f3, pressed, moved across the
# board in steps and released.
drag_square() {
  geometry
  local from_x=$((35 + 45 * ($1 - 1))) from_y=$((49 + 38 * ($2 - 1)))
  local to_x=$((35 + 45 * ($3 - 1))) to_y=$((49 + 38 * ($4 - 1)))
  xdotool mousemove "$(screen_x $from_x)" "$(screen_y $from_y)" mousedown 1
  local step
  for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove "$(screen_x $((from_x + (to_x - from_x) * step / 8)))" \
      "$(screen_y $((from_y + (to_y - from_y) * step / 8)))"
    sleep 0.05
  done
  xdotool mouseup 1
  sleep 0.2
}
drag_square 7 8 6 6
wait_for_log '^  3\. G1F3$'
wait_for_log '^  3\.  \.\.\. [A-H][1-8][A-H][1-8]'
echo "G1F3 made by a drag"

# On the flipped board (and with one second a move, so the test stays short)
# b1 is the seventh square of the top row and c3 the sixth of the third.
xdotool key --window "$window" t i m e Return 1 Return f l i p Return
sleep 0.5
click_square 7 1
click_square 6 3
wait_for_log '^  4\. B1C3$'
wait_for_log '^  4\.  \.\.\. [A-H][1-8][A-H][1-8]'
echo "B1C3 made by two clicks on the flipped board"
wait_for_title "Quorvantel — you play White — your move"

# The title follows the game: the engine thinking (for its second, in a
# position no book knows), a stalemate (the engine's king has no move, and
# the player takes the side to move), a checkmate.
echo '4k3/pppppppp/8/8/8/8/PPPPPPPP/4K3 w - - 0 1' >"$work/FEN.IN"
xdotool key --window "$window" f e n Return e 2 e 4 Return
wait_for_title "Quorvantel — you play White — thinking"
wait_for_title "Quorvantel — you play White — your move"
echo 'k7/8/1K6/8/8/8/8/2Q5 w - - 0 1' >"$work/FEN.IN"
xdotool key --window "$window" f e n Return c 1 c 7 Return
wait_for_title "Quorvantel — you play Black — stalemate"
echo 'k7/8/1K6/8/8/8/8/7Q w - - 0 1' >"$work/FEN.IN"
xdotool key --window "$window" f e n Return h 1 h 8 Return
wait_for_title "Quorvantel — you play White — White wins by checkmate"
echo "title: thinking, stalemate, $(title)"

# Closing the window ends the program with status 0 (SDL turns SIGTERM
# into a window close), in the final wait after the mate.
kill -TERM "$program_pid"
wait "$program_pid"
status=$?
program_pid=
[ "$status" -eq 0 ] || fail "exit status $status after closing the window"
sed -n 7p "$work/screen.txt" | grep -q 'CHECKMATE!' ||
  fail "no CHECKMATE! on row 7: $(sed -n 7p "$work/screen.txt")"
echo "window closed in the final wait"
echo "1 passed, 0 failed"
