#pragma once
// Group "mainframe": the main window's normal (not maximized) rectangle in screen pixels and
// whether it starts maximized.

class CIniFile;

inline constexpr const char* kMainFrameGroup = "mainframe";

struct MainFrameSettings {
    int left = 10;
    int top = 50;
    int right = 1000;
    int bottom = 600;
    int maximize = 0;

    void Load(const CIniFile& ini);
    void Save(CIniFile& ini) const;

    bool operator==(const MainFrameSettings&) const = default;
};
