#!/bin/sh
# A stand-in xboard engine for the match runner's tests: it answers each
# "go" with the next of its arguments as its move, whatever the board
# ("resign" resigns). It asks for moves with "usermove" and refuses one sent
# without it.
while IFS= read -r line; do
  case "$line" in
    "protover 2")
      echo 'feature myname="Fake Engine" usermove=1 ping=1 option="Level -spin 1 0 9" done=0'
      echo 'feature setboard=1 done=1' ;;
    ping\ *) echo "pong ${line#ping }" ;;
    go)
      if [ $# -gt 0 ]; then
        if [ "$1" = resign ]; then echo resign; else echo "move $1"; fi
        shift
      fi ;;
    [a-h][1-8][a-h][1-8]*) echo "Illegal move: $line" ;;
    quit) exit 0 ;;
  esac
done
