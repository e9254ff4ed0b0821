#!/usr/bin/env bash
# What `cmake --install` puts on a desktop, installed from the build into a
# temporary root and checked with the tools a distribution checks them with:
# the menu entry (desktop-file-validate), the software centre's metadata
# (appstreamcli), the manual pages (man, whose warnings fail, and whose
# synopses hold every option of the programs' usage), the icon in every size,
# and the names that tie them together.
#
#   installed_files_test.sh BUILD_DIR
# Exits 77 (skipped) where one of the checking tools is not installed.
set -uo pipefail

build=$1
for tool in desktop-file-validate appstreamcli man; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

DESTDIR=$work/root cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install failed"; }
share=$work/root/usr/share
id=org.quorvantel.Quorvantel

desktop=$share/applications/$id.desktop
[ -f "$desktop" ] || fail "no desktop entry $desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate: $desktop"
grep -qx 'Exec=quorvantel' "$desktop" || fail "the entry does not start quorvantel"
[ -x "$work/root/usr/bin/quorvantel" ] || fail "quorvantel is not installed"
grep -qx 'Categories=Game;BoardGame;' "$desktop" || fail "the entry is not in Game;BoardGame;"
grep -qx "Icon=$id" "$desktop" || fail "the entry's icon is not $id"

metainfo=$share/metainfo/$id.metainfo.xml
[ -f "$metainfo" ] || fail "no metadata $metainfo"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate: $metainfo"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the metadata does not launch the desktop entry"
grep -q '<release version="[0-9][0-9.]*" date="[0-9-]*"/>' "$metainfo" ||
  fail "the metadata names no release"

# Each size of the icon: a PNG of that size, where the icon theme looks.
for size in 16 22 24 32 48 64 128 256; do
  icon=$share/icons/hicolor/${size}x${size}/apps/$id.png
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  header=$(od -An -tx1 -N24 "$icon" | tr -d ' \n')
  [ "${header:0:16}" = 89504e470d0a1a0a ] || fail "$icon is not a PNG"
  [ $((16#${header:32:8})) -eq "$size" ] && [ $((16#${header:40:8})) -eq "$size" ] ||
    fail "$icon is not ${size}x${size}"
done

# The manual pages render without a warning (the way lintian runs them).
for page in man6/quorvantel.6 man1/quorvantel-uci.1 man1/quorvantel-book.1; do
  file=$share/man/$page
  [ -f "$file" ] || fail "no manual page $page"
  LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$file" \
    >"$work/page.out" 2>"$work/page.err" || fail "man cannot render $page"
  [ -s "$work/page.err" ] && { cat "$work/page.err"; fail "man warns about $page"; }
done
# Each option in a command's usage (its --help) is in the synopsis of its
# manual page, on the lines of that command.
bin=$work/root/usr/bin
synopsis() {
  LC_ALL=C.UTF-8 MANWIDTH=80 man -l -Tutf8 "$share/man/$1" 2>/dev/null | col -bx |
    sed -n '/^SYNOPSIS/,/^[A-Z]/p' | tr -s ' '
}
options_of() { grep -o -- '--[a-z][a-z-]*' | sort -u; }
check_synopsis() {
  local page=$1 program=$2 command=${3:-}
  local usage=$("$bin/$program" $command --help | sed -n '/^usage:/,/^$/p' | options_of)
  local shown=$(synopsis "$page" | grep -E -- "^ *$program ${command:+$command }" | options_of)
  local missing=$(comm -23 <(echo "$usage") <(echo "$shown"))
  [ -z "$missing" ] || fail "$page: the synopsis of '$program $command' leaves out" $missing
}
for command in perft analyse eval bench uci; do
  check_synopsis man6/quorvantel.6 quorvantel "$command"
done
check_synopsis man1/quorvantel-book.1 quorvantel-book
echo "Desktop entry, metadata, icons and manual pages installed and valid."
