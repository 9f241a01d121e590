#!/usr/bin/env bash
# peer_lame_readings.sh CORPUS OUTDIR: what two independent tag readers say about every file
# of the corpus that has a Xing/Info header (manifest.tsv): OUTDIR/files.tsv lists index and
# path, OUTDIR/N.guess holds `mp3guessenc -v`, OUTDIR/N.eyed3 `eyeD3 -P lameinfo`.
set -euo pipefail
corpus=$1
out=$2
tmp="$out.tmp.$$"
rm -rf "$tmp"
mkdir -p "$tmp"
trap 'rm -rf "$tmp"' EXIT
export LC_ALL=C.UTF-8

awk -F'\t' 'NR > 1 && ($13 == "Xing" || $13 == "Info") { print $1 }' "$corpus/manifest.tsv" |
    awk '{ printf "%d\t%s\n", NR, $0 }' > "$tmp/files.tsv"
while IFS=$'\t' read -r n path; do
    printf '%s\0%s\0' "$n" "$path"
done < "$tmp/files.tsv" |
    xargs -0 -n 2 -P 4 sh -c \
        'mp3guessenc -v "$1/$4" > "$2/$3.guess" 2>&1 || true
         eyeD3 --no-color -P lameinfo "$1/$4" > "$2/$3.eyed3" 2>&1 || true' \
        sh "$corpus" "$tmp"
rm -rf "$out"
mv "$tmp" "$out"
trap - EXIT
