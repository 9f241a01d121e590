#!/usr/bin/env bash
# tests/reliability/load_run.sh BUILD_DIR: the load runs of ./test.sh --long, over an optimised
# build without sanitizers (their shadow memory and quarantine would hide what is measured).
#   - the desktop list (offscreen) over one folder of 20,000 files, and of 5,000 for comparison;
#   - tavlero-scan -r over 100,000 small files in 100 folders, and over 25,000 for comparison.
# Each must end with every file scanned and no error; the peak memory of each is printed, so
# that the growth per file can be read off the two sizes. About 130 MB of files are written
# under BUILD_DIR/load and removed at the end.
set -euo pipefail
build=$(cd "$1" && pwd)
work="$build/load"
rm -rf "$work"; mkdir -p "$work"
trap 'rm -rf "$work"' EXIT

sox -R -D -n -r 44100 -c 1 -b 16 "$work/tone.wav" synth 1.2 sine 440 2>/dev/null
lame --quiet -b 32 "$work/tone.wav" "$work/tone.mp3"

# FOLDER COUNT: COUNT copies of the tone named 00000.mp3 ... in FOLDER, written by a few tee
# processes rather than one process per file.
copies() {
  mkdir -p "$1"
  seq -f "$1/%05g.mp3" 0 $(($2 - 1)) > "$work/names"
  xargs -a "$work/names" sh -c 'tee "$@" < "$0" > /dev/null' "$work/tone.mp3"
}

peak_kb() {  # COMMAND...: runs it, prints its peak resident memory in kB on fd 3
  /usr/bin/time -f '%M' -o "$work/peak" "$@"
  cat "$work/peak" >&3
}

export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$(dirname "$0")/../app/lsan_qt.supp:print_suppressions=0"

echo "== load: the list over a folder of 5,000 and of 20,000 files"
copies "$work/list5k" 5000
copies "$work/list20k" 20000
for folder in list5k list20k; do
  "$build/tests/reliability/list_load" "$work/$folder"
done

echo "== load: tavlero-scan -r over 25,000 and 100,000 files"
# 1000 files, and 99 folders of hard links to them (100 links each: far below the limit).
copies "$work/scan/d000" 1000
for d in $(seq -w 1 99); do cp -al "$work/scan/d000" "$work/scan/d0$d"; done
for count in 25 100; do
  folders=("$work/scan")  # all 100 folders, found by the recursion
  if [ "$count" -lt 100 ]; then
    folders=()
    for d in $(seq 0 $((count - 1))); do printf -v n 'd%03d' "$d"; folders+=("$work/scan/$n"); done
  fi
  kb=$( { peak_kb "$build/cli/tavlero-scan" -r --format csv -o "$work/out.csv" "${folders[@]}" \
            2> "$work/err"; } 3>&1 )
  rows=$(($(wc -l < "$work/out.csv") - 1))
  echo "tavlero-scan: $((count * 1000)) files, $rows rows, peak $kb kB"
  if [ "$rows" -ne $((count * 1000)) ] || [ -s "$work/err" ]; then
    echo "load: tavlero-scan did not scan every file cleanly:" >&2; head "$work/err" >&2; exit 1
  fi
done
