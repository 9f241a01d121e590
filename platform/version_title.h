#pragma once
// The version title shown in the first log line, the about box and the copy-info text.
// Plain C++ so that the headless scanner can print the same title.

#include <string>

// "Tavlero " + major + "." + minor, then the patch number glued on without a separator when it is
// not zero: 1.0.0.0 gives "Tavlero 1.0", 3.5.2.0 gives "Tavlero 3.52". The build number is not shown.
std::string MakeVersionTitle(unsigned major, unsigned minor, unsigned patch, unsigned build);

// Built once by the entry point; empty until then.
extern std::string g_szVersionTitle;
