#!/usr/bin/env bash
# fuzz/run.sh BUILD_DIR SECONDS [MP3_FOLDER...]: runs every fuzz target for SECONDS each.
# Seeds: fuzz/seeds/<target>, every input found so far (fuzz/regressions/<target>) and, for the
# engine target, the MP3 folders given (read in place; new inputs go to BUILD_DIR only).
# A crash, a hang or a sanitizer report fails the run and leaves the input in
# BUILD_DIR/fuzz/artifacts: add it to fuzz/regressions/<target>/ with the fix.
set -euo pipefail
build=$1; secs=${2:-10}
shift 2 || shift $#
mp3_dirs=("$@")
here="$(cd "$(dirname "$0")" && pwd)"
# A sanitizer report is a find like a crash, also when this script runs on its own.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
artifacts="$build/fuzz/artifacts"
mkdir -p "$artifacts"
shopt -s nullglob
for bin in "$build"/fuzz/fuzz_*; do
  [ -f "$bin" ] && [ -x "$bin" ] || continue  # not the autogen folders
  name=$(basename "$bin")
  work="$build/fuzz/corpus-$name"; mkdir -p "$work"
  seeds=()
  for d in "$here/seeds/$name" "$here/regressions/$name"; do [ -d "$d" ] && seeds+=("$d"); done
  # The integrity scan walks the same files: it starts from the walk's seeds.
  if [ "$name" = fuzz_integrity_scan ]; then seeds+=("$here/seeds/fuzz_process_frames"); fi
  if [ "$name" = fuzz_process_frames ]; then
    for d in "${mp3_dirs[@]}"; do [ -d "$d" ] && seeds+=("$d"); done
  fi
  echo "fuzzing $name for ${secs}s"
  if ! "$bin" -max_total_time="$secs" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$artifacts/$name-" -print_final_stats=1 "$work" "${seeds[@]}"; then
    echo "fuzz: $name found an input that fails; it is in $artifacts:" >&2
    ls -l "$artifacts" >&2
    echo "fuzz: add it to fuzz/regressions/$name/ with the fix" >&2
    exit 1
  fi
done
