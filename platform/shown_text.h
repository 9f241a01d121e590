#pragma once
// Texts as the windows show them: in the interface's language (QCoreApplication::translate), put
// together with Qt's %1 markers so a translation may order the parts its own way.

#include <QtCore/QString>
#include <initializer_list>
#include <string>

// A column title of the catalogue (filelist/column_catalogue.cpp). The catalogue, the settings
// file and the exports keep the title as written; only what is drawn is translated.
QString ShownColumnTitle(const std::string& title);

// `pattern` (already translated) with %1, %2... replaced by the UTF-8 `parts`, as UTF-8. A part
// is never read for markers of its own.
std::string FilledText(const QString& pattern, std::initializer_list<std::string> parts);
