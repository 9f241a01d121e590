#pragma once
// What the desktop program sets on its application before any window: its names, its icon, and
// the windows' language (app/qt_translations.h).

#include "settings/interface_language.h"

void PrepareDesktopApplication(InterfaceLanguage language = InterfaceLanguage::French);
