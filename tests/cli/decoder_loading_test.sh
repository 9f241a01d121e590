#!/usr/bin/env bash
# decoder_loading_test.sh EXE: tavlero-scan opens the decoder's and the FFT's libraries only
# for an output that shows the spectrum (JSON, CSV); with --spectrum and a table, XML or
# --details it decodes nothing. zlib, which packs the pictures, only with --spectrogram. The loader's own trace (LD_DEBUG=libs) names what it opens.
set -uo pipefail
exe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
sox -q -n -r 44100 -b 16 -c 2 "$work/t.wav" synth 1 whitenoise vol 0.2 || fail "sox"
lame --quiet -b 128 "$work/t.wav" "$work/t.mp3" || fail "lame"

# The audio libraries the loader opened for one call.
opened() {
  LD_DEBUG=libs "$exe" "$@" -o "$work/out" "$work/t.mp3" 2>&1 >/dev/null |
    grep -oE 'lib(mpg123|kissfft|z)[^ /:]*\.so[.0-9]*' | sort -u | tr '\n' ' '
}
for args in "" "--format json" "--spectrum" "--spectrum --format xml" "--spectrum --details"; do
  # shellcheck disable=SC2086
  got=$(opened $args)
  [ -z "$got" ] || fail "tavlero-scan $args opened $got"
done
for format in json csv; do
  got=$(opened --spectrum --format $format)
  case "$got" in *libmpg123*libkissfft*|*libkissfft*libmpg123*) ;;
    *) fail "tavlero-scan --spectrum --format $format opened only: $got" ;; esac
done
got=$(opened --spectrogram "$work/pictures")
case "$got" in *libkissfft*libmpg123*libz.so*) ;;
  *) fail "tavlero-scan --spectrogram opened only: $got" ;; esac
grep -q '"verdict":"' <("$exe" --spectrum --format json "$work/t.mp3") ||
  fail "no verdict in the JSON output"
echo "decoder loading: ok"
