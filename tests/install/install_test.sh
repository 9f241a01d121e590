#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and checks that every file lands where a Linux
# desktop looks for it, that the desktop entry validates and that the man page renders.
# Arguments: build dir, install prefix, bin dir, data dir, man dir (the last three relative to
# the prefix), the folder of the built program.
set -euo pipefail
build=$1 prefix=$2 bindir=$3 datadir=$4 mandir=$5 programdir=$6
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Beside the built program, the same guide as in the sources.
cmp -s "$programdir/help.html" "$source_dir/docs/help/help.html" || fail "help.html is not beside the built program"

DESTDIR="$dest" cmake --install "$build" >"$dest/install.log" 2>&1 || { cat "$dest/install.log" >&2; fail "cmake --install"; }
root="$dest$prefix"

for f in "$bindir/tavlero" "$bindir/tavlero-scan"; do
  [ -x "$root/$f" ] || fail "$f is not installed as a program"
done
for f in "$datadir/tavlero/help.html" "$datadir/applications/tavlero.desktop" "$mandir/man1/tavlero-scan.1"; do
  [ -f "$root/$f" ] || fail "$f is not installed"
done
for size in 16 32 48 64 128 256; do
  icon="$root/$datadir/icons/hicolor/${size}x${size}/apps/tavlero.png"
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  # The PNG's own size must match its folder: width and height are at bytes 16..23.
  dims=$(od -An -tu1 -j16 -N8 "$icon" | awk '{print $3*256+$4 "x" $7*256+$8}')
  [ "$dims" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $dims"
done

desktop="$root/$datadir/applications/tavlero.desktop"
command -v desktop-file-validate >/dev/null || fail "desktop-file-validate is missing (desktop-file-utils)"
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate says: $out"
grep -qx 'Name=Tavlero' "$desktop" || fail "no Name=Tavlero"
grep -qx 'Exec=tavlero %F' "$desktop" || fail "no Exec=tavlero %F"
grep -qx 'Icon=tavlero' "$desktop" || fail "no Icon=tavlero"
grep -qx 'Categories=AudioVideo;Audio;' "$desktop" || fail "wrong Categories"

page="$root/$mandir/man1/tavlero-scan.1"
if command -v groff >/dev/null; then
  warnings=$(LC_ALL=C.UTF-8 groff -man -t -Tutf8 -ww -z "$page" 2>&1)
  [ -z "$warnings" ] || fail "groff warns: $warnings"
fi
if command -v man >/dev/null; then
  text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>"$dest/man.err") || fail "man -l: $(cat "$dest/man.err")"
  [ ! -s "$dest/man.err" ] || fail "man -l warns: $(cat "$dest/man.err")"
  grep -q 'tavlero-scan - estimate the encoder' <<<"$text" || fail "the man page has no NAME line"
  grep -q -- '--no-read-all-unknown' <<<"$text" || fail "the man page does not render its options"
fi

# The installed program looks for the guide where the installation put it.
grep -qaF "$prefix/$datadir/tavlero/help.html" "$root/$bindir/tavlero" || fail "tavlero does not look for $prefix/$datadir/tavlero/help.html"

# The installed scanner runs from its new place.
"$root/$bindir/tavlero-scan" --version >/dev/null || fail "the installed tavlero-scan does not run"
echo "installed and checked under $root"
