// The bar chart as painted: bar colours in turn, a single full-height bar with its share, and the
// same sharp picture on a screen with two device pixels per pixel.
#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <algorithm>
#include <set>

#include "details/histogram.h"
#include "details/histogram_geometry.h"
#include "gui_test_support.h"

namespace {

const QColor kDark(52, 114, 212);
const QColor kLight(81, 150, 247);

// A chart whose client area (inside its thin border) is clientWidth x clientHeight.
struct Chart {
    CHistogram widget{0};
    int border = 0;
    Chart(const std::vector<float>& values, int clientWidth, int clientHeight) {
        widget.SetValues(values);
        border = widget.frameWidth();
        widget.resize(clientWidth + 2 * border, clientHeight + 2 * border);
    }
    QImage Render(int ratio) {
        QImage image(widget.size() * ratio, QImage::Format_ARGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::magenta);  // anything left unpainted shows
        widget.render(&image);
        return image;
    }
    // The colour at client pixel (x, y).
    QColor At(const QImage& image, int x, int y, int ratio = 1) const {
        return image.pixelColor((border + x) * ratio, (border + y) * ratio);
    }
    QColor Base() const { return widget.palette().color(QPalette::Base); }
};

std::vector<float> SingleBar() {
    std::vector<float> values(16, 0.0f);
    values[9] = 40;
    return values;
}

TEST(HistogramPaint, ASingleBarFillsTheWholeHeightAndTheOthersLieFlat) {
    Chart chart(SingleBar(), 340, 100);
    const QImage image = chart.Render(1);
    // 20-pixel bars from x = 10; bar 9 runs from 190 to 210, from 10 down to the axis at 75.
    const int middle = 200;
    EXPECT_EQ(chart.At(image, middle, 9), chart.Base()) << "nothing above the top margin";
    EXPECT_EQ(chart.At(image, middle, 10), QColor(Qt::black)) << "the outline's top row";
    for (int y : {12, 30, 70}) EXPECT_EQ(chart.At(image, middle, y), kLight) << y;  // odd bar
    EXPECT_EQ(chart.At(image, middle, 75), QColor(Qt::black)) << "the axis";
    EXPECT_EQ(chart.At(image, 190, 20), QColor(Qt::black)) << "left border column";
    EXPECT_EQ(chart.At(image, 210, 20), QColor(Qt::black)) << "right border, shared with bar 10";
    // Its share is written in white somewhere in the middle of the bar.
    bool white = false;
    for (int y = 30; y < 55 && !white; ++y)
        for (int x = 186; x < 215 && !white; ++x)
            white = chart.At(image, x, y) == QColor(Qt::white);
    EXPECT_TRUE(white) << "the 100% text";
    // Flat bars: nothing above the axis.
    for (int x : {20, 100, 250, 320}) EXPECT_EQ(chart.At(image, x, 70), chart.Base()) << x;
    EXPECT_EQ(chart.At(image, 5, 75), chart.Base()) << "the axis starts 10 pixels in";
    EXPECT_EQ(chart.At(image, 331, 75), chart.Base()) << "and ends 10 pixels before the edge";
    EXPECT_EQ(chart.At(image, 329, 75), QColor(Qt::black));
}

TEST(HistogramPaint, BarsTakeTheColoursInTurn) {
    const std::vector<float> values = {4, 4, 4, 4, 4, 4};
    struct Case {
        std::vector<QColor> colors;
        std::vector<QColor> expected;
    };
    const QColor a(100, 202, 42), b(130, 227, 61), c(10, 20, 30);
    const Case cases[] = {
        {{}, {kDark, kLight, kDark, kLight, kDark, kLight}},  // the defaults
        {{a, b}, {a, b, a, b, a, b}},
        {{a, b, c}, {a, b, c, a, b, c}},
    };
    for (const Case& k : cases) {
        Chart chart(values, 320, 200);
        if (!k.colors.empty()) chart.widget.m_colors = k.colors;
        const QImage image = chart.Render(1);
        // 50-pixel bars from x = 10: look near the bottom of each, clear of the share text.
        for (std::size_t j = 0; j < values.size(); ++j)
            EXPECT_EQ(chart.At(image, 10 + 50 * static_cast<int>(j) + 3, 170), k.expected[j]) << j;
    }
}

TEST(HistogramPaint, TwoDevicePixelsPerPixelGiveTheSameSharpBars) {
    std::vector<float> values = SingleBar();
    values[3] = 15;
    values[12] = 1;  // a bar too low for its share
    Chart chart(values, 340, 160);
    const HistogramGeometry g = LayoutHistogram(340, 160, values, {}, 0, 2);
    const QImage plain = chart.Render(1);
    const QImage sharp = chart.Render(2);
    ASSERT_EQ(sharp.size(), plain.size() * 2);
    // Outside the texts every pixel becomes a 2x2 block of the very same colour: no blur, no
    // seams, no half-covered borders.
    for (int y = 0; y < g.axisY + 2; ++y) {
        for (int x = 0; x < 340; ++x) {
            const auto inText = [&](const HistogramBar& bar) {
                return !bar.share.empty() && x > bar.rect.left && x < bar.rect.right - 1 &&
                       y > bar.rect.top && y < bar.rect.bottom - 1;
            };
            if (std::any_of(g.bars.begin(), g.bars.end(), inText)) continue;
            const QColor expected = chart.At(plain, x, y);
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    ASSERT_EQ(
                        sharp.pixelColor((chart.border + x) * 2 + dx, (chart.border + y) * 2 + dy),
                        expected)
                        << "at " << x << "," << y;
        }
    }
    // Above its text the tall bar holds its fill colour alone, in every device pixel.
    std::set<QRgb> seen;
    for (int y = 2 * (chart.border + 11); y < 2 * (chart.border + 30); ++y)
        for (int x = 2 * (chart.border + 191); x < 2 * (chart.border + 210); ++x)
            seen.insert(sharp.pixel(x, y));
    EXPECT_EQ(seen, (std::set<QRgb>{kLight.rgb()}));
}

}  // namespace
