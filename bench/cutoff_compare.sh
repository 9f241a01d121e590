#!/usr/bin/env bash
# The spectrum's analysis beside `ffmpeg -i FILE -f null -` merely decoding the same files, both
# on one core, in the same run: seconds of audio per second, and the ratio of the two.
# Then the peak memory of the analysis of one of those files against that of a 3-hour file
# (the same file over and over), which must not grow with the length.
# Usage: bench/cutoff_compare.sh [--files N] [--seconds S]   (default 8 files of 60 s)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
files=8
seconds=60
while [ $# -gt 0 ]; do
  case "$1" in
    --files) files=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    *) echo "usage: bench/cutoff_compare.sh [--files N] [--seconds S]" >&2; exit 2 ;;
  esac
done
work=${TAVLERO_BENCH_DIR:-$root/build/bench}
mkdir -p "$work/spectrum"
cmake -S . -B "$work/rel" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVLERO_GUI=OFF \
  -DTAVLERO_TESTS=OFF -DTAVLERO_BENCH=ON >/dev/null
cmake --build "$work/rel" -j "${TAVLERO_JOBS:-4}" --target bench_cutoff_analysis >/dev/null

# A mix of encodes: CBR 128 and 320, VBR V0 and V2, 44.1 and 48 kHz.
settings=("-b 320" "-V 0" "-b 128" "-V 2")
list=()
for i in $(seq 1 "$files"); do
  f="$work/spectrum/file$i-${seconds}s.mp3"
  if [ ! -s "$f" ]; then
    rate=$([ $((i % 2)) = 0 ] && echo 48000 || echo 44100)
    sox -q -n -r $rate -b 16 -c 2 "$work/spectrum/src.wav" synth "$seconds" whitenoise sine $((200 * i)) vol 0.3
    lame --quiet ${settings[$((i % 4))]} "$work/spectrum/src.wav" "$f"
    rm -f "$work/spectrum/src.wav"
  fi
  list+=("$f")
done
audio=$(for f in "${list[@]}"; do ffprobe -v error -show_entries format=duration -of csv=p=0 "$f"; done |
  awk '{s += $1} END {printf "%.3f", s}')

now() { date +%s.%N; }
t0=$(now)
for f in "${list[@]}"; do taskset -c 0 ffmpeg -v error -threads 1 -i "$f" -f null -; done
t1=$(now)
ffmpeg_s=$(echo "$t1 - $t0" | bc -l)

spectrum_s=$(TAVLERO_SPECTRUM_FILES=$(IFS=:; echo "${list[*]}") taskset -c 0 \
  "$work/rel/bench/bench_cutoff_analysis" --benchmark_min_time=0.01 --benchmark_format=json |
  python3 -c 'import json,sys; b=json.load(sys.stdin)["benchmarks"][0]; print(b["real_time"] / 1000.0)')

printf '| %s | audio s | wall s (one core) | x real time |\n|---|---:|---:|---:|\n' "$files files"
printf '| ffmpeg -i FILE -f null - | %s | %.3f | %.0f |\n' "$audio" "$ffmpeg_s" "$(echo "$audio / $ffmpeg_s" | bc -l)"
printf '| spectrum analysis | %s | %.3f | %.0f |\n' "$audio" "$spectrum_s" "$(echo "$audio / $spectrum_s" | bc -l)"
printf 'spectrum analysis / ffmpeg decode speed: %.2f\n' "$(echo "$ffmpeg_s / $spectrum_s" | bc -l)"

# Peak memory: one file, then the same CBR stream 180 times over (3 hours for 60 s files).
long="$work/spectrum/long-$((seconds * 180))s.mp3"
if [ ! -s "$long" ]; then
  for _ in $(seq 1 180); do cat "$work/spectrum/file1-${seconds}s.mp3"; done >"$long"
fi
peak_kb() {
  TAVLERO_SPECTRUM_FILES=$1 /usr/bin/time -f %M "$work/rel/bench/bench_cutoff_analysis" \
    --benchmark_min_time=0.01 2>&1 >/dev/null | tail -1
}
printf '| file | audio | peak memory KiB |\n|---|---:|---:|\n'
printf '| one file | %s s | %s |\n' "$seconds" "$(peak_kb "${list[0]}")"
printf '| the same 180 times | %s s | %s |\n' "$((seconds * 180))" "$(peak_kb "$long")"
