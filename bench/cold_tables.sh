# Sourced by bench/compare.sh --cold: the library read from the disk, the page cache dropped
# before every run. Needs $work, $lib, $scan, $cores, say, verdict from the caller, and takes
# $before (an earlier build's tavlero-scan, from --before) when it is set.
#
# Each run: sync, drop the page cache, run the command in a shell, and take from that shell's
# /proc/PID/io (which adds up its reaped children) the bytes brought in from the disk. What the
# engine asked for is the sum of its pread64 results under strace in a warm run: the bytes it
# would read were nothing in memory.

can_drop_caches() { [ -w /proc/sys/vm/drop_caches ]; }

cold_run() {  # a shell command; prints "seconds bytes_read"
  sync
  echo 3 > /proc/sys/vm/drop_caches
  local start end bytes
  start=$(date +%s.%N)
  bytes=$(bash -c "$1 >/dev/null 2>&1; sed -n 's/^read_bytes: //p' /proc/\$\$/io")
  end=$(date +%s.%N)
  echo "$(echo "$end - $start" | bc -l) $bytes"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

engine_asked() {  # tavlero-scan arguments; prints the bytes its preads returned
  strace -f -qq -e trace=pread64 -o "$work/cold-strace" "$scan" "$@" >/dev/null 2>&1
  awk '/pread64\(/ { n = $NF; if (n ~ /^[0-9]+$/) s += n } END { print s + 0 }' "$work/cold-strace"
}

read_ahead_kb() {  # the read-ahead of the disk that holds the library
  local dev name
  dev=$(df --output=source "$lib" | tail -1)
  name=$(basename "$(readlink -f "$dev")")
  for f in "/sys/class/block/$name/queue/read_ahead_kb" "/sys/class/block/$name/../queue/read_ahead_kb"; do
    [ -r "$f" ] && { echo "$(cat "$f") KiB ($name)"; return; }
  done
  echo "unknown ($dev)"
}

cold_tables() {
  if ! can_drop_caches; then
    echo "The page cache cannot be dropped here (needs root): no cold table."
    return 0
  fi
  local q cold_runs=${TAVLERO_COLD_RUNS:-3}
  q=$(printf %q "$lib")
  local names=() commands=() asked=()
  cadd() { names+=("$1"); commands+=("$2"); asked+=("${3:-}"); }
  cadd "cat > /dev/null" "cat $q/*.mp3"
  cadd "tavlero-scan -j1 (1000 frames)" "$scan -j1 --format json -o /dev/null $q" "-j1 --format json -o /dev/null $q"
  cadd "tavlero-scan -j$cores (1000 frames)" "$scan -j$cores --format json -o /dev/null $q"
  cadd "tavlero-scan --all-frames -j1" "$scan --all-frames -j1 --format json -o /dev/null $q" "--all-frames -j1 --format json -o /dev/null $q"
  cadd "tavlero-scan --all-frames -j$cores" "$scan --all-frames -j$cores --format json -o /dev/null $q"
  if [ -n "${before:-}" ]; then
    cadd "earlier build -j1 (1000 frames)" "$before -j1 --format json -o /dev/null $q"
    cadd "earlier build --all-frames -j1" "$before --all-frames -j1 --format json -o /dev/null $q"
  fi
  cadd "mp3val" "mp3val $q/*.mp3"
  cadd "mediainfo (folder)" "mediainfo $q"

  local i r times bytes t b secs=() mbs=() asked_mb=()
  for i in "${!names[@]}"; do
    say "cold: ${names[$i]}"
    times=() bytes=()
    for ((r = 0; r < cold_runs; r++)); do
      read -r t b < <(cold_run "${commands[$i]}")
      times+=("$t") bytes+=("$b")
    done
    secs+=("$(printf '%s\n' "${times[@]}" | median)")
    mbs+=("$(printf '%s\n' "${bytes[@]}" | median)")
    if [ -n "${asked[$i]}" ]; then
      # shellcheck disable=SC2086
      asked_mb+=("$(engine_asked ${asked[$i]})")
    else
      asked_mb+=("")
    fi
  done

  local lib_bytes
  lib_bytes=$(cat "$lib"/*.mp3 | wc -c)
  echo "Library: $(ls "$lib"/*.mp3 | wc -l) files, $((lib_bytes / 1048576)) MiB; the page cache dropped before every run;"
  echo "median of $cold_runs runs; disk read-ahead $(read_ahead_kb); load average $(cut -d' ' -f1 /proc/loadavg)."
  echo "Read = bytes brought in from the disk (/proc/PID/io read_bytes, the program's own binary and"
  echo "libraries included); asked = bytes the engine's reads returned (strace, pread64)."
  echo
  echo "| contender (cold) | median s | vs cat | MB read | MB asked | read / asked |"
  echo "|---|---:|---:|---:|---:|---:|"
  for i in "${!names[@]}"; do
    local mb ask ratio="" askcol=""
    mb=$(echo "${mbs[$i]} / 1000000" | bc -l)
    if [ -n "${asked_mb[$i]}" ]; then
      ask=$(echo "${asked_mb[$i]} / 1000000" | bc -l)
      askcol=$(printf '%.0f' "$ask")
      ratio=$(printf '%.2f' "$(echo "${mbs[$i]} / ${asked_mb[$i]}" | bc -l)")
    fi
    printf '| %s | %.3f | %.2f | %.0f | %s | %s |\n' "${names[$i]}" "${secs[$i]}" \
      "$(echo "${secs[$i]} / ${secs[0]}" | bc -l)" "$mb" "$askcol" "$ratio"
  done
  echo
  local c=${secs[0]}
  printf -- '- default scan -j1 at most 0.4 x cat: %.2f x: %s\n' "$(echo "${secs[1]} / $c" | bc -l)" "$(verdict "${secs[1]} <= 0.4 * $c")"
  printf -- '- default scan -j1 reads at most 1.3 x what the engine asked for: %.2f x: %s\n' \
    "$(echo "${mbs[1]} / ${asked_mb[1]}" | bc -l)" "$(verdict "${mbs[1]} <= 1.3 * ${asked_mb[1]}")"
  printf -- '- default scan -j%d at most 0.25 x cat: %.2f x: %s\n' "$cores" "$(echo "${secs[2]} / $c" | bc -l)" "$(verdict "${secs[2]} <= 0.25 * $c")"
  printf -- '- full scan -j1 at most 1.1 x cat: %.2f x: %s\n' "$(echo "${secs[3]} / $c" | bc -l)" "$(verdict "${secs[3]} <= 1.1 * $c")"
  printf -- '- full scan -j%d at most 0.7 x cat: %.2f x: %s\n' "$cores" "$(echo "${secs[4]} / $c" | bc -l)" "$(verdict "${secs[4]} <= 0.7 * $c")"
}
