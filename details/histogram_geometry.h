#pragma once
// Where a bar chart's pieces go in a client rectangle, without painting: the axis, each bar's
// rectangle, its share text and caption box, and the text size.

#include <string>
#include <vector>

struct HistogramBox {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
    bool operator==(const HistogramBox&) const = default;
};

struct HistogramBar {
    HistogramBox rect;        // outlined and filled
    std::string share;        // "100%", "12.5%"; empty when not written
    HistogramBox caption;     // below the axis
    std::string captionText;  // empty when the bar has no caption
    int colorIndex = 0;
};

struct HistogramGeometry {
    int axisLeft = 0, axisRight = 0, axisY = 0;  // the axis ends just before axisRight
    int fontTenths = 0;                          // text height in tenths of a point
    std::vector<HistogramBar> bars;
};

// decimals <= 0: whole-percent shares, otherwise one decimal. colorCount 0 is taken as 1.
HistogramGeometry LayoutHistogram(int width, int height, const std::vector<float>& values,
                                  const std::vector<std::string>& labels, int decimals,
                                  int colorCount);

// The chart read out: "caption : share" for every bar, in order and joined by ", ", with the
// shares as the bars write them (a bar with no caption is named by its place, from 1).
std::string HistogramSummary(const std::vector<float>& values,
                             const std::vector<std::string>& labels, int decimals);
