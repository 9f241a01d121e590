#include "filelist/text_compare.h"

#include <QCollator>
#include <QLocale>
#include <QString>

namespace {

// A collator is not safe to share between threads; each thread builds its own once.
const QCollator& Collator() {
    thread_local const QCollator collator = [] {
        QCollator c{QLocale()};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

QString FromUtf8(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

int CompareTextNoCase(std::string_view a, std::string_view b) {
    const int r = Collator().compare(FromUtf8(a), FromUtf8(b));
    return (r > 0) - (r < 0);
}
