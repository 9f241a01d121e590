#!/usr/bin/env bash
# missing_decoder_test.sh EXE: without the decoder's library tavlero-scan --spectrum stops with
# a clear error and writes nothing, and every call without the spectrum works as before. The
# library is hidden in a mount namespace of the test's own (exit 77, skipped, where none can be
# made).
set -uo pipefail
exe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
lib=$(ldconfig -p | awk '/libmpg123\.so\.0 /{print $NF; exit}')
[ -n "$lib" ] || fail "libmpg123.so.0 is not installed"
unshare -m true 2>/dev/null || { echo "no mount namespace here: skipped"; exit 77; }
sox -q -n -r 44100 -b 16 -c 2 "$work/t.wav" synth 1 whitenoise vol 0.2 || fail "sox"
lame --quiet -b 128 "$work/t.wav" "$work/t.mp3" || fail "lame"

# shellcheck disable=SC2016
hidden() { unshare -m sh -c 'mount --bind /dev/null "$1" && shift && exec "$@"' sh "$(readlink -f "$lib")" "$@"; }
hidden "$exe" --spectrum --format json -o "$work/out.json" "$work/t.mp3" 2>"$work/err"
status=$?
[ "$status" = 1 ] || fail "exit status $status with the library missing"
grep -q '^tavlero-scan: --spectrum: cannot load libmpg123\.so\.0' "$work/err" ||
  fail "unclear error: $(cat "$work/err")"
[ ! -e "$work/out.json" ] || fail "an output was written"
for args in "--format json" "--spectrum" "--spectrum --format xml" "--spectrum --details"; do
  # shellcheck disable=SC2086
  hidden "$exe" $args -o "$work/out" "$work/t.mp3" 2>"$work/err" ||
    fail "tavlero-scan $args failed without the library: $(cat "$work/err")"
done
echo "missing decoder: ok"
