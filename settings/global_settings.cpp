/*
 * Moves the logging switch and the language choice between the settings image and their globals,
 * deleting the log file when logging loads as nonzero.
 */
#include "settings/global_settings.h"

#include "engine/log.h"
#include "platform/runtime/log_file.h"
#include "settings/ini_file.h"
#include "settings/interface_language.h"

void LoadGlobalSettings(const CIniFile& ini) {
    g_bLogging = ini.ReadInt(kGlobalGroup, "logging", 0);
    if (g_bLogging) DeleteLogFile();
    LoadInterfaceLanguage(ini);
}

void SaveGlobalSettings(CIniFile& ini) {
    ini.WriteInt(kGlobalGroup, "logging", g_bLogging);
    SaveInterfaceLanguage(ini);
}
