#!/usr/bin/env bash
# fuzz/make_seeds.sh FOLDER: small real encoder files (and spoilt copies of them) for the engine
# target, made at run time so that no audio file lives in the repository.
set -euo pipefail
out="$1/fuzz_process_frames"
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
sox -R -D -n -r 44100 -c 2 -b 16 "$tmp/s.wav" synth 1 sine 440 sine 660 2>/dev/null
sox -R -D -n -r 44100 -c 1 -b 16 "$tmp/m.wav" synth 1 sine 440 2>/dev/null
lame --quiet -b 128 "$tmp/s.wav" "$out/cbr.mp3"
lame --quiet -V 4 "$tmp/s.wav" "$out/vbr.mp3"
lame --quiet -m m --resample 22.05 -b 64 "$tmp/m.wav" "$out/mpeg2.mp3"
lame --quiet -m m --resample 8 -b 16 "$tmp/m.wav" "$out/mpeg25.mp3"
lame --quiet --freeformat -b 128 "$tmp/s.wav" "$out/free.mp3"
lame --quiet -b 128 --tt title --ta artist --add-id3v2 "$tmp/s.wav" "$out/tagged.mp3"
twolame --quiet -b 192 "$tmp/s.wav" "$out/layer2.mp2"
ffmpeg -hide_banner -loglevel error -y -i "$tmp/s.wav" -c:a libshine -b:a 128k "$out/shine.mp3" \
  2>/dev/null || true
head -c 10000 "$out/cbr.mp3" > "$out/truncated.mp3"
{ head -c 4000 "$out/vbr.mp3"; printf 'junk between frames'; tail -c +4001 "$out/vbr.mp3"; } \
  > "$out/junk.mp3"
