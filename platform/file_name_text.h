#pragma once
// A file name or path as the file system's bytes and as Qt text, converted the way QFile
// converts names, so that what a window shows or a dialog returns names the same file.

#include <QtCore/QString>
#include <string>

QString FileNameToQString(const std::string& bytes);
std::string FileNameFromQString(const QString& text);
