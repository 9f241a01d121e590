#!/usr/bin/env bash
# The layer check on a made-up tree: allowed edges pass, an upward include fails and is named,
# a listed sub-folder counts as a module of its own, and a tree without the module line is an error.
set -uo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

make_tree() {
  rm -rf "$work/t"; mkdir -p "$work/t/low" "$work/t/mid/sub" "$work/t/top"
  echo 'set(TAVLERO_MODULES low mid top mid/sub)' >"$work/t/CMakeLists.txt"
  echo '#pragma once' >"$work/t/low/a.h"
  printf '#include "low/a.h"\n#include <vector>\n#include "mid/b.h"\n' >"$work/t/mid/b.cpp"
  printf '#include "mid/b.h"\n#include "low/a.h"\n' >"$work/t/top/c.cpp"
  printf '#include "top/c.h"\n' >"$work/t/mid/sub/d.cpp"   # the sub-folder is above top
}

make_tree
"$check" "$work/t" 2>"$work/err" || fail "allowed edges refused: $(cat "$work/err")"
edges=$("$check" "$work/t" --list)
[ "$edges" = $'mid -> low\nmid/sub -> top\ntop -> low\ntop -> mid' ] || fail "edges listed: $edges"

printf '#include "top/c.h"\n' >"$work/t/low/bad.cpp"
if "$check" "$work/t" 2>"$work/err"; then fail "an upward include passed"; fi
grep -q 'low -> top' "$work/err" || fail "the upward edge is not named: $(cat "$work/err")"
grep -q 'low/bad.cpp' "$work/err" || fail "the file is not named: $(cat "$work/err")"

make_tree
printf '  #  include "mid/sub/x.h"\n' >"$work/t/top/e.h"
if "$check" "$work/t" 2>/dev/null; then fail "an include of a higher sub-folder passed"; fi

make_tree
: >"$work/t/CMakeLists.txt"
"$check" "$work/t" 2>/dev/null
[ $? -eq 2 ] || fail "a tree without a module order is not an error"
echo "layer check: ok"
