#!/usr/bin/env bash
# Installs the Debian 12 (bookworm) packages that are missing, through apt-get
# (with sudo when not run as root).
#
#   install-deps.sh           what building the program and playing it need
#   install-deps.sh --web     that, and what building and serving the web page
#                             need (emscripten, python3)
#   install-deps.sh --tests   all that, and the test toolchain: GoogleTest,
#                             Google Benchmark, clang for the fuzz targets,
#                             Xvfb and the X tools for the window test,
#                             polyglot, the Debian packaging tools and
#                             desktop-file checkers, chromium for the browser
#                             test
#
# When everything is installed it does nothing, on any system. It installs
# only on the release its package names are made for, and says so elsewhere.
# QV_OS_RELEASE names another os-release file (for its test).
set -euo pipefail

play_packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libpng-dev zlib1g-dev
  console-setup-linux
)
test_packages=(
  git
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb imagemagick x11-utils xdotool
  polyglot
  clang libclang-rt-14-dev clang-format
  # The Debian package and the checks of the installed desktop files.
  dpkg-dev lintian desktop-file-utils appstream man-db
  # The browser test; the sandbox's setuid helper lets chromium run in its
  # sandbox as a user where user namespaces are not allowed.
  chromium chromium-sandbox
)
web_packages=(emscripten python3)

packages=("${play_packages[@]}")
case "${1:-}" in
  "") ;;
  --web) packages+=("${web_packages[@]}") ;;
  --tests) packages+=("${web_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: install-deps.sh [--web | --tests]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

os_release=${QV_OS_RELEASE:-/etc/os-release}
release= name=
if [ -r "$os_release" ]; then
  # shellcheck disable=SC1090
  release=$(. "$os_release" && echo "${ID:-} ${VERSION_ID:-}")
  name=$(. "$os_release" && echo "${PRETTY_NAME:-}")
fi
if [ "$release" != "debian 12" ]; then
  echo "install-deps.sh: made for Debian 12 (bookworm), not ${name:-this system}; install these or their equivalents by hand, then run it again: ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
# No package may ask a question: sudo resets the environment, so the setting
# goes on its command line, and apt-get reads nothing from this script's
# input (play.sh's input is the game's keys).
apt_get() {
  if [ "$(id -u)" -eq 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get "$@" </dev/null
  else
    sudo DEBIAN_FRONTEND=noninteractive apt-get "$@" </dev/null
  fi
}
apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}"
