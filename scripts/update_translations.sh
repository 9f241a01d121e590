#!/usr/bin/env bash
# Refreshes the windows' Linguist files (resources/translations/*.ts) from the sources: new texts
# are added unfinished, texts no longer in the sources are dropped, and every translation made
# stays. Open the file in Linguist (or edit it) to translate what is new; the build compiles it.
# Texts of Qt-free tables are marked WINDOW_TEXT (platform/runtime/window_text.h); lupdate reads
# that mark as QT_TRANSLATE_NOOP.
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=$(command -v lupdate6 || command -v /usr/lib/qt6/bin/lupdate || command -v lupdate || true)
[ -n "$lupdate" ] || { echo "lupdate not found (Debian: qt6-l10n-tools)" >&2; exit 1; }
# The window code, its Qt-free tables, and nothing that only the scanner or the tests run.
sources=(about app details filelist options platform settings tree)
for ts in resources/translations/tavlero_*.ts; do
  "$lupdate" -silent -locations none -no-obsolete -extensions cpp,h -source-language fr_FR \
    -tr-function-alias QT_TRANSLATE_NOOP+=WINDOW_TEXT "${sources[@]}" -ts "$ts"
done
