#!/usr/bin/env bash
# make_labelled_set.sh DIR: a labelled set of MP3 files for the spectrum's verdict, made from
# three full-band sources (noise with tones, plucked notes, bright cymbal-like noise) at 44.1
# and 48 kHz, 3 seconds each. DIR/labels.tsv: file, group, source class, what was done.
#   genuine     one encode of the full-band source (lame CBR, ABR, VBR; ffmpeg's libmp3lame)
#   transcode   a first lossy encode that cuts at least 1.5 kHz below the final one's expected
#               cut-off, decoded and encoded again; the class is the range (kbit/s) the source
#               estimate should fall in
#   hard        known hard cases, shown but not scored
set -euo pipefail
out=$1
mkdir -p "$out"
[ -f "$out/.complete" ] && exit 0
rm -rf "$out"/*.mp3 "$out/odd" "$out/labels.tsv"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
seconds=3
jobs=${TAVLERO_JOBS:-4}
# The same set on every run: sox seeds its noise afresh unless told to repeat, and the scores
# measured on the set must not move between runs.
sox() { command sox -R "$@"; }

# --- the sources --------------------------------------------------------------------------
for rate in 44100 48000; do
  r=$((rate / 100))
  sox -q -n -r $rate -b 16 -c 2 "$work/n$r.wav" synth $seconds whitenoise vol 0.25
  sox -q -n -r $rate -b 16 -c 2 "$work/t$r.wav" synth $seconds sine 440 sine 1250 vol 0.3
  sox -q -m "$work/n$r.wav" "$work/t$r.wav" "$work/tones$r.wav"
  # Plucked notes over a faint full-band hiss (the plucks alone fade above 10 kHz).
  sox -q -n -r $rate -b 16 -c 2 "$work/p$r.wav" synth 0.375 pluck C3 pluck E3 : synth 0.375 pluck G3 pluck C4 \
    : synth 0.375 pluck A3 pluck D4 : synth 0.375 pluck E4 pluck B4 repeat 1 vol 0.8
  sox -q -n -r $rate -b 16 -c 2 "$work/h$r.wav" synth $seconds whitenoise vol 0.03
  sox -q -m "$work/p$r.wav" "$work/h$r.wav" "$work/pluck$r.wav" trim 0 $seconds
  # Bright cymbal-like noise: high-passed noise, struck eight times a second.
  sox -q -n -r $rate -b 16 -c 2 "$work/cymbal$r.wav" synth $seconds whitenoise vol 0.5 highpass 4000 tremolo 8 90
  # Hard cases: a gentle roll-off from 12 kHz and a brick-wall master at 16 kHz.
  sox -q "$work/tones$r.wav" "$work/gentle$r.wav" lowpass -1 12000 lowpass -1 12000
  sox -q "$work/tones$r.wav" "$work/brick$r.wav" sinc -16000
  # A 22.05 kHz source brought up to the rate again.
  sox -q "$work/tones$r.wav" -r 22050 "$work/low$r.wav"
  sox -q "$work/low$r.wav" -r $rate "$work/up22k$r.wav"
done

# --- the encodes, several at a time --------------------------------------------------------
: >"$work/commands"
label() { printf '%s\t%s\t%s\t%s\n' "$1" "$2" "$3" "$4" >>"$out/labels.tsv"; }
cmd() { printf '%s\n' "$*" >>"$work/commands"; }
lame_q() { echo "lame --quiet --noreplaygain $*"; }

for src in tones pluck cymbal; do
  for rate in 44100 48000; do
    r=$((rate / 100))
    w="$work/$src$r.wav"
    base="$src$r"
    for b in 128 192 256 320; do
      cmd "$(lame_q -b $b "$w" "$out/$base-cbr$b.mp3")"; label "$base-cbr$b.mp3" genuine - "lame -b $b"
    done
    for b in 160 224; do
      cmd "$(lame_q --abr $b "$w" "$out/$base-abr$b.mp3")"; label "$base-abr$b.mp3" genuine - "lame --abr $b"
    done
    for v in 0 2 5; do
      cmd "$(lame_q -V $v "$w" "$out/$base-v$v.mp3")"; label "$base-v$v.mp3" genuine - "lame -V $v"
    done
    cmd "ffmpeg -v error -y -i $w -c:a libmp3lame -b:a 192k $out/$base-ff192.mp3"
    label "$base-ff192.mp3" genuine - "ffmpeg libmp3lame 192k"
    cmd "ffmpeg -v error -y -i $w -c:a libmp3lame -q:a 2 $out/$base-ffq2.mp3"
    label "$base-ffq2.mp3" genuine - "ffmpeg libmp3lame -q:a 2"

    # Up-transcodes: lame's first encode, then the final one. The pairs kept are those whose
    # first low-pass (lame 3.100: 64k 11.0, 96k 15.1, 128k 17.0, 160k 17.5 kHz) lies at least
    # 1.5 kHz below the final one's (256k 19.7, 320k 20.5, V0 19.5, V2 18.7 kHz at 44.1 kHz).
    for first in 64 96 128 160; do
      case $first in 64) range="0-80" ;; 96) range="80-112" ;; 128) range="112-144" ;; 160) range="144-176" ;; esac
      finals="256 320 V0 V2"
      [ $first = 160 ] && finals="256 320 V0"
      for final in $finals; do
        name="$base-$first-to-$final.mp3"
        case $final in V*) opt="-V ${final#V}" ;; *) opt="-b $final" ;; esac
        # lame encodes 64 and 96 kbit/s at a lower rate: the decoded first encode goes back to
        # the source's rate, as a transcode made from it would.
        t="$work/$base-$first-$final"
        cmd "$(lame_q -b $first "$w" "$t.mp3") && mpg123 -q -w $t-dec.wav $t.mp3 && sox -R -q $t-dec.wav -r $rate $t.wav && $(lame_q $opt "$t.wav" "$out/$name")"
        label "$name" transcode "$range" "lame -b $first, then lame $opt"
      done
    done
    cmd "ffmpeg -v error -y -i $w -c:a aac -b:a 128k $work/$base.m4a && ffmpeg -v error -y -i $work/$base.m4a $work/$base-aac.wav && $(lame_q -b 320 "$work/$base-aac.wav" "$out/$base-aac-to-320.mp3")"
    label "$base-aac-to-320.mp3" transcode "0-192" "ffmpeg aac 128k, then lame -b 320"
    cmd "ffmpeg -v error -y -i $w -c:a libvorbis -q:a 3 $work/$base.ogg && ffmpeg -v error -y -i $work/$base.ogg $work/$base-ogg.wav && $(lame_q -b 320 "$work/$base-ogg.wav" "$out/$base-vorbis-to-320.mp3")"
    label "$base-vorbis-to-320.mp3" transcode "0-192" "ffmpeg vorbis q3, then lame -b 320"
  done
done
for r in 441 480; do
  cmd "$(lame_q -b 320 "$work/up22k$r.wav" "$out/up22k$r-320.mp3")"
  label "up22k$r-320.mp3" transcode "0-80" "22.05 kHz source upsampled, lame -b 320"
  cmd "$(lame_q -b 320 "$work/tones$r.wav" "$work/first320-$r.mp3") && mpg123 -q -w $work/first320-$r.wav $work/first320-$r.mp3 && $(lame_q -b 320 "$work/first320-$r.wav" "$out/tones$r-320-to-320.mp3")"
  label "tones$r-320-to-320.mp3" hard - "lame -b 320, then lame -b 320"
  cmd "$(lame_q -b 320 "$work/gentle$r.wav" "$out/gentle$r-320.mp3")"
  label "gentle$r-320.mp3" hard - "gentle roll-off from 12 kHz, lame -b 320"
  cmd "$(lame_q -b 320 "$work/brick$r.wav" "$out/brick$r-320.mp3")"
  label "brick$r-320.mp3" hard - "brick-wall master at 16 kHz, lame -b 320"
done
# Bad input beside the set (not labelled): free format, mono 8 kHz, cut mid-frame, no audio.
mkdir -p "$out/odd"
cmd "$(lame_q --freeformat -b 320 "$work/tones441.wav" "$out/odd/free-format.mp3")"
cmd "sox -R -q $work/tones441.wav -r 8000 -c 1 $work/mono8k.wav && $(lame_q -b 16 "$work/mono8k.wav" "$out/odd/mono-8khz.mp3")"
cmd "$(lame_q -b 128 "$work/tones441.wav" "$work/whole.mp3") && head -c 20000 $work/whole.mp3 >$out/odd/cut-mid-frame.mp3 && head -c 4000 $work/whole.mp3 >$out/odd/cut-short.mp3"
cmd "head -c 50000 /dev/zero | tr '\\0' 'x' >$out/odd/not-audio.mp3"
xargs -d '\n' -P "$jobs" -I{} bash -c {} <"$work/commands"
for f in $(cut -f1 "$out/labels.tsv") odd/free-format.mp3 odd/mono-8khz.mp3 odd/cut-mid-frame.mp3 odd/cut-short.mp3 odd/not-audio.mp3; do
  [ -s "$out/$f" ] || { echo "make_labelled_set: $f was not made" >&2; exit 1; }
done
touch "$out/.complete"
