#pragma once
// Group "view_settings": the splitter bar's position, captured when the view is destroyed.

#include <optional>

class CIniFile;

inline constexpr const char* kViewGroup = "view_settings";

struct ViewSettings {
    static constexpr int kSplitterPosAtConstruction = 180;

    // What the view holds; saved as "splitter_pos".
    int splitterPos = kSplitterPosAtConstruction;
    // What the last run saved, for a view that restores the bar; the bar's own start position
    // does not depend on it unless the view chooses so. Empty when nothing was stored.
    std::optional<int> storedSplitterPos;

    void Load(const CIniFile& ini);
    void Save(CIniFile& ini) const;
};
