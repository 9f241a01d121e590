# Sourced by bench/compare.sh --list: the list window over a tree of 100,000 files against
# tavlero-scan -r on the same tree with the list worker's job count (one), page cache warm.
# Needs $work, $runs, $build_jobs, say, verdict, median from the caller.

make_tree() {  # 1,000 album folders of 100 hard links to 100 copies of one small lame file
  local tree=$1 source=../shared/corpus/gen/lame/cbr-032k.mp3 a b i
  [ -f "$tree/.complete" ] && return 0
  rm -rf "$tree"
  mkdir -p "$tree/.copies" "$tree/Artist 0/Album 0"
  for i in $(seq 0 99); do
    cp "$source" "$tree/.copies/$i"
    ln "$tree/.copies/$i" "$tree/Artist 0/Album 0/Track $i.mp3"
  done
  for b in $(seq 1 9); do cp -al "$tree/Artist 0/Album 0" "$tree/Artist 0/Album $b"; done
  for a in $(seq 1 99); do cp -al "$tree/Artist 0" "$tree/Artist $a"; done
  touch "$tree/.complete"
}

list_tables() {
  say "release build with the window"
  cmake -S . -B "$work/relgui" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVLERO_TESTS=OFF \
    -DTAVLERO_BENCH=ON >/dev/null
  cmake --build "$work/relgui" -j "$build_jobs" --target tavlero-scan bench_list >/dev/null
  local tree=$work/tree-100000 gscan=$work/relgui/cli/tavlero-scan i t times=()
  say "tree of 100,000 files"
  make_tree "$tree"
  "$gscan" -r -j 1 -o /dev/null "$tree" 2>/dev/null || true  # the page cache holds it now
  say "tavlero-scan -r -j 1 ($runs runs)"
  for ((i = 0; i < runs; i++)); do
    /usr/bin/time -f %e -o "$work/list-time" "$gscan" -r -j 1 -o /dev/null "$tree" 2>/dev/null || true
    times+=("$(tail -1 "$work/list-time")")
  done
  local scanner
  scanner=$(printf '%s\n' "${times[@]}" | median)
  say "the list window"
  local json=$work/list-tree.json
  TAVLERO_BENCH_TREE_DIR=$tree QT_QPA_PLATFORM=offscreen "$work/relgui/bench/bench_list" \
    --benchmark_filter=TreeOf100000 --benchmark_repetitions="$runs" \
    --benchmark_report_aggregates_only=true --benchmark_format=json >"$json" 2>/dev/null
  field() {  # benchmark argument, counter: the median over the repetitions
    jq -r --arg n "BM_ListWindowTreeOf100000/$1/iterations:1/real_time_median" --arg c "$2" \
      '.benchmarks[] | select(.name == $n) | .[$c]' "$json"
  }
  echo "100,000 files in 1,000 folders, page cache warm; medians of $runs runs; the window on the"
  echo "offscreen platform with \"Inclure les sous-dossiers\" on, its scan worker on one thread."
  echo
  echo "| list window | first rows (ms) | every row (ms) | longest stall (ms) | heap per row (bytes) |"
  echo "|---|---:|---:|---:|---:|"
  local arg name
  for arg in 0 1 2; do
    case $arg in
      0) name="results at once (a scan function that answers)" ;;
      1) name="the engine's scan, empty scan cache" ;;
      2) name="warm scan cache (no file read by the engine)" ;;
    esac
    printf '| %s | %.0f | %.0f | %.0f | %.0f |\n' "$name" "$(field "$arg" first_rows_ms)" \
      "$(field "$arg" every_row_ms)" "$(field "$arg" worst_stall_ms)" "$(field "$arg" heap_bytes_per_row)"
  done
  echo
  local engine_ms
  engine_ms=$(field 1 every_row_ms)
  printf -- '- tavlero-scan -r -j 1 on the same tree: %.0f ms\n' "$(echo "$scanner * 1000" | bc -l)"
  printf -- '- a first scan in the window within 10%% of it: %.0f ms vs %.0f ms: %s\n' "$engine_ms" \
    "$(echo "$scanner * 1000" | bc -l)" "$(verdict "$engine_ms <= $scanner * 1100")"
  printf -- '- first rows within 0.5 s, every row within 1.5 s, no stall over 100 ms (warm cache): %s, %s, %s\n' \
    "$(verdict "$(field 2 first_rows_ms) <= 500")" "$(verdict "$(field 2 every_row_ms) <= 1500")" \
    "$(verdict "$(field 2 worst_stall_ms) <= 100")"
  printf -- '- at most 3 kB of heap per row: %s\n' "$(verdict "$(field 1 heap_bytes_per_row) <= 3072")"
}
