#pragma once
// What each fuzz target does with one input, shared with the regression test that replays every
// input the fuzzer ever found (fuzz/regressions/<target>/) in the normal test run.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "engine/integrity_scan.h"
#include "engine/mp3_file.h"
#include "engine/mp3_texts.h"
#include "engine/scan_error.h"
#include "settings/ini_file.h"
#include "settings/list_settings.h"
#include "settings/mainframe_settings.h"
#include "settings/tree_settings.h"
#include "settings/view_settings.h"
#include "spectrum/cutoff_verdict.h"
#include "spectrum/spectrum_analysis.h"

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

// The scan with the integrity report gathered, a partial walk then a full one on the same
// collector, the music CRC asked for. Returns false when the problems are not in their order
// (most severe first).
inline bool IntegrityBytes(const std::uint8_t* data, std::size_t size) {
    CMp3File file;
    if (!file.OpenMemory(data, size, "fuzz.mp3")) return true;
    CIntegrityScan scan(file);
    Mp3Result result{};
    Mp3Texts texts;
    IntegrityOptions options;
    options.checkMusicCrc = true;
    for (int limit : {3, -1}) {
        try {
            if (!file.ProcessFrames(result, limit, nullptr)) return true;
        } catch (const Mp3Error&) {
            return true;
        }
        MakeTexts(texts, result, false);
        const IntegrityReport report = scan.Finish(result, texts, options);
        if (report.problems.size() > 1 &&
            report.problems[0].severity < report.problems.back().severity)
            return false;
    }
    return true;
}

// The spectrum's decoder path with a small spectrogram, and the verdict on what it measured.
// Returns false when the progress it reports leaves 0..1.
inline bool DecodeBytes(const std::uint8_t* data, std::size_t size) {
    SpectrumOptions options;
    options.gridColumns = 8;
    options.gridRows = 16;
    int calls = 0;
    bool inRange = true;
    options.progress = [&](double share) {
        if (!(share >= 0.0 && share <= 1.0)) inRange = false;
        return inRange && ++calls < 1000;
    };
    const SpectrumAnalysis analysis = AnalyseSpectrumMemory(data, size, options);
    JudgeSpectrum(analysis, ExpectedCutoffHz(128, analysis.sampleRate, 0));
    return inRange;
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
