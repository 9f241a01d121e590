#pragma once
// Group "global": the program-wide switches.

class CIniFile;

inline constexpr const char* kGlobalGroup = "global";

// "logging" (default 0) into g_bLogging, and the interface language choice
// (settings/interface_language.h). A run with logging on starts with a fresh log file.
void LoadGlobalSettings(const CIniFile& ini);
// g_bLogging as it is now, so a switch made during the run applies from the next start.
void SaveGlobalSettings(CIniFile& ini);
