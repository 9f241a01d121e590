#!/usr/bin/env bash
# fuzz/run.sh BUILD_DIR SECONDS: runs every fuzz target for a bounded time, seeded from fuzz/seeds.
set -euo pipefail
build=$1; secs=${2:-10}
here="$(cd "$(dirname "$0")" && pwd)"
shopt -s nullglob
for bin in "$build"/fuzz/fuzz_*; do
  [ -f "$bin" ] && [ -x "$bin" ] || continue  # not the autogen folders
  name=$(basename "$bin")
  work="$build/fuzz/corpus-$name"; mkdir -p "$work"
  seeds=("$here/seeds/$name")
  [ -d "${seeds[0]}" ] || seeds=()
  echo "fuzzing $name for ${secs}s"
  "$bin" -max_total_time="$secs" -max_len=65536 -timeout=10 -rss_limit_mb=2048 "$work" "${seeds[@]}"
done
