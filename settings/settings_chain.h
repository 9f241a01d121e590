#pragma once
// The order in which settings travel between the settings file and the windows.
//
// Start-up: a temporary file image is read and handed to the main frame, whose LoadSettings
// goes down the chain: the view (the list, then the tree), then "mainframe", then "global".
// Exit: a fresh image (groups and keys no window writes are dropped) is filled along the same
// chain, the view adding "view_settings" after its children, and written. The file therefore
// holds "list_settings", "tree_settings", "view_settings", "mainframe", "global", in this order.
// A missing window is skipped.

#include <string>

class CIniFile;
class CWindowWithSettings;
struct MainFrameSettings;
struct ViewSettings;

// The main frame's LoadSettings and SaveSettings.
void LoadMainFrameChain(const CIniFile& ini, CWindowWithSettings* view, MainFrameSettings& frame);
void SaveMainFrameChain(CIniFile& ini, CWindowWithSettings* view, const MainFrameSettings& frame);

// The view's LoadSettings and SaveSettings.
void LoadViewChain(const CIniFile& ini, CWindowWithSettings* list, CWindowWithSettings* tree,
                   ViewSettings& view);
void SaveViewChain(CIniFile& ini, CWindowWithSettings* list, CWindowWithSettings* tree,
                   const ViewSettings& view);

// Start-up: reads the file at `path` into a temporary image and loads the main frame from it.
// A missing or unreadable file leaves every setting at its default.
void LoadSettingsFrom(const std::string& path, CWindowWithSettings& mainFrame);
// Exit: a fresh image for `path`, filled by the main frame, written over the old file. False when
// the file could not be written; it is then left as it was.
bool SaveSettingsTo(const std::string& path, CWindowWithSettings& mainFrame);
