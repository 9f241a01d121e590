#pragma once
// Where the program keeps its settings and log file.

#include <string>

// $TAVLERO_CONFIG_DIR when set; else the executable's folder when writable; else
// $XDG_CONFIG_HOME/tavlero (default ~/.config/tavlero), created on demand. No trailing "/".
std::string ConfigDirectory();
std::string SettingsFilePath();  // ConfigDirectory()/tavlero.ini
std::string LogFilePath();       // ConfigDirectory()/tavlero.log
