// The spectrogram's picture: one pixel a grid cell with the lowest band at the foot, the
// palette's ends and its lightness, the cut-off lines on the rows that hold them, columns not
// yet decoded, and the PNG file read back by Qt's own reader.
#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <set>

#include "spectrum/png_writer.h"
#include "spectrum/spectrogram_palette.h"
#include "spectrum/spectrogram_picture.h"
#include "tests/support/temp_folder.h"

namespace {

SpectrogramGrid FlatGrid(int columns, int rows, float db) {
    SpectrogramGrid grid;
    grid.columns = columns;
    grid.rows = rows;
    grid.filledColumns = columns;
    grid.db.assign(static_cast<std::size_t>(columns) * rows, db);
    return grid;
}

double Lightness(Rgb c) { return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b; }

// The image rows of one plot column that have the colour.
std::set<int> RowsOfColour(const RgbPicture& picture, const SpectrogramLayout& l, int x, Rgb c) {
    std::set<int> rows;
    for (int y = l.plotTop; y < l.plotTop + l.plotHeight; ++y)
        if (picture.At(l.plotLeft + x, y) == c) rows.insert(y);
    return rows;
}

TEST(SpectrogramPicture, EachCellIsOnePixelWithTheLowestBandAtTheFoot) {
    SpectrogramGrid grid = FlatGrid(30, 20, -120.0f);
    const auto cell = [&grid](int c, int r) -> float& {
        return grid.db[static_cast<std::size_t>(c) * grid.rows + r];
    };
    cell(0, 0) = 0.0f;   // first column, lowest band
    cell(29, 19) = -60;  // last column, the band at Nyquist
    SpectrogramMarks marks;
    marks.sampleRate = 44100;
    const RgbPicture picture = RenderSpectrogram(grid, marks);
    const SpectrogramLayout l = LayoutSpectrogram(30, 20);
    ASSERT_EQ(picture.width, l.width);
    ASSERT_EQ(picture.height, l.height);
    ASSERT_EQ(picture.rgb.size(), static_cast<std::size_t>(l.width) * l.height * 3);
    EXPECT_EQ(l.plotWidth, 30);
    EXPECT_EQ(l.plotHeight, 20);
    const int foot = l.plotTop + l.plotHeight - 1;
    EXPECT_EQ(picture.At(l.plotLeft, foot), PaletteColour(0.0));
    EXPECT_EQ(picture.At(l.plotLeft + 29, l.plotTop), PaletteColour(-60.0));
    EXPECT_EQ(picture.At(l.plotLeft + 1, foot), PaletteColour(-120.0));
    EXPECT_EQ(picture.At(l.plotLeft, l.plotTop), PaletteColour(-120.0));
    // A frame of ink just outside the plot; the margins stay white.
    EXPECT_EQ(picture.At(l.plotLeft - 1, foot), kPictureInk);
    EXPECT_EQ(picture.At(l.plotLeft + 30, l.plotTop), kPictureInk);
    EXPECT_EQ(picture.At(l.width - 1, l.height - 1), kPictureBackground);
    // The legend: 0 dB at its top, -120 at its foot.
    EXPECT_EQ(picture.At(l.legendLeft + 2, l.plotTop), PaletteColour(-120.0 / 40));
    EXPECT_EQ(picture.At(l.legendLeft + 2, foot), PaletteColour(-120.0 + 120.0 / 40));
    EXPECT_LE(l.legendLeft + l.legendWidth, l.width);
}

TEST(SpectrogramPicture, ThePaletteGoesFromDarkToLightAndClampsOutsideItsRange) {
    EXPECT_EQ(PaletteColour(-120.0), (Rgb{0, 0, 4}));
    EXPECT_EQ(PaletteColour(0.0), (Rgb{252, 255, 164}));
    EXPECT_EQ(PaletteColour(-140.0), PaletteColour(-120.0));
    EXPECT_EQ(PaletteColour(std::nan("")), PaletteColour(-120.0));
    EXPECT_EQ(PaletteColour(6.0), PaletteColour(0.0));
    // Lighter at every step, so that the levels keep their order in grey.
    double previous = -1.0;
    for (double db = -120.0; db <= 0.0; db += 0.5) {
        const double lightness = Lightness(PaletteColour(db));
        EXPECT_GE(lightness, previous) << db;
        previous = lightness;
    }
    EXPECT_GT(Lightness(PaletteColour(-60.0)), Lightness(PaletteColour(-90.0)) + 20);
}

// The solid line sits on the row the cut-off falls in, the dashed one on the expected cut-off's
// row; each is two pixels thick, edged in ink.
TEST(SpectrogramPicture, TheCutoffLinesSitOnTheRowsOfTheirFrequencies) {
    const struct {
        long rate;
        int rows;
        double measured, expected;
    } cases[] = {
        {44100, 100, 11025.0, 20500.0},  // half the Nyquist frequency
        {44100, 384, 16000.0, 19700.0},
        {48000, 384, 19500.0, 19700.0},  // near one another: both still show
        {8000, 64, 3000.0, 3800.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.measured);
        SpectrogramMarks marks;
        marks.sampleRate = c.rate;
        marks.measuredCutoffHz = c.measured;
        marks.expectedCutoffHz = c.expected;
        const RgbPicture picture = RenderSpectrogram(FlatGrid(64, c.rows, -30.0f), marks);
        const SpectrogramLayout l = LayoutSpectrogram(64, c.rows);
        const double nyquist = c.rate / 2.0;
        // Where the frequency is, as a share of the plot's height from its foot.
        auto heightOf = [&](int y) {
            return (l.plotTop + l.plotHeight - 1 - y + 0.5) / l.plotHeight * nyquist;
        };
        const std::set<int> solid = RowsOfColour(picture, l, 0, kMeasuredCutoffLine);
        ASSERT_EQ(solid.size(), 2u);
        EXPECT_EQ(*solid.rbegin() - *solid.begin(), 1);
        EXPECT_NEAR(heightOf(*solid.rbegin()), c.measured, nyquist / c.rows + 12.0);
        EXPECT_EQ(*solid.rbegin(),
                  l.plotTop + l.plotHeight - 1 - SpectrogramRowOfHz(c.measured, c.rate, c.rows));
        EXPECT_EQ(picture.At(l.plotLeft + 5, *solid.begin() - 1), kPictureInk);
        EXPECT_EQ(picture.At(l.plotLeft + 5, *solid.rbegin() + 1), kPictureInk);
        // Dashed: present at the start of the plot, absent in the first gap.
        const std::set<int> dashed = RowsOfColour(picture, l, 1, kExpectedCutoffLine);
        ASSERT_FALSE(dashed.empty());
        EXPECT_NEAR(heightOf(*dashed.rbegin()), c.expected, nyquist / c.rows + 12.0);
        EXPECT_TRUE(RowsOfColour(picture, l, 12, kExpectedCutoffLine).empty());
        // The rest of the column keeps its level.
        EXPECT_EQ(picture.At(l.plotLeft, l.plotTop + l.plotHeight - 1), PaletteColour(-30.0));
    }
}

TEST(SpectrogramPicture, TheRowOfAFrequencyFollowsTheGridsSplitOfTheBins) {
    // 2049 bins over 384 rows: bin k is in row k * 384 / 2049.
    const double binHz = 44100.0 / kSpectrumFftSize;
    EXPECT_EQ(SpectrogramRowOfHz(0.0, 44100, 384), 0);
    EXPECT_EQ(SpectrogramRowOfHz(22050.0, 44100, 384), 383);
    EXPECT_EQ(SpectrogramRowOfHz(1000 * binHz, 44100, 384), 1000 * 384 / kSpectrumBins);
    EXPECT_EQ(SpectrogramRowOfHz(30000.0, 44100, 384), 383);  // above Nyquist: the top row
    EXPECT_EQ(SpectrogramRowOfHz(-5.0, 44100, 384), 0);
}

// While the file decodes, the columns it has not reached are pending; a finished file that
// filled only some columns (shorter than a frame a column) has them spread over the width.
TEST(SpectrogramPicture, ColumnsNotYetDecodedArePendingAndAShortFileIsSpread) {
    SpectrogramGrid grid = FlatGrid(40, 30, -120.0f);
    grid.filledColumns = 10;
    for (int c = 0; c < 10; ++c)
        for (int r = 0; r < 30; ++r) grid.db[static_cast<std::size_t>(c) * 30 + r] = -10.0f * c;
    SpectrogramMarks marks;
    marks.sampleRate = 44100;
    marks.complete = false;
    const RgbPicture partial = RenderSpectrogram(grid, marks);
    const SpectrogramLayout l = LayoutSpectrogram(40, 30);
    EXPECT_EQ(partial.At(l.plotLeft + 9, l.plotTop + 5), PaletteColour(-90.0));
    EXPECT_EQ(partial.At(l.plotLeft + 10, l.plotTop + 5), kPicturePending);
    EXPECT_EQ(partial.At(l.plotLeft + 39, l.plotTop + 29), kPicturePending);

    marks.complete = true;
    const RgbPicture spread = RenderSpectrogram(grid, marks);
    for (int x : {0, 3, 4, 21, 39})
        EXPECT_EQ(spread.At(l.plotLeft + x, l.plotTop + 5), PaletteColour(-10.0 * (x / 4))) << x;

    // A file that gave no grid: the usual size, nothing but pending cells.
    const RgbPicture empty = RenderSpectrogram(SpectrogramGrid{}, SpectrogramMarks{});
    const SpectrogramLayout full = LayoutSpectrogram(kSpectrogramColumns, kSpectrogramRows);
    ASSERT_EQ(empty.width, full.width);
    ASSERT_EQ(empty.height, full.height);
    EXPECT_EQ(empty.At(full.plotLeft, full.plotTop), kPicturePending);
}

TEST(SpectrogramPicture, TheKhzAxisHasATickForEveryLabel) {
    SpectrogramMarks marks;
    marks.sampleRate = 44100;
    const RgbPicture picture = RenderSpectrogram(FlatGrid(50, 384, -50.0f), marks);
    const SpectrogramLayout l = LayoutSpectrogram(50, 384);
    // 384 rows for 22 kHz: labels every 2 kHz; no tick at the odd ones.
    for (int khz = 0; khz <= 22; ++khz) {
        const int y = l.plotTop + l.plotHeight - 1 - SpectrogramRowOfHz(khz * 1000.0, 44100, 384);
        EXPECT_EQ(picture.At(l.plotLeft - 3, y) == kPictureInk, khz % 2 == 0) << khz;
    }
}

TEST(PngWriter, QtReadsBackEveryPixel) {
    SpectrogramGrid grid = FlatGrid(97, 61, -120.0f);
    for (std::size_t i = 0; i < grid.db.size(); ++i)
        grid.db[i] = static_cast<float>(-120.0 + std::fmod(i * 7.31, 125.0));
    SpectrogramMarks marks;
    marks.sampleRate = 48000;
    marks.measuredCutoffHz = 16000;
    marks.expectedCutoffHz = 19000;
    const RgbPicture picture = RenderSpectrogram(grid, marks);
    const std::string png = EncodePng(picture);
    QImage image;
    ASSERT_TRUE(image.loadFromData(reinterpret_cast<const uchar*>(png.data()),
                                   static_cast<int>(png.size()), "PNG"));
    ASSERT_EQ(image.width(), picture.width);
    ASSERT_EQ(image.height(), picture.height);
    EXPECT_FALSE(image.hasAlphaChannel());
    int wrong = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const QRgb p = image.pixel(x, y);
            const Rgb want = picture.At(x, y);
            if (qRed(p) != want.r || qGreen(p) != want.g || qBlue(p) != want.b) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
}

TEST(PngWriter, WritesInPlaceOfAnOldFileAndLeavesNothingBehindOnAFailure) {
    TempFolder folder("png");
    const RgbPicture picture(3, 2, Rgb{10, 20, 30});
    const std::string path = folder / "a.png";
    ASSERT_TRUE(WriteBytes(path, "old"));
    EXPECT_EQ(WritePngFile(path, picture), 0);
    EXPECT_EQ(ReadBytes(path), EncodePng(picture));
    ASSERT_TRUE(WriteBytes(folder / "file", "x"));
    EXPECT_EQ(WritePngFile(folder / "file/b.png", picture), ENOTDIR);
    EXPECT_EQ(WritePngFile(folder / "none/b.png", picture), ENOENT);
    EXPECT_EQ(NamesInFolder(folder.Path()), (std::vector<std::string>{"a.png", "file"}));
}

}  // namespace
