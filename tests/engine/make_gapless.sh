#!/usr/bin/env bash
# make_gapless.sh DIR OUT: the sample count of a gapless decode of every .mp3 in DIR, by ffmpeg
# and by mpg123 --gapless, into the table OUT (file, ffmpeg, mpg123). Both decode to one
# channel of 16-bit samples, so a sample count is half the bytes.
set -euo pipefail
dir=$1
out=$(realpath -m "$2")
cd "$dir"
export LC_ALL=C
tmp=$out.tmp.$$
printf 'file\tffmpeg\tmpg123\n' > "$tmp"
for f in *.mp3; do
    ff=$(ffmpeg -nostdin -hide_banner -loglevel error -threads 1 -i "$f" -f s16le -ac 1 - | wc -c)
    mp=$(mpg123 -q --gapless -m -s "$f" 2>/dev/null | wc -c)
    printf '%s\t%s\t%s\n' "$f" $((ff / 2)) $((mp / 2)) >> "$tmp"
done
mv "$tmp" "$out"
