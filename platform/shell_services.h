#pragma once
// Where the program finds itself.

#include <string>

// The running program's absolute path, or "" when it cannot be read.
std::string ExecutablePath();
