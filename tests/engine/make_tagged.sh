#!/usr/bin/env bash
# make_tagged.sh OUTDIR: files with a LAME/Info tag from lame and from ffmpeg's libmp3lame,
# one per setting the tag records, with decoded.tsv: file and the samples per channel of
# ffmpeg's gapless decode (it trims the tag's delay and padding).
source "$(dirname "$0")/encoder_workdir.sh" "$1"
"${SOX[@]}" -n -r 44100 -c 2 -b 16 music.wav synth 2.5 sine 440 sine 660 vol 0.5
"${SOX[@]}" music.wav mono.wav remix 1-2
"${SOX[@]}" music.wav -r 48000 music48k.wav
"${SOX[@]}" music.wav -r 8000 music8k.wav

L=(lame --quiet)
"${L[@]}" -b 128 music.wav cbr128.mp3
"${L[@]}" -b 32 music.wav cbr32.mp3
"${L[@]}" -V 2 music.wav vbr-v2.mp3
"${L[@]}" -V 0 music.wav vbr-v0.mp3
"${L[@]}" -V 9 music.wav vbr-v9.mp3
"${L[@]}" --abr 96 music.wav abr96.mp3
"${L[@]}" --preset extreme music.wav preset-extreme.mp3
"${L[@]}" --preset medium music.wav preset-medium.mp3
"${L[@]}" --replaygain-accurate -b 128 music.wav replaygain.mp3
"${L[@]}" -p -b 128 music.wav protected.mp3
"${L[@]}" -m m -b 64 mono.wav mono64.mp3
"${L[@]}" -b 160 music48k.wav rate48k.mp3
"${L[@]}" --resample 32 -b 96 music.wav rate32k.mp3
"${L[@]}" --resample 22.05 -V 4 music.wav rate22k-vbr.mp3
"${L[@]}" -m m --resample 16 -b 32 mono.wav rate16k-mono.mp3
"${L[@]}" -b 16 music8k.wav rate8k.mp3
"${L[@]}" -m m -b 8 music8k.wav rate8k-mono8.mp3
"${FF[@]}" -i music.wav -c:a libmp3lame -b:a 160k ffmpeg-cbr160.mp3
"${FF[@]}" -i music.wav -c:a libmp3lame -q:a 4 ffmpeg-vbr-q4.mp3
"${FF[@]}" -i mono.wav -c:a libmp3lame -b:a 64k ffmpeg-mono64.mp3
"${FF[@]}" -i music.wav -ar 22050 -c:a libmp3lame -b:a 64k ffmpeg-22k.mp3

printf 'file\tsamples\n' > decoded.tsv
for f in *.mp3; do
    bytes=$("${FF[@]}" -i "$f" -f s16le -ac 1 - | wc -c)
    printf '%s\t%s\n' "$f" $((bytes / 2)) >> decoded.tsv
done
rm -f ./*.wav
finish_workdir
