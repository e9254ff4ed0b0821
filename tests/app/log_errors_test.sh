#!/usr/bin/env bash
# CHESS.LOG that cannot be written ends the program with a clear message
# ("quorvantel: CHESS.LOG: cannot be written (REASON)" on stderr, one line)
# and exit status 1, never a crash: a folder in its place, a read-only folder
# (for root, whom permissions do not stop, a read-only file system), a folder where no file can
# be made (/proc), and a disk that fills up during the game (a tmpfs of 8 KB
# in a mount namespace of its own, where that can be made), after which the
# log still holds whole entries only. A link at CHESS.LOG is replaced, never
# written through, and a second game refuses a folder whose log is in use.
#
#   log_errors_test.sh PROGRAM CHECK_LOG
set -uo pipefail

program=$1
checker=$2
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

# expect_error CASE DIR REASON [KEYS]: runs the program in DIR.
expect_error() {
  local name=$1 dir=$2 reason=$3 keys=${4:-'e2e4\r'}
  local err="$work/${name//[^a-zA-Z0-9]/_}.err"
  (cd "$dir" && printf "$keys" | timeout 300 "$program" --headless >/dev/null 2>"$err")
  local status=$?
  [ "$status" -eq 1 ] || fail "$name: exit status $status: $(cat "$err")"
  local expected="quorvantel: CHESS.LOG: cannot be written ($reason)"
  [ "$(cat "$err")" = "$expected" ] || fail "$name: stderr '$(cat "$err")', not '$expected'"
  echo "$name: $expected, exit status 1"
}

mkdir -p "$work/folder/CHESS.LOG"
expect_error "a folder named CHESS.LOG" "$work/folder" "Is a directory"

mkdir "$work/readonly"
chmod a-w "$work/readonly"
if [ "$(id -u)" -ne 0 ]; then
  expect_error "a read-only folder" "$work/readonly" "Permission denied"
elif command -v unshare >/dev/null && unshare -m --propagation private true 2>/dev/null; then
  # Root writes into a read-only folder all the same; a file system mounted
  # read-only stops it.
  export -f expect_error fail
  export program work
  unshare -m --propagation private bash -c '
    mount -t tmpfs -o size=8k,ro tmpfs "$work/readonly" || exit 77
    expect_error "a read-only file system" "$work/readonly" "Read-only file system"'
  case $? in
    0) ;;
    77) echo "a read-only folder: skipped (no tmpfs can be mounted here)" ;;
    *) exit 1 ;;
  esac
else
  echo "a read-only folder: skipped (root writes there all the same)"
fi

expect_error "a folder under /proc" /proc/self "No such file or directory"

# A link at CHESS.LOG (another user's doing, in a shared folder): the game
# makes a log of its own at the name and leaves the linked file as it was.
printf 'precious\n' >"$work/victim"
chmod 600 "$work/victim"
for kind in symbolic hard; do
  mkdir "$work/$kind"
  if [ $kind = symbolic ]; then ln -s "$work/victim" "$work/$kind/CHESS.LOG"; else ln "$work/victim" "$work/$kind/CHESS.LOG"; fi
  (cd "$work/$kind" && printf 'e2e4\rQUIT\r' | timeout 300 "$program" --headless >/dev/null 2>err.txt) ||
    fail "a $kind link at CHESS.LOG: exit status $?: $(cat "$work/$kind/err.txt")"
  [ ! -L "$work/$kind/CHESS.LOG" ] || fail "a $kind link at CHESS.LOG: still a link"
  [ "$(cat "$work/victim")" = precious ] || fail "a $kind link at CHESS.LOG: the linked file was written"
  [ "$(stat -c %h "$work/victim")" -eq 1 ] || fail "a $kind link at CHESS.LOG: the log is still linked"
  report=$("$checker" "$work/$kind/CHESS.LOG") || fail "a $kind link at CHESS.LOG: $report"
  echo "a $kind link at CHESS.LOG: replaced by a log of its own, the linked file untouched; $report"
done

# A second game in a folder whose log is in use refuses to start; the first
# one's log goes on whole.
mkdir "$work/shared"
mkfifo "$work/shared/keys"
(cd "$work/shared" && timeout 300 "$program" --headless <keys >/dev/null 2>first.err) &
first=$!
exec 3>"$work/shared/keys"
printf 'e2e4\r' >&3
for ((i = 0; i < 300; i++)); do
  grep -q E2E4 "$work/shared/CHESS.LOG" 2>/dev/null && break
  sleep 0.1
done
(cd "$work/shared" && printf 'd2d4\rQUIT\r' | timeout 300 "$program" --headless >/dev/null 2>second.err)
status=$?
printf 'QUIT\r' >&3
exec 3>&-
wait $first || fail "the first game in a shared folder: exit status $?: $(cat "$work/shared/first.err")"
expected="quorvantel: CHESS.LOG: in use by another game in this folder"
[ "$status" -eq 1 ] && [ "$(cat "$work/shared/second.err")" = "$expected" ] ||
  fail "a second game in the folder: exit status $status, stderr '$(cat "$work/shared/second.err")'"
report=$("$checker" "$work/shared/CHESS.LOG") || fail "the first game's log: $report"
grep -q D2D4 "$work/shared/CHESS.LOG" && fail "the second game wrote into the first one's log"
echo "a second game in the folder: $expected, exit status 1; the first one's log: $report"

# A disk that fills up during the game: one free 4 KB page after the filler
# takes the header and the first entries.
if [ "$(id -u)" -eq 0 ] && command -v unshare >/dev/null &&
  unshare -m --propagation private true 2>/dev/null; then
  mkdir "$work/tmpfs" "$work/kept"
  export program checker work
  unshare -m --propagation private bash -c '
    mount -t tmpfs -o size=8k tmpfs "$work/tmpfs" || exit 77
    head -c 4096 /dev/zero >"$work/tmpfs/filler"
    # The keys through a FIFO that stays open: the end of the input would end
    # AUTO before the disk is full.
    mkfifo "$work/input"
    cd "$work/tmpfs" || exit 1
    timeout 300 "$program" --headless <"$work/input" >/dev/null 2>"$work/tmpfs.err" &
    exec 3>"$work/input"
    printf "TIME\r1\rAUTO\r" >&3
    wait $!
    echo $? >"$work/tmpfs.status"
    exec 3>&-
    cp CHESS.LOG "$work/kept/CHESS.LOG"
    cd / && umount "$work/tmpfs"'
  case $? in
    77) echo "a disk that fills up: skipped (no tmpfs can be mounted here)" ;;
    0)
      status=$(cat "$work/tmpfs.status")
      [ "$status" -eq 1 ] || fail "a disk that fills up: exit status $status: $(cat "$work/tmpfs.err")"
      expected="quorvantel: CHESS.LOG: cannot be written (No space left on device)"
      [ "$(cat "$work/tmpfs.err")" = "$expected" ] ||
        fail "a disk that fills up: stderr '$(cat "$work/tmpfs.err")'"
      report=$("$checker" "$work/kept/CHESS.LOG") || fail "a disk that fills up: $report"
      echo "a disk that fills up: $expected, exit status 1; $report"
      ;;
    *) fail "a disk that fills up: the mount namespace failed" ;;
  esac
else
  echo "a disk that fills up: skipped (needs root and unshare)"
fi
echo "PASS"
