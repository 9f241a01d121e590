#pragma once
// What each fuzz target does with one input, shared with the regression test that replays every
// input the fuzzer ever found (fuzz/regressions/<target>/) in the normal test run.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "engine/mp3_file.h"
#include "engine/mp3_texts.h"
#include "engine/scan_error.h"
#include "settings/ini_file.h"
#include "settings/list_settings.h"
#include "settings/mainframe_settings.h"
#include "settings/tree_settings.h"
#include "settings/view_settings.h"

namespace fuzz_replay {

// The whole scan of one file over arbitrary bytes, as the list worker runs it: the check from
// the middle, then a partial scan and a full one on the same object.
inline void ScanBytes(const std::uint8_t* data, std::size_t size) {
    {
        CMp3File probe;
        probe.IsMp3Memory(data, size);
    }
    CMp3File file;
    if (!file.OpenMemory(data, size, "fuzz.mp3")) return;
    Mp3Result result{};
    Mp3Texts texts;
    for (int limit : {3, -1}) {
        try {
            if (file.ProcessFrames(result, limit, nullptr)) MakeTexts(texts, result, limit < 0);
        } catch (const Mp3Error&) {
            return;
        }
    }
}

// A settings file of arbitrary bytes: read, every window's keys loaded from it, written again.
// What the program writes must read back as itself; returns false when it does not.
inline bool SettingsBytes(const std::uint8_t* data, std::size_t size) {
    CIniFile ini("fuzz.ini");
    {
        std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
        ini.ReadFrom(in);
    }
    ListSettings list;
    ColumnWidths widths{};
    list.Load(ini, widths);
    TreeSettings tree;
    tree.Load(ini, [] { return std::string("/desktop"); });
    MainFrameSettings frame;
    frame.Load(ini);
    ViewSettings view;
    view.Load(ini);

    std::ostringstream once;
    ini.WriteTo(once);
    CIniFile again("fuzz.ini");
    std::istringstream in(once.str());
    again.ReadFrom(in);
    std::ostringstream twice;
    again.WriteTo(twice);
    return once.str() == twice.str();
}

}  // namespace fuzz_replay
