#pragma once
// The address of the help document "help.html" beside the program.

#include <string>

class QUrl;

// A file URL for help.html in the folder of executablePath, every character that needs it
// percent-encoded (a blank becomes "%20"); an empty URL when the path holds no folder.
QUrl HelpDocumentUrl(const std::string& executablePath);
