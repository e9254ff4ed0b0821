#!/usr/bin/env bash
# Checks that every C++ source and header is formatted as .clang-format asks:
# lists the files clang-format would change and fails when there are any.
# Fix them with `clang-format -i FILE...`.
#
# The files are the tracked *.cpp and *.h of the checkout (in a copy without
# git, those under src, tests, tools and bench).
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null; then
  echo "clang-format is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  list_sources() { git ls-files -z -- '*.cpp' '*.h'; }
else
  list_sources() { find src tests tools bench -type f \( -name '*.cpp' -o -name '*.h' \) -print0; }
fi

# One clang-format a file, so that the files that fail can be named.
unformatted=$(list_sources | xargs -0 -r -n 1 -P "$(nproc)" sh -c \
  'clang-format --dry-run --Werror "$1" >/dev/null 2>&1 || printf "%s\n" "$1"' sh | sort)

if [ -n "$unformatted" ]; then
  echo "Not formatted as .clang-format asks (clang-format -i FILE... fixes them):" >&2
  sed 's/^/  /' <<<"$unformatted" >&2
  exit 1
fi
echo "Formatting: every C++ file is formatted."
