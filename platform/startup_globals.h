#pragma once
// What the entry point hands the windows.

#include <string>
#include <vector>

// The program's arguments without its own name, as the entry point received them; read once by
// the folder tree when it fills itself.
extern std::vector<std::string> g_strCommandLine;
