#include "settings/settings_file.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "platform/runtime/atomic_file.h"
#include "settings/ini_file.h"

bool ReadSettingsFile(CIniFile& ini) {
    // Only a regular file: a folder would open and read as nothing, a FIFO would block.
    struct stat st {};
    if (::stat(ini.FileName().c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return false;
    // Binary: the reader itself takes CR LF and LF as line ends.
    std::ifstream in(ini.FileName(), std::ios::binary);
    if (!in.is_open()) return false;
    ini.ReadFrom(in);
    return true;
}

bool WriteSettingsFile(const CIniFile& ini) {
    std::ostringstream text;
    ini.WriteTo(text);
    // Synced: the settings are the user's choices, which must survive a power cut after a save.
    return ReplaceFileContents(ini.FileName(), text.str(), Durability::Synced);
}
