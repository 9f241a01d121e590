/*
 * Turns a window size and a list of values into pixel boxes and texts for a bar chart, and the
 * same values into one line of text. Both results take their shares from the same sum and number
 * format, so what is read out agrees with what is drawn.
 */
#include "details/histogram_geometry.h"

#include <algorithm>
#include <cstdio>

namespace {

std::string ShareText(double share, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, decimals <= 0 ? "%.0f%%" : "%.1f%%", share);
    return text;
}

double Sum(const std::vector<float>& values) {
    double sum = 0;
    for (float v : values) sum += v;
    return sum;
}

}  // namespace

HistogramGeometry LayoutHistogram(int width, int height, const std::vector<float>& values,
                                  const std::vector<std::string>& labels, int decimals,
                                  int colorCount) {
    HistogramGeometry g;
    // Must come before the division by n and the reading of the largest value, neither of which is
    // defined for an empty list.
    if (values.empty()) return g;
    const int top = 10;
    const int x0 = 10;
    const int base = height - 25;
    const unsigned n = static_cast<unsigned>(values.size());
    // A window narrower than its margins has no room for bars: they collapse rather than wrap
    // around as an unsigned quotient would.
    const int w = width > 20 ? static_cast<int>(static_cast<unsigned>(width - 20) / n) : 0;
    g.axisLeft = x0;
    g.axisRight = width - 10;
    g.axisY = base;
    g.fontTenths = std::min(3 * w, 80);

    const float max = *std::max_element(values.begin(), values.end());
    // Equal nonzero values (a one-bar chart, three equal counts) stand at full height.
    const float scale = max > 0 ? static_cast<float>(top - base) / max : 0.0f;
    const double sum = Sum(values);

    for (unsigned j = 0; j < n; ++j) {
        HistogramBar bar;
        bar.colorIndex =
            colorCount > 0 ? static_cast<int>(j % static_cast<unsigned>(colorCount)) : 0;
        // The scale is negative because y grows downwards. With height 135 the base is 110; for a
        // maximum of 50 the scale is -2, so a value of 25 gets its top at 60.
        const int barTop = static_cast<int>(scale * values[j] + static_cast<float>(base));
        const int left = x0 + static_cast<int>(j) * w;
        // The extra pixel makes neighbours share an outline: at w = 100 the first bar spans 10 to
        // 111 and the second starts at 110.
        bar.rect = {left, barTop, x0 + static_cast<int>(j + 1) * w + 1, base + 1};
        // A bar of ten pixels or less gets no share text.
        if (sum > 0 && bar.rect.bottom - bar.rect.top > 10)
            bar.share = ShareText(values[j] * 100.0 / sum, decimals);
        bar.caption = {bar.rect.left, base + 5, bar.rect.right, base + 25};
        if (j < labels.size()) bar.captionText = labels[j];
        g.bars.push_back(std::move(bar));
    }
    return g;
}

std::string HistogramSummary(const std::vector<float>& values,
                             const std::vector<std::string>& labels, int decimals) {
    const double sum = Sum(values);
    std::string summary;
    for (std::size_t j = 0; j < values.size(); ++j) {
        if (!summary.empty()) summary += ", ";
        // A bar without a caption is read by its place.
        std::string caption = j < labels.size() ? labels[j] : std::string();
        while (!caption.empty() && caption.back() == ' ') caption.pop_back();
        summary += caption.empty() ? std::to_string(j + 1) : caption;
        // A sum of zero gives every bar a zero share instead of dividing by it.
        summary += " : " + ShareText(sum > 0 ? values[j] * 100.0 / sum : 0.0, decimals);
    }
    return summary;
}
