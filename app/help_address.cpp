/*
 * Works out which help.html the browser is sent to and turns its path into a file URL.
 * FindHelpDocument holds the order of choice and takes the file test as a parameter;
 * HelpDocumentToOpen supplies the test on the real disk.
 */
#include "app/help_address.h"

#include <QtCore/QFileInfo>
#include <QtCore/QUrl>

#include "platform/file_name_text.h"

namespace {

std::string HelpBesideProgram(const std::string& executablePath) {
    const size_t slash = executablePath.rfind('/');
    // "/opt/tavlero/tavlero" gives "/opt/tavlero/help.html"; a bare program name has no folder and
    // gives an empty string.
    if (slash == std::string::npos) return {};
    return executablePath.substr(0, slash + 1) + "help.html";
}

QUrl LocalFileUrl(const std::string& path) { return QUrl::fromLocalFile(FileNameToQString(path)); }

}  // namespace

QUrl HelpDocumentUrl(const std::string& executablePath) {
    const std::string document = HelpBesideProgram(executablePath);
    return document.empty() ? QUrl() : LocalFileUrl(document);
}

QUrl FindHelpDocument(const std::string& executablePath, const std::string& installedPath,
                      const std::function<bool(const std::string&)>& isFile) {
    const std::string beside = HelpBesideProgram(executablePath);
    if (!beside.empty() && isFile(beside)) return LocalFileUrl(beside);
    // A relative installed path is passed over, since it would depend on the current directory.
    if (!installedPath.empty() && installedPath.front() == '/' && isFile(installedPath))
        return LocalFileUrl(installedPath);
    return HelpDocumentUrl(executablePath);
}

QUrl HelpDocumentToOpen(const std::string& executablePath) {
    return FindHelpDocument(executablePath, TAVLERO_INSTALLED_HELP, [](const std::string& path) {
        return QFileInfo(FileNameToQString(path)).isFile();
    });
}
