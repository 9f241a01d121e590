#pragma once
// The desktop's trash as freedesktop.org lays it out: the file goes into Trash/files, and a
// record of where it came from and when into Trash/info, so the desktop's trash can restore it.

#include <string>

#include "platform/platform_services.h"

// The trash of the user's home (XDG_DATA_HOME/Trash, else ~/.local/share/Trash).
std::string HomeTrashDirectory();

// Moves a file to the home trash; a file on another mount goes to that mount's trash when Qt can
// name it. On failure `error` says why (the system's text).
TrashOutcome MoveToFreedesktopTrash(const std::string& path, std::string& error);
