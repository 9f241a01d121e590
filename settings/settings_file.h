#pragma once
// Reading and writing the whole settings file of a CIniFile.

class CIniFile;

// Fills `ini` from the file it names. A missing or unreadable file leaves it as it was; returns
// whether the file could be opened.
bool ReadSettingsFile(CIniFile& ini);

// Writes every group of `ini` to the file it names, replacing the file only once the new text is
// complete. False when it could not be written; the old file is then left as it was.
bool WriteSettingsFile(const CIniFile& ini);
