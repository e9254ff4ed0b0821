#!/usr/bin/env bash
# Makes the Debian package quorvantel_<version>_<arch>.deb from a finished
# build, without building anything: the programs (the game in /usr/games,
# quorvantel-uci and quorvantel-book in /usr/bin), the data files in
# /usr/share/quorvantel, the menu entry, the icons, the metadata and the
# manual pages, with the run-time dependencies read from the programs.
#
# Usage: scripts/package.sh [BUILD_DIR [OUT_DIR]]
#   BUILD_DIR defaults to build/release, OUT_DIR to BUILD_DIR. Prints the
#   path of the package. QV_MAINTAINER sets the Maintainer field.
# Needs dpkg-dev (dpkg-shlibdeps); lintian checks the result:
#   lintian build/release/quorvantel_*.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
maintainer=${QV_MAINTAINER:-The Quorvantel developers <developers@quorvantel.org>}

fail() {
  echo "package.sh: $*" >&2
  exit 1
}
# What to build first, when the build is not there or not whole.
first="run scripts/play.sh (or scripts/test.sh) first, which builds build/release"
[ $# -gt 0 ] && first="configure and build it first (cmake -S . -B $1 and cmake --build $1)"
[ -d "${1:-$root/build/release}" ] || fail "${1:-build/release} is not a build: $first"
build=$(realpath "${1:-$root/build/release}")
out=$(realpath -m "${2:-$build}")
info=$build/dist/package.txt
[ -f "$info" ] || fail "$build is not a configured build (no dist/package.txt): $first"
for program in src/app/quorvantel src/app/quorvantel-uci tools/book/quorvantel-book; do
  [ -x "$build/$program" ] || fail "$build/$program is not built: $first"
done
for tool in dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || fail "$tool not found (install the Debian package dpkg-dev)"
done
version=$(sed -n 's/^version=//p' "$info")
release_date=$(sed -n 's/^date=//p' "$info")
arch=$(dpkg --print-architecture)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage=$work/root
umask 022
# cmake --install writes its list of installed files into the build folder;
# the list of a real installation there (for uninstalling) is kept.
manifest=$build/install_manifest.txt
[ -f "$manifest" ] && cp -p "$manifest" "$work/install_manifest.txt"
DESTDIR=$stage cmake --install "$build" --prefix /usr --strip >/dev/null
rm -f "$manifest"
[ -f "$work/install_manifest.txt" ] && mv "$work/install_manifest.txt" "$manifest"

# Debian's places: a game's program in /usr/games, the tools in /usr/bin,
# manual pages and the change log compressed.
mkdir -p "$stage/usr/games"
mv "$stage/usr/bin/quorvantel" "$stage/usr/games/quorvantel"
strip --remove-section=.comment --remove-section=.note "$stage"/usr/games/* "$stage"/usr/bin/*
gzip -9n "$stage"/usr/share/man/man*/*
doc=$stage/usr/share/doc/quorvantel
mkdir -p "$doc"
cp "$root/dist/debian/copyright" "$doc/copyright"
mkdir -p "$stage/usr/share/lintian/overrides"
cp "$root/dist/debian/lintian-overrides" "$stage/usr/share/lintian/overrides/quorvantel"
{
  echo "quorvantel ($version) unstable; urgency=medium"
  echo
  echo "  * Release $version, packaged from the build."
  echo
  echo " -- $maintainer  $(LC_ALL=C date -u -R -d "$release_date 12:00")"
} | gzip -9n >"$doc/changelog.gz"

find "$stage" -type d -exec chmod 0755 {} +
find "$stage" -type f -exec chmod 0644 {} +
chmod 0755 "$stage"/usr/games/* "$stage"/usr/bin/*

# The libraries the programs link, as package dependencies.
mkdir -p "$work/src/debian"
printf 'Source: quorvantel\n\nPackage: quorvantel\nArchitecture: any\n' >"$work/src/debian/control"
depends=$(cd "$work/src" && dpkg-shlibdeps -O "$stage/usr/games/quorvantel" \
  "$stage/usr/bin/quorvantel-uci" "$stage/usr/bin/quorvantel-book" 2>/dev/null |
  sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || fail "dpkg-shlibdeps found no dependencies"

mkdir -p "$stage/DEBIAN"
(cd "$stage" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) >"$stage/DEBIAN/md5sums"
installed_size=$(du -sk --exclude=DEBIAN "$stage" | cut -f1)
cat >"$stage/DEBIAN/control" <<CONTROL
Package: quorvantel
Version: $version
Architecture: $arch
Maintainer: $maintainer
Installed-Size: $installed_size
Depends: $depends
Suggests: polyglot, xboard
Section: games
Priority: optional
Description: chess against an engine on an EGA-style board
 Quorvantel is a chess program: you play one colour against its engine on
 an 8x8 board drawn in the style of a 1980s EGA screen, typing your moves as
 four characters (E2E4) and a handful of commands. The engine answers from
 its opening book or with a full-width search, and shows its thinking as it
 goes.
 .
 The same engine plays in chess GUIs through the Universal Chess Interface
 (quorvantel-uci), and quorvantel-book builds, lists and checks opening
 books.
CONTROL
chmod 0644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"

mkdir -p "$out"
deb=$out/quorvantel_${version}_${arch}.deb
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >/dev/null
echo "$deb"
