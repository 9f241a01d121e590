#pragma once
// What the program asks of the desktop: open a document or web page with the user's default
// program, and find its own executable.

#include <string>

class QUrl;

// Opens the address with the desktop's default handler (no shell, no command line is built);
// false when nothing could open it. Failures are not reported to the user.
bool ShellOpenUrl(const QUrl& url);

// The running program's absolute path, or "" when it cannot be read.
std::string ExecutablePath();
