#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what the repository's .clang-format makes of it.
set -euo pipefail
cd "$(dirname "$0")/.."
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t files < <(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
fi
if ! clang-format --dry-run --Werror "${files[@]}" 2>/tmp/tavlero-format.$$; then
  grep -o '^[^:]*:[0-9]*' /tmp/tavlero-format.$$ | sort -u -t: -k1,1 | head -20 >&2
  rm -f /tmp/tavlero-format.$$
  echo "these files are not formatted: run clang-format -i on them" >&2
  exit 1
fi
rm -f /tmp/tavlero-format.$$
