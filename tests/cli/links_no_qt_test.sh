#!/usr/bin/env bash
# tavlero-scan loads no Qt: its dynamic section names no libQt6 library (Gui and Widgets least
# of all), so a call pays for the engine and the list's rules only.
# links_no_qt_test.sh EXE [PATTERN]: the libraries refused, an extended regular expression over
# the needed names (default: Qt and the ICU it brings).
set -uo pipefail
exe=$1
refused=${2:-'^libQt6|^libicu'}
section=$(readelf -d "$exe") || { echo "FAIL: readelf cannot read $exe" >&2; exit 1; }
needed=$(printf '%s\n' "$section" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ -n "$needed" ] || { echo "FAIL: no NEEDED entries in $exe: not the dynamic executable expected" >&2; exit 1; }
qt=$(printf '%s\n' "$needed" | grep -E "$refused" || true)
if [ -n "$qt" ]; then
  echo "FAIL: $exe needs: $(echo $qt)" >&2
  exit 1
fi
echo "needed: $(echo $needed)"
