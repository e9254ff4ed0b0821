#!/usr/bin/env bash
# The Debian package made from the build by scripts/package.sh: lintian finds
# no error in it; it holds the programs where Debian's policy for games puts
# them and the data in /usr/share/quorvantel, and depends on the libraries
# the programs link. Unpacked into a temporary root, its programs run from
# an empty folder and find their piece images and book through their own
# location: the engine answers a move from the book, and from a one-line
# book put into the unpacked data folder when that one replaces it.
#
#   package_test.sh SOURCE_DIR BUILD_DIR
# Exits 77 (skipped) where dpkg-dev or lintian is not installed.
set -uo pipefail

source_dir=$1
build=$2
for tool in dpkg-shlibdeps lintian; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  for f in CHESS.LOG page.txt err.txt uci.txt; do
    [ -f "$work/play/$f" ] && sed "s/^/  $f: /" "$work/play/$f" >&2
  done
  exit 1
}

deb=$("$source_dir/scripts/package.sh" "$build" "$work") || fail "package.sh failed"
[[ $(basename "$deb") =~ ^quorvantel_[0-9][0-9.]*_amd64\.deb$ ]] || fail "package named $deb"
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

# lintian as root says so on stderr; only its findings count. Its cache of
# the programs' ELF data goes into the test's own folder (it leaves it in
# TMPDIR).
TMPDIR=$work lintian --info "$deb" >"$work/lintian.txt" 2>/dev/null
sed 's/^/  lintian: /' "$work/lintian.txt"
grep -q '^E:' "$work/lintian.txt" && fail "lintian reports errors"

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libpng16-16; do
  [[ $depends == *"$lib "* ]] || fail "no dependency on $lib ($depends)"
done
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "not in the section games"
dpkg-deb -c "$deb" | awk '{print $1, $NF}' >"$work/contents.txt"
for entry in \
  '-rwxr-xr-x ./usr/games/quorvantel' \
  '-rwxr-xr-x ./usr/bin/quorvantel-uci' \
  '-rwxr-xr-x ./usr/bin/quorvantel-book' \
  '-rw-r--r-- ./usr/share/quorvantel/PIECES.EGA' \
  '-rw-r--r-- ./usr/share/quorvantel/BOOK.REC' \
  '-rw-r--r-- ./usr/share/quorvantel/BOOK.IDX' \
  '-rw-r--r-- ./usr/share/quorvantel/BOOK.DBA' \
  '-rw-r--r-- ./usr/share/applications/org.quorvantel.Quorvantel.desktop' \
  '-rw-r--r-- ./usr/share/metainfo/org.quorvantel.Quorvantel.metainfo.xml' \
  '-rw-r--r-- ./usr/share/icons/hicolor/48x48/apps/org.quorvantel.Quorvantel.png' \
  '-rw-r--r-- ./usr/share/man/man6/quorvantel.6.gz' \
  '-rw-r--r-- ./usr/share/man/man1/quorvantel-uci.1.gz' \
  '-rw-r--r-- ./usr/share/man/man1/quorvantel-book.1.gz' \
  '-rw-r--r-- ./usr/share/doc/quorvantel/copyright' \
  '-rw-r--r-- ./usr/share/doc/quorvantel/changelog.gz'; do
  grep -qxF -- "$entry" "$work/contents.txt" || fail "the package lacks $entry"
done
grep -q ' ./usr/bin/quorvantel$' "$work/contents.txt" && fail "the game is in /usr/bin"

root=$work/root
mkdir -p "$root" "$work/play"
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x failed"
cd "$work/play" || exit 1

# answer: plays E2E4 in the unpacked game from the empty folder and prints
# the engine's answer from CHESS.LOG.
answer() {
  rm -f CHESS.LOG page.txt err.txt
  printf 'e2e4\r' | "$root/usr/games/quorvantel" --headless --screen-text page.txt 2>err.txt ||
    fail "the unpacked game ended with status $?"
  [ -s err.txt ] && fail "messages on stderr"
  tr -d '\r' <CHESS.LOG | sed -n 's/^  1\.  \.\.\. //p'
}
reply=$(answer)
[[ $reply =~ ^[A-H][1-8][A-H][1-8]\ \(BOOK\)$ ]] || fail "no book answer to E2E4 ('$reply')"
grep -q 'OPENING BOOK' page.txt || fail "no book moves on the panel"

# The unpacked data folder is the one read: a book of one line put there
# gives its one answer, to the game and to the engine for GUIs.
printf 'e2e4 a7a6\n' >line.txt
"$root/usr/bin/quorvantel-book" build "$root/usr/share/quorvantel" line.txt >/dev/null ||
  fail "quorvantel-book build failed"
rm line.txt
reply=$(answer)
[ "$reply" = 'A7A6 (BOOK)' ] || fail "the game did not read the unpacked book ('$reply')"
printf 'uci\nposition startpos moves e2e4\ngo depth 1\nquit\n' |
  "$root/usr/bin/quorvantel-uci" >uci.txt 2>err.txt || fail "quorvantel-uci failed"
grep -qx 'bestmove a7a6' uci.txt || fail "quorvantel-uci did not read the unpacked book"
[ -z "$(ls -A | grep -v -e '^CHESS.LOG$' -e '^page.txt$' -e '^err.txt$' -e '^uci.txt$')" ] ||
  fail "the programs left other files in the folder"
echo "The package is lint-free of errors and its programs run from where it unpacks."
