/*
 * Load fills only storedSplitterPos and Save writes only splitterPos, so loading never changes
 * what gets saved.
 */
#include "settings/view_settings.h"

#include <string>

#include "settings/ini_file.h"

void ViewSettings::Load(const CIniFile& ini) {
    std::string text;
    // Lookup tells a missing key from a stored 0.
    if (ini.Lookup(kViewGroup, "splitter_pos", text)) {
        storedSplitterPos = IniTextToInt(text);
    } else {
        storedSplitterPos.reset();
    }
}

void ViewSettings::Save(CIniFile& ini) const {
    ini.WriteInt(kViewGroup, "splitter_pos", splitterPos);
}
