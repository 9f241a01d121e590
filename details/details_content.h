#pragma once
// What the details window shows of one scan result, worked out without any window: the attribute
// rows, the ticked flags, the chart values and captions, and where the charts go.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/mp3_result.h"
#include "platform/runtime/window_text.h"

struct DetailsContent {
    std::vector<std::pair<std::string, std::string>> rows;  // label, value
    // In the order of kDetailsFlagTexts.
    std::array<bool, 8> flags{};
    bool showStereo = true;  // the joint-stereo chart and its caption
    std::vector<float> blockValues;
    std::vector<float> stereoValues;
    std::vector<float> bitrateValues;
    std::vector<std::string> bitrateCaptions;
};

// As written; the dialog shows them in the interface's language.
inline constexpr std::array<const char*, 8> kDetailsFlagTexts = {
    WINDOW_TEXT("Details", "En-tête Xing"), WINDOW_TEXT("Details", "Vbr (estimation)"),
    WINDOW_TEXT("Details", "Delayage"),     WINDOW_TEXT("Details", "Répartition des défauts"),
    WINDOW_TEXT("Details", "Scfsi"),        WINDOW_TEXT("Details", "Original"),
    WINDOW_TEXT("Details", "Copyright"),    WINDOW_TEXT("Details", "Complet")};

DetailsContent MakeDetailsContent(const Mp3Result& result);

struct ChartRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ChartRect&) const = default;
};

struct ChartLayout {
    ChartRect bitrate;
    ChartRect block;
    ChartRect stereo;         // meaningful only with the joint-stereo chart shown
    ChartRect stereoCaption;  // likewise
    ChartRect blockCaption;
};

// clientWidth: the window's client width; groupTop: top of the "Informations" box, both in
// client pixels.
ChartLayout LayoutCharts(int clientWidth, int groupTop, bool showStereo);
