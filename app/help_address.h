#pragma once
// The address of the help document "help.html": beside the program, or where an installation
// puts it.

#include <functional>
#include <string>

class QUrl;

// A file URL for help.html in the folder of executablePath, every character that needs it
// percent-encoded (a blank becomes "%20"); an empty URL when the path holds no folder.
QUrl HelpDocumentUrl(const std::string& executablePath);

// The document to open: help.html beside the program when it is there (a build tree, or a
// program unpacked in one folder), else installedPath when that is there; else the one beside
// the program all the same, so the browser says what is missing.
QUrl FindHelpDocument(const std::string& executablePath, const std::string& installedPath,
                      const std::function<bool(const std::string&)>& isFile);

// FindHelpDocument for this program and the data folder it was built to be installed in.
QUrl HelpDocumentToOpen(const std::string& executablePath);
