#include "app/help_address.h"

#include <QtCore/QFileInfo>
#include <QtCore/QUrl>

#include "platform/file_name_text.h"
#include "platform/runtime/path_names.h"

namespace {

std::string HelpBesideProgram(const std::string& executablePath) {
    // A bare name tells nothing of the folder the program lies in.
    if (FolderOfPath(executablePath).empty()) return {};
    return JoinPath(FolderOfPath(executablePath), "help.html");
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
    if (!installedPath.empty() && installedPath.front() == '/' && isFile(installedPath))
        return LocalFileUrl(installedPath);
    return HelpDocumentUrl(executablePath);
}

QUrl HelpDocumentToOpen(const std::string& executablePath) {
    return FindHelpDocument(executablePath, TAVLERO_INSTALLED_HELP, [](const std::string& path) {
        return QFileInfo(FileNameToQString(path)).isFile();
    });
}
