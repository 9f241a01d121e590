/*
 * Converts through QFile's own encoding both ways; bytes it cannot represent may not survive a
 * round trip.
 */
#include "platform/file_name_text.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>

QString FileNameToQString(const std::string& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

std::string FileNameFromQString(const QString& text) {
    return QFile::encodeName(text).toStdString();
}
