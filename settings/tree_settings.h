#pragma once
// Group "tree_settings": the folder the tree opens at start-up and whether it remembers the last.

#include <functional>
#include <string>

class CIniFile;

inline constexpr const char* kTreeGroup = "tree_settings";

struct TreeSettings {
    std::string initDir;  // "initdir"
    int useRecent = 0;    // "userecent": store the folder selected at exit as the next start folder

    // A missing or empty "initdir" becomes desktopDirectory(), asked only then.
    void Load(const CIniFile& ini, const std::function<std::string()>& desktopDirectory);
    // "initdir", then "userecent".
    void Save(CIniFile& ini) const;

    bool operator==(const TreeSettings&) const = default;
};
