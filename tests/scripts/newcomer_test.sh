#!/usr/bin/env bash
# What a newcomer does first: clones the repository into an empty folder,
# is told by scripts/package.sh what to build first, runs scripts/play.sh
# there (here --headless with a move and QUIT as the keys) and expects the
# engine to answer the move from its book; then
# installs the build as the README says. The suite's own builds cannot show
# a missing piece of play.sh's build, since they build everything.
#
# The clone is of the committed tree (the checkout's HEAD): uncommitted
# changes are not seen.
#
#   newcomer_test.sh SOURCE_DIR
#
# Skipped (exit 77) where SOURCE_DIR is not a git checkout.
set -uo pipefail

source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  for f in play.log CHESS.LOG install.log; do
    [ -f "$work/quorvantel/$f" ] && tail -n 30 "$work/quorvantel/$f" | sed "s/^/  $f: /"
  done
  exit 1
}

if ! git -c safe.directory="$source_dir" -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1; then
  echo "SKIPPED: $source_dir is not a git checkout"
  exit 77
fi
git -c safe.directory="$source_dir" clone -q "$source_dir" "$work/quorvantel" ||
  fail "cannot clone $source_dir"
cd "$work/quorvantel" || exit 1
echo "cloned $(git log -1 --format='%h %s')"

# scripts/package.sh before anything is built says what to run first.
message=$(scripts/package.sh 2>&1)
status=$?
[ "$status" -eq 1 ] && [ "$(wc -l <<<"$message")" -eq 1 ] && [[ $message == *"run scripts/play.sh"* ]] ||
  fail "scripts/package.sh on a fresh clone: exit status $status: $message"
echo "scripts/package.sh first: $message"

start=$(date +%s)
printf 'e2e4\rQUIT\r' | scripts/play.sh --headless >play.log 2>&1
status=$?
echo "scripts/play.sh took $(($(date +%s) - start)) s"
[ "$status" -eq 0 ] || fail "scripts/play.sh --headless: exit status $status"
tr -d '\r' <CHESS.LOG >log.txt 2>/dev/null || fail "no CHESS.LOG in the folder it ran in"
grep -qx '  1\. E2E4' log.txt || fail "E2E4 not in CHESS.LOG"
grep -Eq '^  1\.  \.\.\. [A-H][1-8][A-H][1-8] \(BOOK\)$' log.txt ||
  fail "the engine did not answer E2E4 from its book"
echo "the engine answered: $(grep -E '^  1\.  \.\.\.' log.txt)"

cmake --install build/release --prefix "$work/prefix" >install.log 2>&1 ||
  fail "cmake --install after scripts/play.sh failed"
for f in bin/quorvantel bin/quorvantel-uci bin/quorvantel-book share/quorvantel/PIECES.EGA \
  share/quorvantel/BOOK.REC share/quorvantel/BOOK.IDX share/quorvantel/BOOK.DBA; do
  [ -s "$work/prefix/$f" ] || fail "cmake --install left out $f"
done
echo "cmake --install works after it"
echo "1 passed, 0 failed"
