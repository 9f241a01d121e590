#!/usr/bin/env bash
# Lists the include edges between the program's folders and fails on one that points up.
#
# The order is the TAVLERO_MODULES list of the top CMakeLists.txt, bottom first: a folder may
# include its own headers and those of folders before it, never those after it. A sub-folder
# named in the list (filelist/window) is a module of its own; a file belongs to the longest
# listed folder that holds it. tests/, bench/ and fuzz/ sit above everything and are not checked.
#
# Usage: check_layers.sh [ROOT] [--list]   (ROOT defaults to the repository; --list prints every
# edge as "from -> to" and checks nothing)
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
list_only=0
[ "${2:-}" = "--list" ] && list_only=1

order=$(sed -n '/^set(TAVLERO_MODULES /{s/^set(TAVLERO_MODULES //;s/).*//;p;q}' "$root/CMakeLists.txt")
if [ -z "$order" ]; then
  echo "check_layers: no set(TAVLERO_MODULES ...) line in $root/CMakeLists.txt" >&2
  exit 2
fi

cd "$root"
# module -> rank, and the module of a path by its longest listed prefix.
edges=$(
  for m in $order; do
    [ -d "$m" ] || continue
    grep -rHoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' "$m" \
      --include='*.cpp' --include='*.h' || true
  done | awk -v order="$order" '
    BEGIN { n = split(order, mods, " "); for (i = 1; i <= n; i++) rank[mods[i]] = i }
    function module_of(path,    best, i) {
      best = ""
      for (i = 1; i <= n; i++)
        if (index(path, mods[i] "/") == 1 && length(mods[i]) > length(best)) best = mods[i]
      return best
    }
    {
      file = $0; sub(/:.*/, "", file)
      inc = $0; sub(/^[^"]*"/, "", inc); sub(/".*/, "", inc)
      from = module_of(file); to = module_of(inc)
      if (to == "" || to == from) next
      key = from " -> " to
      if (!(key in seen)) { seen[key] = file; bad[key] = (rank[to] > rank[from]) }
    }
    END { for (k in seen) print (bad[k] ? "UP" : "ok") "\t" k "\t" seen[k] }' | sort -k2
)

if [ "$list_only" = 1 ]; then
  printf '%s\n' "$edges" | cut -f2
  exit 0
fi
up=$(printf '%s\n' "$edges" | awk -F'\t' '$1 == "UP"')
if [ -n "$up" ]; then
  echo "include edges against the module order ($order):" >&2
  printf '%s\n' "$up" | awk -F'\t' '{ print "  " $2 "   (first seen in " $3 ")" }' >&2
  exit 1
fi
