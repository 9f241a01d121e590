#pragma once
// The language of the windows' texts, chosen in "Général" and taken at the next start. Kept in
// group "global" under kInterfaceLanguageKey, and only when it is not French, so a file saved
// with the default choice reads as it always did.

#include <string>

class CIniFile;

enum class InterfaceLanguage : int {
    French = 0,   // the texts as written
    English = 1,  // the English catalogue
    System = 2,   // English or French, after the system's locale variables
};

inline constexpr const char* kInterfaceLanguageKey = "interface_language";

// A stored number as a choice; anything unknown is French.
InterfaceLanguage InterfaceLanguageFromStored(int stored);

// The choice the settings file will keep: read by LoadGlobalSettings, changed by the options.
InterfaceLanguage ChosenInterfaceLanguage();
void SetChosenInterfaceLanguage(InterfaceLanguage language);

void LoadInterfaceLanguage(const CIniFile& ini);
void SaveInterfaceLanguage(CIniFile& ini);

// The choice read straight from the settings file at `path`, before any window is made.
InterfaceLanguage ReadInterfaceLanguage(const std::string& path);

// English or French for a choice. System looks at the first set one of LANGUAGE, LC_ALL,
// LC_MESSAGES and LANG (the order gettext reads them in): English when it starts with "en",
// French otherwise.
using EnvironmentReader = const char* (*)(const char* name);
InterfaceLanguage ResolveInterfaceLanguage(InterfaceLanguage choice, EnvironmentReader environment);
