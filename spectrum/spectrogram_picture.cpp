/*
 * Draws a spectrogram grid with its axes, legend and cut-off lines into an RGB picture.
 * LayoutSpectrogram fixes where the parts go, and RenderSpectrogram then paints in order: cells,
 * frame, kHz axis, legend, and last the cut-off lines, which must lie over the cells. Ticks and
 * lines both find their height through SpectrogramRowOfHz, so they agree with each other and with
 * the rows the accumulator filled. RenderAnalysedSpectrogram only turns an analysis into marks and
 * hands over its grid.
 */
#include "spectrum/spectrogram_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "spectrum/bitmap_font.h"
#include "spectrum/spectrogram_palette.h"

namespace {

constexpr int kMargin = 8;
constexpr int kLabelScale = 2;
constexpr int kTickLength = 5;
constexpr int kLabelGap = 4;
constexpr int kLegendGap = 16;
constexpr int kLegendBarWidth = 14;
// Labels closer than this (between their centres) would touch.
constexpr int kLabelSpacing = 7 * kLabelScale + 6;
constexpr int kDashOn = 10, kDashOff = 6;

// The frame lies one pixel outside the given area, so it covers no cell of the plot and no level
// of the legend.
void DrawFrame(RgbPicture& picture, int left, int top, int width, int height) {
    picture.Fill(left - 1, top - 1, width + 2, 1, kPictureInk);
    picture.Fill(left - 1, top + height, width + 2, 1, kPictureInk);
    picture.Fill(left - 1, top - 1, 1, height + 2, kPictureInk);
    picture.Fill(left + width, top - 1, 1, height + 2, kPictureInk);
}

// A label centred on the height y, ending at x (right-aligned) or starting at x.
void DrawLabel(RgbPicture& picture, int x, int y, const std::string& text, bool rightAligned) {
    const int left = rightAligned ? x - TextWidth(text, kLabelScale) : x;
    DrawText(picture, left, y - TextHeight(kLabelScale) / 2, text, kLabelScale, kPictureInk);
}

// The smallest step of 1, 2, 5, 10, 20... units whose labels do not touch.
int LabelStep(double pixelsPerUnit) {
    // Candidates rise, so the first that fits is the smallest. Labels need 20 pixels: 384 rows
    // over 22.05 kHz give 17.4 a kHz, so 1 is too tight and 2 is taken. The bound of 1000000 ends
    // the search when a unit is far below a pixel.
    for (int step = 1;; step *= 10)
        for (int m : {1, 2, 5})
            if (m * step * pixelsPerUnit >= kLabelSpacing || m * step >= 1000000) return m * step;
}

// Two pixels thick (the cut-off's row and the one above), edged in ink above and below so that
// it stands out on light and dark levels alike.
void DrawCutoffLine(RgbPicture& picture, const SpectrogramLayout& l, int y, Rgb colour,
                    bool dashed) {
    for (int x = 0; x < l.plotWidth; ++x) {
        // The pattern repeats every 16 columns from the plot's left edge: 0 to 9 are drawn, 10 to
        // 15 skipped.
        if (dashed && x % (kDashOn + kDashOff) >= kDashOn) continue;
        const int px = l.plotLeft + x;
        for (int dy : {-2, 1})
            if (y + dy >= l.plotTop && y + dy < l.plotTop + l.plotHeight)
                picture.Set(px, y + dy, kPictureInk);
        // Only the top needs a check here: y comes from a clamped row, so it is never below the
        // plot's last row.
        for (int dy : {-1, 0})
            if (y + dy >= l.plotTop) picture.Set(px, y + dy, colour);
    }
}

}  // namespace

SpectrogramLayout LayoutSpectrogram(int columns, int rows) {
    SpectrogramLayout l;
    // From the left: margin, a two-digit kHz label, gap, tick, and one pixel for the frame.
    // RenderSpectrogram steps back from plotLeft by the same amounts, so both must change
    // together.
    l.plotLeft = kMargin + TextWidth("88", kLabelScale) + kLabelGap + kTickLength + 1;
    // Room for the captions above and for half a label at the plot's top edge.
    l.plotTop = kMargin + TextHeight(kLabelScale) + TextHeight(kLabelScale) / 2 + 4;
    l.plotWidth = std::max(1, columns);
    l.plotHeight = std::max(1, rows);
    l.legendLeft = l.plotLeft + l.plotWidth + kLegendGap;
    l.legendWidth = kLegendBarWidth;
    l.width = l.legendLeft + l.legendWidth + kTickLength + kLabelGap +
              TextWidth("-120", kLabelScale) + kMargin;
    // The half label below the plot is for the 0 kHz label, which is centred on the plot's last
    // row.
    l.height = l.plotTop + l.plotHeight + TextHeight(kLabelScale) / 2 + kMargin + 1;
    return l;
}

int SpectrogramRowOfHz(double hz, long sampleRate, int rows) {
    if (sampleRate <= 0 || rows <= 0) return 0;
    const double bin = hz / (sampleRate / static_cast<double>(kSpectrumFftSize));
    // The same split of bins into rows as in CSpectrumAccumulator::AnalyseFrame; if one changed
    // alone, the lines would no longer meet the levels they mark. 16000 Hz at 44100 Hz is bin
    // 1486.1, and with 384 rows that is row 278.
    const double row = std::floor(bin * rows / kSpectrumBins);
    return static_cast<int>(std::clamp(row, 0.0, static_cast<double>(rows - 1)));
}

RgbPicture RenderSpectrogram(const SpectrogramGrid& grid, const SpectrogramMarks& marks) {
    // A grid whose db does not hold exactly columns * rows values counts as none, because At
    // indexes without a check. The plot then has the default size and is all pending.
    const bool haveGrid = grid.columns > 0 && grid.rows > 0 &&
                          grid.db.size() == static_cast<std::size_t>(grid.columns) * grid.rows;
    const int columns = haveGrid ? grid.columns : kSpectrogramColumns;
    const int rows = haveGrid ? grid.rows : kSpectrogramRows;
    const SpectrogramLayout l = LayoutSpectrogram(columns, rows);
    RgbPicture picture(l.width, l.height, kPictureBackground);

    const int filled = haveGrid ? std::clamp(grid.filledColumns, 0, columns) : 0;
    const bool spread = marks.complete && filled > 0;
    for (int x = 0; x < columns; ++x) {
        // With 100 of 768 columns filled, x = 767 shows column 99. Without the spread each column
        // shows itself, and those from `filled` on are pending.
        const int c =
            spread ? static_cast<int>(static_cast<std::int64_t>(x) * filled / columns) : x;
        for (int r = 0; r < rows; ++r) {
            const Rgb colour = c < filled ? PaletteColour(grid.At(c, r)) : kPicturePending;
            picture.Set(l.plotLeft + x, l.plotTop + rows - 1 - r, colour);
        }
    }
    DrawFrame(picture, l.plotLeft, l.plotTop, l.plotWidth, l.plotHeight);

    // The kHz axis, from 0 to the Nyquist frequency.
    DrawText(picture, kMargin, kMargin, "kHz", kLabelScale, kPictureInk);
    const double nyquistKhz = marks.sampleRate / 2000.0;
    if (nyquistKhz > 0) {
        const int step = LabelStep(rows / nyquistKhz);
        for (int khz = 0; khz <= nyquistKhz; khz += step) {
            const int y =
                l.plotTop + rows - 1 - SpectrogramRowOfHz(khz * 1000.0, marks.sampleRate, rows);
            picture.Fill(l.plotLeft - 1 - kTickLength, y, kTickLength, 1, kPictureInk);
            DrawLabel(picture, l.plotLeft - 1 - kTickLength - kLabelGap, y, std::to_string(khz),
                      true);
        }
    }

    // The legend: 0 dB at the top, -120 at the foot.
    const double span = kPaletteHighDb - kPaletteLowDb;
    for (int y = 0; y < rows; ++y) {
        // Each row shows the level at its middle: with 384 rows the first is about -0.16 dB and
        // the last -119.84.
        const double db = kPaletteHighDb - (y + 0.5) * span / rows;
        picture.Fill(l.legendLeft, l.plotTop + y, l.legendWidth, 1, PaletteColour(db));
    }
    DrawFrame(picture, l.legendLeft, l.plotTop, l.legendWidth, l.plotHeight);
    DrawText(picture, l.legendLeft, kMargin, "dB", kLabelScale, kPictureInk);
    const int dbStep = LabelStep(rows / span);
    for (int db = 0; db <= span; db += dbStep) {
        const int y =
            l.plotTop + static_cast<int>(std::lround(db * (rows - 1) / span));  // db below 0
        const int tickLeft = l.legendLeft + l.legendWidth + 1;
        picture.Fill(tickLeft, y, kTickLength, 1, kPictureInk);
        DrawLabel(picture, tickLeft + kTickLength + kLabelGap, y,
                  db == 0 ? "0" : "-" + std::to_string(db), false);
    }

    auto lineAt = [&](double hz) {
        return l.plotTop + rows - 1 - SpectrogramRowOfHz(hz, marks.sampleRate, rows);
    };
    // The expected line first: where both meet, the measured one stays whole.
    if (marks.sampleRate > 0 && marks.expectedCutoffHz && *marks.expectedCutoffHz > 0)
        DrawCutoffLine(picture, l, lineAt(*marks.expectedCutoffHz), kExpectedCutoffLine, true);
    if (marks.sampleRate > 0 && marks.measuredCutoffHz && *marks.measuredCutoffHz > 0)
        DrawCutoffLine(picture, l, lineAt(*marks.measuredCutoffHz), kMeasuredCutoffLine, false);
    return picture;
}

// `complete` keeps its default of true, so the columns of a short file are spread over the whole
// width.
RgbPicture RenderAnalysedSpectrogram(const SpectrumAnalysis& analysis, double expectedCutoffHz) {
    SpectrogramMarks marks;
    marks.sampleRate = analysis.sampleRate;
    if (analysis.decoded && analysis.cliff.found) marks.measuredCutoffHz = analysis.cliff.cutoffHz;
    if (expectedCutoffHz > 0) marks.expectedCutoffHz = expectedCutoffHz;
    return RenderSpectrogram(analysis.grid, marks);
}
