#pragma once
// The settings side of a window: every window that owns settings implements it, and its holder
// reaches it by a cross-cast of the same object.

#include <functional>
#include <type_traits>

#include "platform/runtime/window_text.h"

class CIniFile;
class COptionsSheet;  // the options dialog; defined by the window layer

class CWindowWithSettings {
public:
    // Writes the window's keys (and its children's) into the file image.
    virtual void SaveSettings(CIniFile& ini) = 0;
    // Reads the window's keys, each with its default.
    virtual void LoadSettings(const CIniFile& ini) = 0;
    // Copies the current settings into the window's own option pages; each page keeps `changed`
    // to flag a change that needs a rescan.
    virtual void InitOptionPages(int* changed) { (void)changed; }
    // Takes the values of the window's own option pages back into its settings.
    virtual void ApplyOptionPages(int changed) { (void)changed; }
    // Adds the window's own option pages to the sheet.
    virtual void AddOptionPages(COptionsSheet& sheet) { (void)sheet; }
    virtual ~CWindowWithSettings() = default;
};

// The settings side of a window held through another of its interfaces; null for a missing
// window or one without settings.
template <class Window>
CWindowWithSettings* SettingsSide(Window* window) {
    static_assert(std::is_polymorphic_v<Window>, "a cross-cast needs a polymorphic type");
    return dynamic_cast<CWindowWithSettings*>(window);
}

// Caption of the options sheet.
inline constexpr const char* kOptionsSheetCaption = WINDOW_TEXT("Options", "Settings");

// One run of the options sheet over the two panes that own pages (either may be missing): the
// tree fills its pages, then the list; the list's pages are added first, then the tree's;
// `showModal` runs the sheet and returns its result. A non-zero result (OK) hands the final
// "changed" value to the tree, then to the list; zero (Cancel) applies nothing. Returns the result.
int RunOptionPages(CWindowWithSettings* list, CWindowWithSettings* tree, COptionsSheet& sheet,
                   const std::function<int(COptionsSheet&)>& showModal);
