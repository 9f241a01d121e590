#!/usr/bin/env bash
# tavlero-scan side by side with the plain cost of reading the bytes and with the tools a
# user would otherwise reach for, on one library of real encoder output; then the cost of
# hard files (thousands of sync errors, a huge leading tag, a 3 GiB file), peak memory,
# system calls, a diff of the JSON output against a build of the commit before the
# scanner's optimisations, and the cost of one call per small file (the program's start).
# --verify (the music CRC) is timed beside the full scan, and both scans beside a build of
# the commit before the integrity report, to show what the report costs.
#
# Usage: bench/compare.sh [--runs N] [--files N] [--no-large] [--out FILE] [--before EXE]
#                         [--startup-only] [--cold] [--list]
#   --runs N        timed runs per contender (default 7); the table shows medians
#   --files N       files in the library (default 200, about four minutes each)
#   --no-large      skip the 3 GiB file
#   --out FILE      also write the report (Markdown) to FILE
#   --before EXE    a tavlero-scan of an earlier build, set beside this one in the start-up and
#                   cold tables
#   --startup-only  only the start-up table (one call per small file against mp3val)
#   --cold          only the cold tables: the page cache dropped before every run (root), with
#                   the bytes each contender brought in from the disk (bench/cold_tables.sh)
#   --list          only the list window over a tree of 100,000 files beside tavlero-scan -r
#                   (bench/list_tables.sh)
# Environment: TAVLERO_BENCH_DIR (work folder, default build/bench), TAVLERO_BENCH_REF (the
# reference commit, default the one before the optimisations), TAVLERO_BENCH_BASE (the commit
# before the integrity report, default 42676c8), TAVLERO_JOBS (build jobs).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

runs=7
files=200
large=1
out_file=""
before=""
startup_only=0
cold_only=0
list_only=0
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --files) files=$2; shift 2 ;;
    --no-large) large=0; shift ;;
    --out) out_file=$2; shift 2 ;;
    --before) before=$2; shift 2 ;;
    --startup-only) startup_only=1; shift ;;
    --cold) cold_only=1; shift ;;
    --list) list_only=1; shift ;;
    *) echo "usage: bench/compare.sh [--runs N] [--files N] [--no-large] [--out FILE] [--before EXE] [--startup-only] [--cold] [--list]" >&2
       exit 2 ;;
  esac
done

# --- what the benchmark needs -------------------------------------------------------------
source scripts/deps.sh
tavlero_install_deps
TAVLERO_PACKAGES=(hyperfine libimage-exiftool-perl mp3val mediainfo lame sox time strace bc linux-perf
  valgrind git jq)
tavlero_install_deps

work=${TAVLERO_BENCH_DIR:-$root/build/bench}
ref=${TAVLERO_BENCH_REF:-7f9c702}
base=${TAVLERO_BENCH_BASE:-42676c8}
build_jobs=${TAVLERO_JOBS:-4}
cores=$(nproc)
mkdir -p "$work"

say() { printf '== %s\n' "$*" >&2; }

say "release build"
cmake -S . -B "$work/rel" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVLERO_GUI=OFF \
  -DTAVLERO_TESTS=OFF -DTAVLERO_BENCH=ON >/dev/null
cmake --build "$work/rel" -j "$build_jobs" --target tavlero-scan read_floor make_stress bench_scan >/dev/null
scan=$work/rel/cli/tavlero-scan
floor=$work/rel/bench/read_floor
stress=$work/rel/bench/make_stress

# --- start-up: one call per small file ---------------------------------------------------------
# A user or a script that checks files one at a time pays the program's start on every call:
# loading its libraries and setting up, before the first byte of a 2-second file is read.
startup_table() {
  local small=$work/small count=20 calls_runs=$((runs * 3))
  if [ ! -f "$small/.complete-$count" ]; then
    rm -rf "$small"
    mkdir -p "$small"
    sox -q -n -r 44100 -b 16 -c 2 "$small/tone.wav" synth 2 sine 440 vol 0.4
    lame --quiet -b 128 "$small/tone.wav" "$small/tone.mp3"
    for i in $(seq -w 1 "$count"); do cp "$small/tone.mp3" "$small/small-$i.mp3"; done
    rm -f "$small/tone.wav" "$small/tone.mp3"
    touch "$small/.complete-$count"
  fi
  local s
  s=$(printf %q "$small")
  local snames=() scommands=()
  sadd() { snames+=("$1"); scommands+=("for f in $s/*.mp3; do $2 \"\$f\"; done"); }
  sadd "tavlero-scan (1000 frames)" "$scan --format json -o /dev/null"
  sadd "tavlero-scan --all-frames" "$scan --all-frames --format json -o /dev/null"
  sadd "tavlero-scan --sort Nom" "$scan --sort Nom --format json -o /dev/null"
  if [ -n "$before" ]; then
    sadd "earlier build (1000 frames)" "$before --format json -o /dev/null"
    sadd "earlier build --sort Nom" "$before --sort Nom --format json -o /dev/null"
  fi
  sadd "mp3val" "mp3val >/dev/null"
  local mp3val_row=$((${#snames[@]} - 1))
  warm "$small"/*.mp3
  local sload smedians=() i csv
  sload=$(cut -d' ' -f1 /proc/loadavg)
  for i in "${!snames[@]}"; do
    csv=$work/startup-$i.csv
    hyperfine -i --style none --warmup 2 --runs "$calls_runs" --export-csv "$csv" "${scommands[$i]}" >/dev/null 2>&1
    smedians+=("$(awk -F, -v n="$count" 'NR == 2 { print $4 / n }' "$csv")")
  done
  local m=${smedians[$mp3val_row]}
  echo "$count files of 2 s (CBR 128, $(stat -c %s "$small/small-01.mp3") bytes each), one call per file in a shell loop;"
  echo "median of $calls_runs runs of the loop (hyperfine) divided by $count; load average before the timing $sload."
  echo "Ratio = mp3val's time per call / the row's (above 1: the row is faster)."
  echo
  echo "| contender | ms per call | vs mp3val |"
  echo "|---|---:|---:|"
  for i in "${!snames[@]}"; do
    printf '| %s | %.2f | %.2f |\n' "${snames[$i]}" "$(echo "${smedians[$i]} * 1000" | bc -l)" \
      "$(echo "$m / ${smedians[$i]}" | bc -l)"
  done
  echo
  printf -- '- one call per small file no slower than mp3val: %.2f ms vs %.2f ms: %s\n' \
    "$(echo "${smedians[0]} * 1000" | bc -l)" "$(echo "$m * 1000" | bc -l)" "$(verdict "${smedians[0]} <= $m")"
  printf -- '- libraries tavlero-scan needs: %s\n' \
    "$(readelf -d "$scan" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | paste -sd' ')"
}
warm() { cat "$@" >/dev/null 2>&1 || true; }
verdict() { if [ "$(echo "$1" | bc -l)" = 1 ]; then echo met; else echo "NOT met"; fi; }

if [ "$startup_only" = 1 ]; then
  say "start-up per call"
  startup_report=$(echo "### Start-up per call"; echo; startup_table)
  echo "$startup_report"
  if [ -n "$out_file" ]; then echo "$startup_report" >"$out_file"; fi
  exit 0
fi

if [ "$list_only" = 1 ]; then
  source bench/cold_tables.sh  # its median
  source bench/list_tables.sh
  list_report=$(echo "### The list over a tree"; echo; list_tables)
  echo "$list_report"
  if [ -n "$out_file" ]; then echo "$list_report" >"$out_file"; fi
  exit 0
fi

if [ "$cold_only" = 1 ]; then
  lib=$work/library-$files
  bench/make_library.sh "$lib" "$files"
  source bench/cold_tables.sh
  cold_report=$(echo "### Cold cache"; echo; cold_tables)
  echo "$cold_report"
  if [ -n "$out_file" ]; then echo "$cold_report" >"$out_file"; fi
  exit 0
fi

# A Release tavlero-scan built from a commit of this repository, made once; prints its path,
# nothing when the commit is not here.
build_commit() {
  local commit=$1 dir=$work/ref-$1
  git rev-parse --verify -q "$commit^{commit}" >/dev/null || return 0
  if [ ! -x "$dir/build/cli/tavlero-scan" ]; then
    say "reference build of $commit"
    rm -rf "$dir"
    mkdir -p "$dir/src"
    git archive "$commit" | tar -x -C "$dir/src"
    cmake -S "$dir/src" -B "$dir/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DTAVLERO_GUI=OFF -DTAVLERO_TESTS=OFF >/dev/null
    cmake --build "$dir/build" -j "$build_jobs" --target tavlero-scan >/dev/null
  fi
  echo "$dir/build/cli/tavlero-scan"
}
ref_scan=$(build_commit "$ref")
[ -n "$ref_scan" ] || say "reference commit $ref is not in this repository: the JSON diff is skipped"
base_scan=$(build_commit "$base")
[ -n "$base_scan" ] || say "commit $base is not in this repository: no scan before the integrity report"

# True when every member the reference's JSON has holds the same value in the new JSON, file
# by file: the new output adds members and changes none. The one change allowed: the stream
# tag's version bytes (and the encoder named from them) now end at the first byte that is not
# printable ASCII, so the new text is the old one cut there.
same_old_members() {  # new JSON, reference JSON
  [ "$(jq -n --slurpfile new "$1" --slurpfile old "$2" '
     def mended($was; $is): ($was | type) == "string" and ($is | type) == "string"
       and ($was | startswith($is)) and ($was[($is | length):] | test("^[^ -~]"));
     ($new[0] | length) == ($old[0] | length)
     and ([range(0; $old[0] | length) as $i | $old[0][$i] | to_entries[]
           | . as $e | $new[0][$i][$e.key] as $now
           | $e.value == $now
             or (($e.key == "streamTag" or $e.key == "encoder") and mended($e.value; $now))]
          | all)')" = true ]
}

say "library of $files files"
lib=$work/library-$files
bench/make_library.sh "$lib" "$files"
lib_bytes=$(cat "$lib"/*.mp3 | wc -c)
lib_files=("$lib"/*.mp3)
one=${lib_files[0]}

say "hard files"
hard=$work/hard
mkdir -p "$hard"
src_cbr=$lib/.enc/cbr128.mp3
make_once() {  # file, then the make_stress arguments
  local f=$1; shift
  [ -s "$f" ] || "$stress" "$@" || { rm -f "$f"; return 1; }
}
make_once "$hard/syncerrors-x1.mp3" syncerrors "$src_cbr" "$hard/syncerrors-x1.mp3" 1 5
make_once "$hard/syncerrors-x4.mp3" syncerrors "$src_cbr" "$hard/syncerrors-x4.mp3" 4 5
make_once "$hard/syncerrors-x16.mp3" syncerrors "$src_cbr" "$hard/syncerrors-x16.mp3" 16 5
make_once "$hard/bigtag-16m.mp3" bigtag "$src_cbr" "$hard/bigtag-16m.mp3" 16777216
make_once "$hard/bigtag-128m.mp3" bigtag "$src_cbr" "$hard/bigtag-128m.mp3" 134217728
make_once "$hard/repeat-64m.mp3" repeat "$src_cbr" "$hard/repeat-64m.mp3" 67108864
large_file=$work/large/repeat-3g.mp3
if [ "$large" = 1 ]; then
  mkdir -p "$work/large"
  make_once "$large_file" repeat "$src_cbr" "$large_file" 3221225472
fi

# --- the same answers as before ---------------------------------------------------------
diff_status="not checked (no reference build)"
if [ -n "$ref_scan" ]; then
  say "JSON output against the reference build"
  targets=("$lib" "$hard")
  if [ "$large" = 1 ]; then targets+=("$work/large"); fi
  if [ -d "$root/../shared/corpus" ]; then targets+=("$root/../shared/corpus"); fi
  diff_status="identical"
  for mode in --all-frames --frames=1000; do
    "$scan" -r -j "$cores" --format json $mode -o "$work/new.json" "${targets[@]}" 2>/dev/null || true
    "$ref_scan" -r -j "$cores" --format json $mode -o "$work/ref.json" "${targets[@]}" 2>/dev/null || true
    if ! same_old_members "$work/new.json" "$work/ref.json"; then
      diff_status="DIFFERENT ($mode: see $work/new.json and $work/ref.json)"
      say "JSON output differs ($mode)"
      break
    fi
  done
  json_files=$(grep -c '"path"' "$work/new.json" || true)
  json_sum=$(sha256sum "$work/new.json" | cut -c1-16)
fi

# --- the table -----------------------------------------------------------------------------
say "timing ($runs runs each)"
names=() commands=()
add() { names+=("$1"); commands+=("$2"); }
q=$(printf %q "$lib")
add "cat > /dev/null" "cat $q/*.mp3 > /dev/null"
add "read loop (C++, 64 KiB)" "$floor $q > /dev/null"
add "read loop, -j $cores" "$floor -j $cores $q > /dev/null"
add "tavlero-scan --all-frames -j1" "$scan --all-frames -j1 --format json -o /dev/null $q"
add "tavlero-scan --all-frames -j$cores" "$scan --all-frames -j$cores --format json -o /dev/null $q"
add "tavlero-scan -j1 (1000 frames)" "$scan -j1 --format json -o /dev/null $q"
add "tavlero-scan -j$cores (1000 frames)" "$scan -j$cores --format json -o /dev/null $q"
add "mp3val" "mp3val $q/*.mp3 > /dev/null"
add "mediainfo (folder)" "mediainfo $q > /dev/null"
add "mediainfo --ParseSpeed=1" "mediainfo --ParseSpeed=1 $q > /dev/null"
add "exiftool -fast" "exiftool -fast $q > /dev/null"
add "tavlero-scan --verify -j1" "$scan --verify -j1 --format json -o /dev/null $q"
add "tavlero-scan --verify -j$cores" "$scan --verify -j$cores --format json -o /dev/null $q"
if [ -n "$base_scan" ]; then
  add "before the report: --all-frames -j1" "$base_scan --all-frames -j1 --format json -o /dev/null $q"
  add "before the report: -j1 (1000 frames)" "$base_scan -j1 --format json -o /dev/null $q"
fi

warm "$lib"/*.mp3
load=$(cut -d' ' -f1 /proc/loadavg)
medians=()
for i in "${!names[@]}"; do
  csv=$work/time-$i.csv
  hyperfine -i --style none --warmup 1 --runs "$runs" --export-csv "$csv" "${commands[$i]}" >/dev/null 2>&1
  medians+=("$(awk -F, 'NR == 2 { print $4 }' "$csv")")  # command,mean,stddev,median,...
done

# Ratios are times: column time / row time, so above 1 means the row is that much faster.
cols=(0 1 7 8 9 10)
report=$(
  echo "Library: $files files, $((lib_bytes / 1048576)) MiB, page cache warm; $cores cores (nproc), load average before the timing $load;"
  echo "median of $runs runs (hyperfine). Ratio = column's time / row's time (above 1: the row is faster)."
  echo
  printf '| contender | median s | files/s |'
  for c in "${cols[@]}"; do printf ' vs %s |' "${names[$c]}"; done
  echo
  printf '|---|---:|---:|'
  for c in "${cols[@]}"; do printf -- '---:|'; done
  echo
  for i in "${!names[@]}"; do
    printf '| %s | %.3f | %.0f |' "${names[$i]}" "${medians[$i]}" "$(echo "$files / ${medians[$i]}" | bc -l)"
    for c in "${cols[@]}"; do printf ' %.2f |' "$(echo "${medians[$c]} / ${medians[$i]}" | bc -l)"; done
    echo
  done
)

# --- targets -------------------------------------------------------------------------------
full1=${medians[3]} fullN=${medians[4]} def1=${medians[5]} defN=${medians[6]}
cat1=${medians[0]} loop1=${medians[1]} loopN=${medians[2]} mp3val=${medians[7]} mi=${medians[8]}
speedup_full=$(echo "$full1 / $fullN" | bc -l)
speedup_def=$(echo "$def1 / $defN" | bc -l)
speedup_read=$(echo "$loop1 / $loopN" | bc -l)
targets=$(
  printf -- '- full scan -j1 no slower than mp3val: %.3f s vs %.3f s: %s\n' "$full1" "$mp3val" "$(verdict "$full1 <= $mp3val")"
  printf -- '- full scan -j1 within 3x of reading the bytes: %.2fx cat, %.2fx the read loop: %s\n' \
    "$(echo "$full1 / $cat1" | bc -l)" "$(echo "$full1 / $loop1" | bc -l)" "$(verdict "$full1 <= 3 * $cat1 && $full1 <= 3 * $loop1")"
  printf -- '- default scan -j1 no slower than mediainfo: %.3f s vs %.3f s: %s\n' "$def1" "$mi" "$(verdict "$def1 <= $mi")"
  verify1=${medians[11]}
  printf -- '- --verify -j1 at most twice the full scan -j1: %.3f s vs %.3f s (%.2fx): %s\n' \
    "$verify1" "$full1" "$(echo "$verify1 / $full1" | bc -l)" "$(verdict "$verify1 <= 2 * $full1")"
  if [ -n "$base_scan" ]; then
    # Within noise: at most 10 % slower than the build before the integrity report.
    printf -- '- full scan -j1 as before the report: %.3f s vs %.3f s (%.2fx): %s\n' \
      "$full1" "${medians[13]}" "$(echo "$full1 / ${medians[13]}" | bc -l)" "$(verdict "$full1 <= 1.10 * ${medians[13]}")"
    printf -- '- default scan -j1 as before the report: %.3f s vs %.3f s (%.2fx): %s\n' \
      "$def1" "${medians[14]}" "$(echo "$def1 / ${medians[14]}" | bc -l)" "$(verdict "$def1 <= 1.10 * ${medians[14]}")"
  fi
  printf -- '- all jobs (%d): full scan %.1fx, default scan %.1fx faster than one job; reading the bytes on %d threads is %.1fx faster than on one; 0.7 x cores = %.1f\n' \
    "$cores" "$speedup_full" "$speedup_def" "$cores" "$speedup_read" "$(echo "0.7 * $cores" | bc -l)"
)

# --- scaling with jobs ------------------------------------------------------------------------
say "scaling with jobs"
median_of() {  # median seconds of a command, 5 runs
  local csv=$work/scale-time.csv
  hyperfine -i --style none --warmup 1 --runs 5 --export-csv "$csv" "$1" >/dev/null 2>&1
  awk -F, 'NR == 2 { print $4 }' "$csv"
}
job_counts=(1 2 4 8)
[ "$cores" -gt 8 ] && job_counts+=("$cores")
scaling=$(
  echo "| jobs | full scan s | speed-up | 0.7 x jobs | CPU s (user + system) | read loop s | read speed-up | full scan / read loop |"
  echo "|---:|---:|---:|---:|---:|---:|---:|---:|"
  for j in "${job_counts[@]}"; do
    s=$(median_of "$scan --all-frames -j$j --format json -o /dev/null $q")
    r=$(median_of "$floor -j $j $q > /dev/null")
    cpu=$( { /usr/bin/time -f '%U + %S' "$scan" --all-frames -j"$j" --format json -o /dev/null "$lib"; } 2>&1 | tail -1)
    [ "$j" = 1 ] && { s1=$s; r1=$r; }
    printf '| %d | %.3f | %.2f | %.1f | %.2f | %.3f | %.2f | %.2f |\n' "$j" "$s" "$(echo "$s1 / $s" | bc -l)" \
      "$(echo "0.7 * $j" | bc -l)" "$(echo "$cpu" | bc -l)" "$r" "$(echo "$r1 / $r" | bc -l)" "$(echo "$s / $r" | bc -l)"
  done
)

# --- hard files: cost per byte ---------------------------------------------------------------
say "hard files"
time_of() {  # median seconds of a full -j1 scan of one file, 5 runs
  local csv=$work/hard-time.csv
  hyperfine -i --style none --warmup 1 --runs 5 --export-csv "$csv" \
    "$1 --all-frames -j1 --format json -o /dev/null $(printf %q "$2")" >/dev/null 2>&1
  awk -F, 'NR == 2 { print $4 }' "$csv"
}
hard_files=("$one" "$hard"/syncerrors-x1.mp3 "$hard"/syncerrors-x4.mp3 "$hard"/syncerrors-x16.mp3
  "$hard"/bigtag-16m.mp3 "$hard"/bigtag-128m.mp3 "$hard"/repeat-64m.mp3)
if [ "$large" = 1 ]; then hard_files+=("$large_file"); fi
hard_table=$(
  echo "| file | size MiB | sync errors | median s | ns per byte | peak RSS KiB | reference build s |"
  echo "|---|---:|---:|---:|---:|---:|---:|"
  for f in "${hard_files[@]}"; do
    warm "$f"
    size=$(stat -c %s "$f")
    errors=$("$scan" --all-frames --format json "$f" | grep -o '"syncErrors":[0-9]*' | cut -d: -f2)
    t=$(time_of "$scan" "$f")
    rss=$( { /usr/bin/time -f %M "$scan" --all-frames -j1 --format json -o /dev/null "$f"; } 2>&1 | tail -1)
    rt="-"
    if [ -n "$ref_scan" ]; then rt=$(printf %.3f "$(time_of "$ref_scan" "$f")"); fi
    printf '| %s | %.1f | %s | %.3f | %.3f | %s | %s |\n' "$(basename "$f")" \
      "$(echo "$size / 1048576" | bc -l)" "$errors" "$t" "$(echo "$t * 1000000000 / $size" | bc -l)" "$rss" "$rt"
  done
)

# --- peak memory -----------------------------------------------------------------------------
say "peak memory"
rss() { { /usr/bin/time -f %M "$@" >/dev/null; } 2>&1 | tail -1; }
few=("$lib"/00[0-9]-*.mp3)
mem=$(
  echo "| run | peak RSS KiB |"
  echo "|---|---:|"
  echo "| --all-frames -j1, 1 file | $(rss "$scan" --all-frames -j1 --format json "$one") |"
  echo "| --all-frames -j1, ${#few[@]} files | $(rss "$scan" --all-frames -j1 --format json "${few[@]}") |"
  echo "| --all-frames -j1, $files files | $(rss "$scan" --all-frames -j1 --format json "$lib") |"
  echo "| --all-frames -j$cores, $files files | $(rss "$scan" --all-frames -j"$cores" --format json "$lib") |"
  echo "| -j1 (1000 frames), $files files | $(rss "$scan" -j1 --format json "$lib") |"
  if [ "$large" = 1 ]; then
    echo "| --all-frames -j1, the 3 GiB file | $(rss "$scan" --all-frames -j1 --format json "$large_file") |"
  fi
)

# --- system calls ----------------------------------------------------------------------------
say "system calls"
frames=$("$scan" --all-frames --format json "$lib" | grep -o '"frames":[0-9]*' | cut -d: -f2 | paste -sd+ | bc)
strace -f -c -o "$work/strace.txt" "$scan" --all-frames -j1 --format json -o /dev/null "$lib" >/dev/null 2>&1 || true
sys=$(
  echo "Full scan -j1 of the library: $frames frames, $((lib_bytes / 1048576)) MiB (strace -c -f):"
  echo
  echo '```'
  awk 'NR <= 2 || /pread64|read|openat|lseek|fstat|mmap|close|total/' "$work/strace.txt" | grep -v '^$'
  echo '```'
)

say "start-up per call"
startup=$(startup_table)

full_report=$(
  echo "### Table"
  echo
  echo "$report"
  echo
  echo "### Targets"
  echo
  echo "$targets"
  echo
  echo "### Scaling with jobs (full scan against reading the bytes on as many threads, median of 5)"
  echo
  echo "$scaling"
  echo
  echo "### Same answers"
  echo
  if [ -n "$ref_scan" ]; then
    echo "JSON of a full scan and of a 1000-frame scan (library, hard files$([ "$large" = 1 ] && echo ", the 3 GiB file")$([ -d "$root/../shared/corpus" ] && echo ", the reference corpus")) against a build of $ref, every member that build writes: $diff_status ($json_files files, sha256 of the full scan's JSON ${json_sum}...)."
  else
    echo "JSON diff: $diff_status."
  fi
  echo
  echo "### Hard files (full scan, -j1, median of 5)"
  echo
  echo "$hard_table"
  echo
  echo "### Peak memory (maximum resident set, /usr/bin/time)"
  echo
  echo "$mem"
  echo
  echo "### System calls"
  echo
  echo "$sys"
  echo
  echo "### Start-up per call"
  echo
  echo "$startup"
)
echo "$full_report"
if [ -n "$out_file" ]; then echo "$full_report" >"$out_file"; fi
[[ "$diff_status" == identical* || "$diff_status" == not* ]]
