#pragma once
// What the desktop program sets on its application before any window: its names, its icon, and
// Qt's own texts in French (left English when Qt's catalogue is missing).

void PrepareDesktopApplication();
