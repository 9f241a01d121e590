/*
 * Moves the main window's rectangle and maximized flag between the struct and its group in the
 * settings image, one key at a time.
 */
#include "settings/mainframe_settings.h"

#include "settings/ini_file.h"

void MainFrameSettings::Load(const CIniFile& ini) {
    // A fresh instance supplies the fallbacks, so the member initialisers stay the single source
    // of defaults.
    const MainFrameSettings defaults;
    bottom = ini.ReadInt(kMainFrameGroup, "bottom", defaults.bottom);
    top = ini.ReadInt(kMainFrameGroup, "top", defaults.top);
    left = ini.ReadInt(kMainFrameGroup, "left", defaults.left);
    right = ini.ReadInt(kMainFrameGroup, "right", defaults.right);
    maximize = ini.ReadInt(kMainFrameGroup, "maximize", defaults.maximize);
}

void MainFrameSettings::Save(CIniFile& ini) const {
    ini.WriteInt(kMainFrameGroup, "bottom", bottom);
    ini.WriteInt(kMainFrameGroup, "top", top);
    ini.WriteInt(kMainFrameGroup, "left", left);
    ini.WriteInt(kMainFrameGroup, "right", right);
    ini.WriteInt(kMainFrameGroup, "maximize", maximize);
}
