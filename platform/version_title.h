#pragma once
// The program's name and version ("Tavlero 1.0"), set once by the entry point from the build's
// version; read by the first log line, the about box and the copy-info text.

#include <string>

extern std::string g_strVersionTitle;
