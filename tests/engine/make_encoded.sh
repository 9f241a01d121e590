#!/usr/bin/env bash
# make_encoded.sh OUTDIR: MP3 and MP2 files from Debian's encoders for the engine's tests,
# with reference.tsv: file, frames the ffprobe demuxer finds (a Xing/Info frame is not
# among them), sample rate, channels, and mpg123's version, layer and mode of the stream.
source "$(dirname "$0")/encoder_workdir.sh" "$1"

# 4 s of stereo: tones, noise and a click train (short blocks), then silence.
"${SOX[@]}" -n -r 44100 -c 1 -b 16 l.wav synth 3 sine 440 synth 3 pinknoise mix vol 0.4
"${SOX[@]}" -n -r 44100 -c 1 -b 16 r.wav synth 3 sine 660 synth 3 whitenoise mix vol 0.3
"${SOX[@]}" -n -r 44100 -c 1 -b 16 c.wav synth 0.01 whitenoise pad 0 0.19 repeat 4
"${SOX[@]}" -M l.wav r.wav lr.wav
"${SOX[@]}" -M c.wav c.wav cc.wav
"${SOX[@]}" lr.wav cc.wav music.wav
"${SOX[@]}" music.wav mono.wav remix 1-2
"${SOX[@]}" music.wav -r 24000 music24k.wav

lame --quiet -b 128 music.wav lame-cbr128.mp3
lame --quiet -m s -b 192 music.wav lame-stereo192.mp3
lame --quiet -V 2 music.wav lame-vbr-v2.mp3
lame --quiet -m m -b 64 music.wav lame-mono64.mp3
lame --quiet -p -b 128 music.wav lame-crc128.mp3
lame --quiet --resample 22.05 -b 64 music.wav lame-mpeg2-22050.mp3
lame --quiet --resample 8 -b 16 music.wav lame-mpeg25-8000.mp3
lame --quiet --resample 11.025 -V 5 music.wav lame-mpeg25-11025-vbr.mp3
lame --quiet -t -b 128 music.wav lame-no-info.mp3
lame --quiet -b 128 --add-id3v2 --tt "Title" --ta "Artist" music.wav lame-id3v1v2.mp3

"${FF[@]}" -i music.wav -c:a libmp3lame -b:a 160k ffmpeg-lame160.mp3
"${FF[@]}" -i music.wav -c:a libshine -b:a 128k ffmpeg-shine128.mp3
"${FF[@]}" -i mono.wav -c:a libshine -b:a 64k ffmpeg-shine-mono64.mp3
"${FF[@]}" -i music.wav -c:a mp2 -b:a 192k -f mp2 ffmpeg-mp2-192.mp2
"${FF[@]}" -i music24k.wav -c:a mp2 -b:a 64k -f mp2 ffmpeg-mp2-24000.mp2
twolame --quiet -b 192 music.wav twolame-192.mp2
twolame --quiet -b 96 mono.wav twolame-mono96.mp2

printf 'file\tpackets\tsample_rate\tchannels\tversion\tlayer\tmode\n' > reference.tsv
for f in *.mp3 *.mp2; do
    info=$(ffprobe -v quiet -f mp3 -count_packets -select_streams a:0 \
        -show_entries stream=nb_read_packets,sample_rate,channels -of csv=p=0 "$f")
    # csv order: sample_rate, channels, nb_read_packets
    IFS=, read -r rate channels packets <<<"$info"
    # e.g. "MPEG 1.0 L III cbr128 44100 j-s"
    header=$(mpg123 -n 1 -t -v "$f" 2>&1 | grep -m1 '^MPEG ')
    read -r _ version _ layer _ _ mode <<<"$header"
    printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$f" "$packets" "$rate" "$channels" \
        "$version" "$layer" "$mode" >> reference.tsv
done
rm -f ./*.wav

finish_workdir
