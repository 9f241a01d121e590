#!/usr/bin/env bash
# tavlero-scan -r over a big folder tree three ways: without the cache, filling an empty cache,
# and again with the cache filled (every file a hit), median of a few runs each; then the cache
# file's size per file. The files are distinct copies (no hard links: a second name of the same
# file would be found in the cache as a move).
#
# Usage: bench/cache_compare.sh [--files N] [--runs N] [--jobs N] [--out FILE]
#   --files N   files in the tree, in folders of 1000 (default 100000, about 500 MB)
#   --runs N    timed runs per contender (default 5)
#   --jobs LIST tavlero-scan -j values, separated by "," (default 1,4)
#   --out FILE  also write the report (Markdown) to FILE
# Environment: TAVLERO_BENCH_DIR (work folder, default build/bench), TAVLERO_JOBS (build jobs).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

files=100000
runs=5
jobs=1,4
out_file=""
while [ $# -gt 0 ]; do
  case "$1" in
    --files) files=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --out) out_file=$2; shift 2 ;;
    *) echo "usage: bench/cache_compare.sh [--files N] [--runs N] [--jobs LIST] [--out FILE]" >&2; exit 2 ;;
  esac
done

source scripts/deps.sh
tavlero_install_deps
TAVLERO_PACKAGES=(hyperfine lame sox bc)
tavlero_install_deps

work=${TAVLERO_BENCH_DIR:-$root/build/bench}
mkdir -p "$work"
say() { printf '== %s\n' "$*" >&2; }

say "release build"
cmake -S . -B "$work/rel" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVLERO_GUI=OFF \
  -DTAVLERO_TESTS=OFF -DTAVLERO_BENCH=ON >/dev/null
cmake --build "$work/rel" -j "${TAVLERO_JOBS:-4}" --target tavlero-scan >/dev/null
scan=$work/rel/cli/tavlero-scan

# Three short encodes (mono 32 kbit/s, stereo 128, VBR), copied round until the tree is full.
tree=$work/cache-tree-$files
if [ ! -f "$tree/.complete" ]; then
  say "a tree of $files files"
  rm -rf "$tree"
  mkdir -p "$tree/.src"
  sox -q -n -r 44100 -c 1 -b 16 "$tree/.src/tone.wav" synth 1.2 sine 440
  lame --quiet -b 32 "$tree/.src/tone.wav" "$tree/.src/0.mp3"
  lame --quiet -b 128 "$tree/.src/tone.wav" "$tree/.src/1.mp3"
  lame --quiet -V 2 "$tree/.src/tone.wav" "$tree/.src/2.mp3"
  folders=$(((files + 999) / 1000))
  for f in $(seq 0 $((folders - 1))); do
    d=$(printf '%s/d%03d' "$tree" "$f")
    mkdir -p "$d"
    n=$((files - f * 1000)); [ "$n" -gt 1000 ] && n=1000
    for k in 0 1 2; do
      seq -f "$d/%03g-$k.mp3" "$k" 3 $((n - 1)) > "$tree/.names"
      [ -s "$tree/.names" ] && xargs -a "$tree/.names" sh -c 'tee "$@" < "$0" > /dev/null' "$tree/.src/$k.mp3"
    done
  done
  # Dated back, so that the cache trusts them (it scans a file changed in the last 2 s again).
  find "$tree" -name '*.mp3' -exec touch -d '-1 hour' {} +
  touch "$tree/.complete"
fi
count=$(find "$tree" -name '*.mp3' -not -path '*/.src/*' | wc -l)

cache=$work/cache-dir
export TAVLERO_CACHE_DIR=$cache
median() { awk -F, 'NR == 2 { print $4 }' "$1"; }
load=$(cut -d' ' -f1 /proc/loadavg)
rows_out=""
notes=""
for j in ${jobs//,/ }; do
  cmd="$scan -r -j $j --format csv -o /dev/null $tree"
  say "timing -j $j ($runs runs each)"
  hyperfine -i --style none --warmup 1 --runs "$runs" --export-csv "$work/cache-none.csv" \
    "$cmd" >/dev/null 2>&1
  hyperfine -i --style none --runs "$runs" --prepare "rm -rf '$cache'" \
    --export-csv "$work/cache-first.csv" "$cmd --cache" >/dev/null 2>&1
  $cmd --cache 2>/dev/null || true
  hyperfine -i --style none --warmup 1 --runs "$runs" --export-csv "$work/cache-warm.csv" \
    "$cmd --cache" >/dev/null 2>&1
  none=$(median "$work/cache-none.csv")
  first=$(median "$work/cache-first.csv")
  warm=$(median "$work/cache-warm.csv")
  rows_out+=$(printf '| -j %s | %.3f | %.3f (%.2f) | %.3f (%.2f) | %.2f |' "$j" "$none" \
    "$first" "$(echo "$first / $none" | bc -l)" "$warm" "$(echo "$warm / $none" | bc -l)" \
    "$(echo "$first / $warm" | bc -l)")$'\n'
done
rows=$(sqlite3 "$cache/scan-cache.sqlite" 'SELECT count(*) FROM scans')
bytes=$(stat -c %s "$cache/scan-cache.sqlite")

report=$(
  echo "### tavlero-scan -r --cache over $count files"
  echo
  echo "$count files in $(((count + 999) / 1000)) folders (copies of three 1.2 s lame encodes, dated an hour"
  echo "back), CSV to /dev/null, files in the page cache; seconds, median of $runs runs (hyperfine),"
  echo "in brackets against the run without the cache; load average before the timing $load."
  echo
  echo "| jobs | no cache | --cache, empty (fills it) | --cache, filled (all hits) | first / second |"
  echo "|---|---:|---:|---:|---:|"
  printf '%s' "$rows_out"
  echo
  printf -- '- cache file: %s rows, %s bytes, %.0f bytes per file\n' "$rows" "$bytes" "$(echo "$bytes / $rows" | bc -l)"
)
echo "$report"
if [ -n "$out_file" ]; then echo "$report" >"$out_file"; fi
