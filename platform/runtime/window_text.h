#pragma once
// Marks a text of a Qt-free table that a window shows: the table keeps the text as written (the
// settings file, the exports and the scanner read it so), and the window passes it through
// QCoreApplication::translate(context, text) when it shows it. scripts/update_translations.sh
// tells lupdate to read this macro as QT_TRANSLATE_NOOP, so the texts reach the catalogues.
#define WINDOW_TEXT(context, text) text
