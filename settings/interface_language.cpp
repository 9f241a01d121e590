/*
 * Holds the chosen language in one variable that loading, saving and the options share. Stored
 * numbers pass through InterfaceLanguageFromStored, so a value outside the enum never reaches that
 * variable from a file. Turning the choice into an actual language is a separate step that reads
 * the environment and leaves the choice alone.
 */
#include "settings/interface_language.h"

#include "settings/global_settings.h"
#include "settings/ini_file.h"
#include "settings/settings_file.h"

namespace {

InterfaceLanguage g_chosenLanguage = InterfaceLanguage::French;

}  // namespace

InterfaceLanguage InterfaceLanguageFromStored(int stored) {
    switch (stored) {
        case static_cast<int>(InterfaceLanguage::English):
            return InterfaceLanguage::English;
        case static_cast<int>(InterfaceLanguage::System):
            return InterfaceLanguage::System;
        default:
            return InterfaceLanguage::French;
    }
}

InterfaceLanguage ChosenInterfaceLanguage() { return g_chosenLanguage; }

void SetChosenInterfaceLanguage(InterfaceLanguage language) { g_chosenLanguage = language; }

void LoadInterfaceLanguage(const CIniFile& ini) {
    g_chosenLanguage =
        InterfaceLanguageFromStored(ini.ReadInt(kGlobalGroup, kInterfaceLanguageKey, 0));
}

void SaveInterfaceLanguage(CIniFile& ini) {
    if (g_chosenLanguage != InterfaceLanguage::French)
        ini.WriteInt(kGlobalGroup, kInterfaceLanguageKey, static_cast<int>(g_chosenLanguage));
}

// Works on a CIniFile of its own and does not change g_chosenLanguage.
InterfaceLanguage ReadInterfaceLanguage(const std::string& path) {
    CIniFile ini(path);
    ReadSettingsFile(ini);
    return InterfaceLanguageFromStored(ini.ReadInt(kGlobalGroup, kInterfaceLanguageKey, 0));
}

InterfaceLanguage ResolveInterfaceLanguage(InterfaceLanguage choice,
                                           EnvironmentReader environment) {
    if (choice != InterfaceLanguage::System) return choice;
    // An empty variable counts as unset, as it does for the C library.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        // Without a reader every variable counts as unset, which ends in French.
        const char* value = environment ? environment(name) : nullptr;
        if (value && *value)
            return value[0] == 'e' && value[1] == 'n' ? InterfaceLanguage::English
                                                      : InterfaceLanguage::French;
    }
    return InterfaceLanguage::French;
}
