#!/usr/bin/env bash
# Builds the benchmark library: real encoder output of about four minutes per file, constant
# and variable bitrate mixed, MPEG-1 and MPEG-2, stereo and mono, with and without tags.
# A few distinct encodes are made once, then copied (whole copies, not links, so that every
# file costs its own bytes) until the folder holds the wanted count.
# Usage: bench/make_library.sh FOLDER [COUNT]   (cached: an existing complete folder is kept)
set -euo pipefail
out=${1:?folder}
count=${2:-200}
seconds=${TAVLERO_BENCH_SECONDS:-240}
stamp="$out/.complete-$count-$seconds"
[ -f "$stamp" ] && exit 0

rm -rf "$out"
mkdir -p "$out/.src" "$out/.enc"

# name | sox synthesis: a noise mixed with a tone | lame options
recipes=(
  "cbr128|pinknoise synth $seconds sine mix 220-880|-b 128"
  "cbr192|brownnoise synth $seconds square mix 110|-b 192 --tt Bench --ta Tavlero"
  "cbr320|pinknoise synth $seconds pluck mix 440|-b 320 --add-id3v2"
  "cbr64m|pinknoise synth $seconds sine mix 300-3000|-m m -b 64 --id3v1-only --tt Mono"
  "vbr0|pinknoise synth $seconds sine mix 100-5000|-V 0 --add-id3v2 --tt Vbr0"
  "vbr2|whitenoise synth $seconds sine mix 440|-V 2"
  "vbr4|brownnoise synth $seconds triangle mix 330|-V 4 --tt Vbr4"
  "vbr6|pinknoise synth $seconds sine mix 50-12000|-V 6 -m j"
  "abr160|pinknoise synth $seconds sawtooth mix 220|--abr 160 --tt Abr"
  "cbr48k|brownnoise synth $seconds sine mix 1000|-b 256 --resample 48"
  "mpeg2|pinknoise synth $seconds sine mix 500-2000|-b 64 --resample 22.05"
  "vbr3s|pinknoise synth $seconds pluck mix 220|-V 3 -m s --add-id3v2 --tt Stereo"
)

make_one() {
  local recipe=$1 name synth opts
  IFS='|' read -r name synth opts <<<"$recipe"
  # shellcheck disable=SC2086
  sox -q -n -r 44100 -b 16 -c 2 "$out/.src/$name.wav" synth "$seconds" $synth vol 0.4
  # shellcheck disable=SC2086
  lame --quiet $opts "$out/.src/$name.wav" "$out/.enc/$name.mp3"
  rm -f "$out/.src/$name.wav"
}
export -f make_one
export out seconds
printf '%s\n' "${recipes[@]}" | xargs -d '\n' -P "${TAVLERO_BENCH_JOBS:-4}" -I{} bash -c 'make_one "$@"' _ {}

encodes=("$out"/.enc/*.mp3)
for ((i = 0; i < count; i++)); do
  src=${encodes[$((i % ${#encodes[@]}))]}
  cp "$src" "$(printf '%s/%03d-%s' "$out" "$i" "$(basename "$src")")"
done
rm -rf "$out/.src"
touch "$stamp"
