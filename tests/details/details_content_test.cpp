// What the details window shows of a record, where its charts go and how a chart lays out its
// bars, all without a display.
#include "details/details_content.h"

#include <gtest/gtest.h>

#include "details/histogram_geometry.h"

namespace {

// The counts agree with each other: the two bitrates add up to the 4500 frames, as do the two mode
// extension counts, and the three block counts add up to 18000, which is 4500 frames of 2 granules
// and 2 channels.
Mp3Result JointStereoRecord() {
    Mp3Result r{};
    r.layer = 3;
    r.lsf = 0;
    r.sampleRate = 44100;
    r.channels = 2;
    r.mode = 1;
    r.frames = 4500;
    r.bitrateHist[9] = 4000;
    r.bitrateHist[11] = 500;
    r.longGranules = 17000;
    r.shortGranules = 900;
    r.mixedGranules = 100;
    r.modeExtCount[0] = 10;
    r.modeExtCount[2] = 4490;
    r.maxReservoir = 511;
    r.padding = 1;
    r.original = 1;
    r.lastFrameWhole = 1;
    r.allFramesRead = 1;
    return r;
}

TEST(DetailsContent, RowsCarryTheLabelsExactlyAndTheRecordsValues) {
    const DetailsContent c = MakeDetailsContent(JointStereoRecord());
    // The trailing blanks in some labels are part of the comparison, so trimming them in the
    // content would fail here.
    const std::vector<std::string> labels = {
        "Type",          "Bitrate Moyen  ", "Mode",     "Fréquence", "Nombre of Trames", "Durée ",
        "Réservoir Max", "Erreur Sync",     "Renfort ", "Réparat°",  "Codeur "};
    // Stops the test on a wrong row count, because the loop below indexes c.rows by the expected
    // labels.
    ASSERT_EQ(c.rows.size(), labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) EXPECT_EQ(c.rows[i].first, labels[i]) << i;
    EXPECT_EQ(c.rows[3].second, "44100Hz");  // no blank before the unit
    EXPECT_EQ(c.rows[6].second, "511");
    EXPECT_EQ(c.rows[2].second, "joint stereo");
}

TEST(DetailsContent, FlagsFollowTheirFieldsInTheWindowsOrder) {
    Mp3Result r = JointStereoRecord();
    // The shared record has these three set. Clearing them leaves all the fields tested below at
    // zero, so each pass has a single nonzero one.
    r.padding = 0;
    r.original = 0;
    r.lastFrameWhole = 0;
    struct Case {
        // A pointer to member lets one loop set a different field of the record on each pass.
        int32_t Mp3Result::*field;
        std::size_t flag;
    };
    const Case cases[] = {{&Mp3Result::xingFound, 0}, {&Mp3Result::vbr, 1},
                          {&Mp3Result::padding, 2},   {&Mp3Result::scalefacScale, 3},
                          {&Mp3Result::scfsi, 4},     {&Mp3Result::original, 5},
                          {&Mp3Result::copyright, 6}, {&Mp3Result::lastFrameWhole, 7}};
    for (const Case& c : cases) {
        Mp3Result one = r;
        one.*(c.field) = 7;  // any nonzero count ticks the box
        // Every flag is looked at on each pass, not only the expected one, so two fields wired to
        // swapped boxes or to a common box would be found.
        const DetailsContent content = MakeDetailsContent(one);
        for (std::size_t i = 0; i < content.flags.size(); ++i)
            EXPECT_EQ(content.flags[i], i == c.flag) << kDetailsFlagTexts[c.flag] << " / " << i;
    }
}

TEST(DetailsContent, JointStereoChartOnlyForModesOtherThanMonoAndStereo) {
    const struct {
        int mode;
        bool shown;
    } cases[] = {{0, false}, {1, true}, {2, true}, {3, false}};
    // Mode 2, dual channel in the MPEG header, shows the chart as well: only 0 and 3 hide it.
    for (const auto& c : cases) {
        Mp3Result r = JointStereoRecord();
        r.mode = c.mode;
        EXPECT_EQ(MakeDetailsContent(r).showStereo, c.shown) << c.mode;
    }
}

TEST(DetailsContent, ChartValuesAndBitrateCaptionsFromTheStreamsTableRow) {
    const DetailsContent c = MakeDetailsContent(JointStereoRecord());
    // The order is long, short, mixed; the stereo values follow the mode extension from 0 to 3,
    // with zero counts kept so that each bar holds its place.
    EXPECT_EQ(c.blockValues, (std::vector<float>{17000, 900, 100}));
    EXPECT_EQ(c.stereoValues, (std::vector<float>{10, 0, 4490, 0}));
    ASSERT_EQ(c.bitrateValues.size(), 16u);
    EXPECT_EQ(c.bitrateValues[9], 4000);
    ASSERT_EQ(c.bitrateCaptions.size(), 15u);  // the sixteenth bar has none
    EXPECT_EQ(c.bitrateCaptions[0], "Free");
    EXPECT_EQ(c.bitrateCaptions[1], "32");
    EXPECT_EQ(c.bitrateCaptions[9], "128");
    EXPECT_EQ(c.bitrateCaptions[14], "320");

    // Only lsf and the sample rate change, so the new captions come from the other table row and
    // not from the counts.
    Mp3Result mpeg2 = JointStereoRecord();
    mpeg2.lsf = 1;
    mpeg2.sampleRate = 22050;
    const DetailsContent low = MakeDetailsContent(mpeg2);
    EXPECT_EQ(low.bitrateCaptions[1], "8");
    EXPECT_EQ(low.bitrateCaptions[14], "160");

    // An all-zero record names no layer: no caption is made up, nothing is read out of range.
    const DetailsContent empty = MakeDetailsContent(Mp3Result{});
    ASSERT_EQ(empty.bitrateCaptions.size(), 15u);
    EXPECT_EQ(empty.bitrateCaptions[1], "");
}

TEST(DetailsLayout, ChartsShareTheRightColumnOnlyWithJointStereo) {
    // W = 567, G = 280: x1 = 384, right column from 389 to 557, H = 250, h = 125.
    const ChartLayout both = LayoutCharts(567, 280, true);
    // The left chart ends at 10 + 369 = 379, five pixels before x1. Its bottom, 20 + 250 = 270, is
    // shared by the right column.
    EXPECT_EQ(both.bitrate, (ChartRect{10, 20, 369, 250}));
    // Down the right column, the block chart ends at 20 + 118 = 138, the stereo caption takes 141
    // to 153, and the stereo chart runs from 154 to 154 + 116 = 270. The pieces must not overlap.
    EXPECT_EQ(both.block, (ChartRect{389, 20, 168, 118}));
    EXPECT_EQ(both.stereo, (ChartRect{389, 154, 168, 116}));
    EXPECT_EQ(both.stereoCaption, (ChartRect{389, 141, 168, 12}));
    EXPECT_EQ(both.blockCaption, (ChartRect{389, 7, 168, 12}));
    EXPECT_LT(both.block.y + both.block.height, both.stereo.y);

    const ChartLayout blockOnly = LayoutCharts(567, 280, false);
    // Without the stereo chart the block chart gets the whole height of 250, and the bitrate chart
    // does not move.
    EXPECT_EQ(blockOnly.block, (ChartRect{389, 20, 168, 250}));
    EXPECT_EQ(blockOnly.bitrate, both.bitrate);
}

TEST(HistogramGeometry, OneBarOfSixteenTakesTheWholeHeightAndTheOnlyShare) {
    std::vector<float> values(16, 0.0f);
    values[9] = 40;
    // Ten pixels are kept free on each side, which leaves 320 for 16 bars of 20. Bar 9 starts at
    // 10 + 9 * 20 = 190 and ends at 211, one past its 20 pixels, because neighbours share a border
    // column. The axis lies 25 pixels above the bottom.
    const HistogramGeometry g = LayoutHistogram(340, 100, values, {}, 0, 2);
    ASSERT_EQ(g.bars.size(), 16u);
    EXPECT_EQ(g.axisY, 75);
    EXPECT_EQ(g.fontTenths, 60);  // 20-pixel bars: 6 points
    EXPECT_EQ(g.bars[9].rect, (HistogramBox{190, 10, 211, 76}));
    EXPECT_EQ(g.bars[9].share, "100%");
    for (std::size_t j = 0; j < g.bars.size(); ++j) {
        EXPECT_EQ(g.bars[j].colorIndex, static_cast<int>(j % 2));
        if (j == 9) continue;
        // An empty bar keeps its rectangle with its top on the axis, so the bars still match the
        // values by index.
        EXPECT_EQ(g.bars[j].rect.top, 75) << j;  // flat
        EXPECT_EQ(g.bars[j].share, "") << j;
    }
    EXPECT_EQ(g.bars[1].rect.left, g.bars[0].rect.right - 1);  // a shared border column
}

TEST(HistogramGeometry, SharesDecimalsCaptionsAndFontCap) {
    const struct {
        std::vector<float> values;
        std::vector<std::string> labels;
        int decimals;
        std::vector<std::string> shares;
        std::vector<std::string> captions;
    } cases[] = {
        // Three captions for four values: the fourth bar has none.
        {{3, 1, 0, 0}, {"ss", "is", "ms"}, 1, {"75.0%", "25.0%", "", ""}, {"ss", "is", "ms", ""}},
        {{2, 1}, {"long", "court"}, 0, {"67%", "33%"}, {"long", "court"}},
        // All zero: flat bars, no shares, captions still drawn.
        {{0, 0, 0}, {"long", "court", "mixé "}, 1, {"", "", ""}, {"long", "court", "mixé "}},
        // Equal nonzero counts stand at full height, each with its share.
        {{5, 5, 5}, {}, 1, {"33.3%", "33.3%", "33.3%"}, {"", "", ""}},
    };
    for (const auto& c : cases) {
        const HistogramGeometry g = LayoutHistogram(200, 300, c.values, c.labels, c.decimals, 2);
        ASSERT_EQ(g.bars.size(), c.values.size());
        // The narrowest bars here are (200 - 20) / 4 = 45 pixels wide; three tenths of that is
        // 13.5 points, so the cap of 8 applies in each case.
        EXPECT_EQ(g.fontTenths, 80);  // wide bars keep 8 points
        for (std::size_t j = 0; j < g.bars.size(); ++j) {
            EXPECT_EQ(g.bars[j].share, c.shares[j]) << j;
            EXPECT_EQ(g.bars[j].captionText, c.captions[j]) << j;
            EXPECT_EQ(g.bars[j].caption.top, g.axisY + 5);
        }
    }
}

TEST(HistogramGeometry, TextSizeIsThreeTenthsOfAPointPerBarPixelUpToEightPoints) {
    const struct {
        int width;  // 16 bars in width - 20 pixels
        // The width is rounded down: 980 / 16 gives 61. The size is three times that in tenths of
        // a point, held at 80: 26 pixels give 78, while 27 would give 81 and stop at 80.
        int barWidth, tenths;
    } cases[] = {{340, 20, 60}, {436, 26, 78}, {452, 27, 80}, {1000, 61, 80}, {36, 1, 3}};
    for (const auto& c : cases) {
        const HistogramGeometry g =
            LayoutHistogram(c.width, 200, std::vector<float>(16, 1.0f), {}, 0, 2);
        // The one taken off is the border column that a bar shares with its neighbour.
        EXPECT_EQ(g.bars[0].rect.right - g.bars[0].rect.left - 1, c.barWidth) << c.width;
        EXPECT_EQ(g.fontTenths, c.tenths) << c.width;
        EXPECT_EQ(g.axisLeft, 10);
        EXPECT_EQ(g.axisRight, c.width - 10);
    }
}

TEST(HistogramGeometry, SharesOnlyInBarsTallerThanTenPixelsAndNoWrapInATinyWindow) {
    // 100 pixels high: bars run from 10 to 75; a share of 1/66 of that height is too flat.
    const HistogramGeometry g = LayoutHistogram(100, 100, {100, 10}, {}, 0, 1);
    EXPECT_EQ(g.bars[0].rect.top, 10);
    EXPECT_EQ(g.bars[0].share, "91%");
    EXPECT_LE(g.bars[1].rect.bottom - g.bars[1].rect.top, 10);
    EXPECT_EQ(g.bars[1].share, "");

    // Five pixels are less than the two side margins together, so the width left for bars is
    // negative. Each bar must shrink to its border column and not turn inside out.
    const HistogramGeometry tiny = LayoutHistogram(5, 5, {1, 2, 3}, {}, 0, 1);
    for (const HistogramBar& bar : tiny.bars) EXPECT_EQ(bar.rect.right - bar.rect.left, 1);
    // With no values there is no bar width to divide out, and the result is an empty list.
    EXPECT_TRUE(LayoutHistogram(100, 100, {}, {}, 0, 1).bars.empty());
}

}  // namespace
