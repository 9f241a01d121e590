/*
 * Reads and writes the tree's start folder and its remember flag.
 */
#include "settings/tree_settings.h"

#include "settings/ini_file.h"

void TreeSettings::Load(const CIniFile& ini, const std::function<std::string()>& desktopDirectory) {
    initDir = ini.ReadString(kTreeGroup, "initdir", std::string());
    // An empty function is skipped, since calling it would throw; initDir then stays empty.
    if (initDir.empty() && desktopDirectory) initDir = desktopDirectory();
    useRecent = ini.ReadInt(kTreeGroup, "userecent", 0);
}

void TreeSettings::Save(CIniFile& ini) const {
    ini.WriteString(kTreeGroup, "initdir", initDir);
    ini.WriteInt(kTreeGroup, "userecent", useRecent);
}
