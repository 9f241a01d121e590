#include "platform/shown_text.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QStringList>

QString ShownColumnTitle(const std::string& title) {
    return QCoreApplication::translate("Column", title.c_str());  // the catalogue's context
}

std::string FilledText(const QString& pattern, std::initializer_list<std::string> parts) {
    // One pass over the pattern, so a "%2" inside a file name is left as it is.
    QString out;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('%') && i + 1 < pattern.size() && pattern[i + 1].isDigit()) {
            const int n = pattern[i + 1].digitValue();
            if (n >= 1 && n <= int(parts.size())) {
                out += QString::fromStdString(*(parts.begin() + (n - 1)));
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out.toStdString();
}
