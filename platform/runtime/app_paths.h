#pragma once
// Where the program keeps its settings and log file.

#include <string>

// $TAVLERO_CONFIG_DIR when set; else the executable's folder when writable; else
// $XDG_CONFIG_HOME/tavlero (default ~/.config/tavlero), created on demand. No trailing "/".
std::string ConfigDirectory();
std::string SettingsFilePath();  // ConfigDirectory()/tavlero.ini
std::string LogFilePath();       // ConfigDirectory()/tavlero.log

// The rule itself, without looking at the environment or creating anything: the override
// when not empty, else the executable's folder when it is writable (empty: it is not), else
// xdgConfigHome/tavlero when that is absolute, else home/.config/tavlero.
std::string ChooseConfigDirectory(const std::string& overrideDir, const std::string& writableExeDir,
                                  const std::string& xdgConfigHome, const std::string& home);
