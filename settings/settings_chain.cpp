/*
 * Hands one settings image from window to window in a fixed order, the same for loading and
 * saving. The two path functions create the image and give it to the main frame; the chain
 * functions below carry it on to the children, then to the caller's own group.
 */
#include "settings/settings_chain.h"

#include "settings/global_settings.h"
#include "settings/ini_file.h"
#include "settings/mainframe_settings.h"
#include "settings/settings_file.h"
#include "settings/view_settings.h"
#include "settings/window_with_settings.h"

void LoadMainFrameChain(const CIniFile& ini, CWindowWithSettings* view, MainFrameSettings& frame) {
    if (view != nullptr) view->LoadSettings(ini);
    frame.Load(ini);
    LoadGlobalSettings(ini);
}

void SaveMainFrameChain(CIniFile& ini, CWindowWithSettings* view, const MainFrameSettings& frame) {
    if (view != nullptr) view->SaveSettings(ini);
    frame.Save(ini);
    SaveGlobalSettings(ini);
}

void LoadViewChain(const CIniFile& ini, CWindowWithSettings* list, CWindowWithSettings* tree,
                   ViewSettings& view) {
    if (list != nullptr) list->LoadSettings(ini);
    if (tree != nullptr) tree->LoadSettings(ini);
    view.Load(ini);
}

void SaveViewChain(CIniFile& ini, CWindowWithSettings* list, CWindowWithSettings* tree,
                   const ViewSettings& view) {
    if (list != nullptr) list->SaveSettings(ini);
    if (tree != nullptr) tree->SaveSettings(ini);
    view.Save(ini);
}

void LoadSettingsFrom(const std::string& path, CWindowWithSettings& mainFrame) {
    // The image lives only for this call, so a window must not keep a reference to it after
    // LoadSettings.
    CIniFile ini(path);
    // The result is not needed: if nothing was read, the image stays empty and the loads fall back
    // to defaults.
    ReadSettingsFile(ini);
    mainFrame.LoadSettings(ini);
}

bool SaveSettingsTo(const std::string& path, CWindowWithSettings& mainFrame) {
    CIniFile ini(path);
    mainFrame.SaveSettings(ini);
    return WriteSettingsFile(ini);
}
