#include "app/help_address.h"

#include <QtCore/QFile>
#include <QtCore/QUrl>

QUrl HelpDocumentUrl(const std::string& executablePath) {
    const size_t slash = executablePath.rfind('/');
    if (slash == std::string::npos) return {};
    const std::string document = executablePath.substr(0, slash + 1) + "help.html";
    return QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(document)));
}
