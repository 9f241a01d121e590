// The details dialog as painted in a light and in dark palettes: the attribute list's rows, the
// shares written in the bars and the captions under them, each read from the pixels against its
// own background; the light palette's colours as they always were; what a screen reader hears of
// the charts.

#include <gtest/gtest.h>

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTreeWidget>
#include <string>
#include <vector>

#include "details/histogram.h"
#include "details/histogram_geometry.h"
#include "details/info_dialog.h"
#include "frame_writer.h"
#include "gui_test_support.h"
#include "tests/details/spectrum_files.h"
#include "tests/support/text_contrast.h"

namespace {

using namespace tavlero_test;

// Joint stereo at two bitrates, so each chart has more than one bar with a share written in it.
const Mp3Result& Record() {
    // A function-local static is built on first use and kept, so the stream is written and scanned
    // once, and the pointer handed to each dialog stays valid for as long as that dialog lives.
    static const Mp3Result record = [] {
        FrameSpec high;
        high.bitrateIndex = 11;  // 192 kbps
        Bytes bytes = Frames(FrameSpec{}, 600);
        const Bytes more = Frames(high, 400);
        // Both runs go into one stream, so the bitrate changes partway through and two bars of the
        // bitrate chart are filled.
        bytes.insert(bytes.end(), more.begin(), more.end());
        return ScanOf(WriteTestFile("palette_joint.mp3", bytes));
    }();
    return record;
}

struct Dialog {
    // Must stay declared before the dialog, which is given its address: members are built in this
    // order and destroyed in reverse, so the owner outlives the dialog.
    CMessageRecorder owner;
    CInfoDlg dialog;
    Dialog() : dialog("palette_joint.mp3", &Record(), &owner) {
        dialog.show();
        // Pending events are handled before any test grabs pixels or asks for positions.
        ProcessEvents();
    }
};

TEST(DetailsPalette, TheAttributeRowsReadInEachPaletteAndKeepTheirLightColours) {
    for (const NamedPalette& c : LightAndDarkPalettes()) {
        SCOPED_TRACE(c.name);
        // Set before the dialog is built, so this test covers a dialog that starts in the palette;
        // the change under an open dialog has its own test.
        CAppPalette theme(c.palette);
        Dialog d;
        QTreeWidget* list = d.dialog.List();
        list->resize(list->width(), 400);  // every row in sight
        ProcessEvents();
        // The viewport is grabbed without the header. visualItemRect gives viewport coordinates
        // too, so the row rectangles fit the image without an offset.
        const QImage shot = list->viewport()->grab().toImage();
        ASSERT_EQ(list->topLevelItemCount(), 11);
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            const QRect r = list->visualItemRect(list->topLevelItem(row));
            for (int column = 0; column < 2; ++column) {
                SCOPED_TRACE(list->topLevelItem(row)->text(column).toStdString());
                const int left = list->header()->sectionViewportPosition(column);
                // One pixel is cut from each side, so that the edges of neighbouring cells do not
                // count as text or background.
                const QRect cell(left + 1, r.top() + 1, list->columnWidth(column) - 2,
                                 r.height() - 2);
                const TextContrast m = MeasureText(shot, cell);
                EXPECT_GT(m.textPixels, 3);
                EXPECT_GE(m.ratio, kReadableContrast)
                    << m.text.name().toStdString() << " on " << m.background.name().toStdString();
                // In a dark palette the row only has to be darker than the text colour. In a light
                // one the exact colours are fixed: even rows have the bluish tint and odd rows the
                // palette's base.
                if (IsDarkPalette(c.palette)) {
                    EXPECT_LT(RelativeLuminance(m.background),
                              RelativeLuminance(c.palette.color(QPalette::Text)))
                        << "no pale row in a dark list";
                } else {
                    EXPECT_EQ(m.background, row % 2 == 0 ? QColor(235, 235, 255)
                                                         : c.palette.color(QPalette::Base));
                }
            }
        }
    }
}

TEST(DetailsPalette, AThemeChangedWhileTheDialogIsOpenRetintsTheRows) {
    // Here the dialog comes first and the palette second, the reverse of the other tests. With the
    // order swapped, nothing would be retinted and the test would prove nothing.
    Dialog d;
    QTreeWidget* list = d.dialog.List();
    // Relies on the dark palette being second in the list.
    const NamedPalette dark = LightAndDarkPalettes()[1];
    CAppPalette theme(dark.palette);
    ProcessEvents();
    const QImage shot = list->viewport()->grab().toImage();
    // Neighbouring rows alternate between tinted and plain, so three of them cover both kinds.
    for (int row : {0, 1, 2}) {
        const QRect r = list->visualItemRect(list->topLevelItem(row));
        const TextContrast m =
            MeasureText(shot, QRect(1, r.top() + 1, list->columnWidth(0) - 2, r.height() - 2));
        EXPECT_GE(m.ratio, kReadableContrast) << row;
        // A row still painted in the light tint of 235, 235, 255 would lie far above this limit.
        EXPECT_LT(RelativeLuminance(m.background), 0.2) << row;
    }
}

TEST(DetailsPalette, TheChartsSharesAndCaptionsRead) {
    for (const NamedPalette& c : LightAndDarkPalettes()) {
        SCOPED_TRACE(c.name);
        CAppPalette theme(c.palette);
        Dialog d;
        const bool dark = IsDarkPalette(c.palette);
        int shares = 0;
        for (CHistogram* chart :
             {d.dialog.BitrateChart(), d.dialog.BlockChart(), d.dialog.StereoChart()}) {
            SCOPED_TRACE(chart->objectName().toStdString());
            const QImage shot = chart->grab().toImage();
            const QRect client = chart->contentsRect();
            // The layout is worked out again from the chart's own size, values, labels and colour
            // count, to learn where each bar and text was painted. The decimals must be those the
            // chart uses, 0 for bitrates and 1 for the others.
            const HistogramGeometry g = LayoutHistogram(
                client.width(), client.height(), chart->Values(), chart->Labels(),
                chart == d.dialog.BitrateChart() ? 0 : 1, int(chart->m_colors.size()));
            for (const HistogramBar& bar : g.bars) {
                // Turns a layout box into image coordinates. The layout starts at the corner of
                // the contents rectangle, while the grabbed image includes the widget's frame,
                // hence the shift. Bars are measured with an inset of 1 to leave out their border,
                // captions with none.
                const auto area = [&](const HistogramBox& b, int inset) {
                    return QRect(b.left + inset, b.top + inset, b.right - b.left - 2 * inset,
                                 b.bottom - b.top - 2 * inset)
                        .translated(client.topLeft());
                };
                if (!bar.share.empty()) {
                    SCOPED_TRACE(bar.share);
                    ++shares;
                    const TextContrast m = MeasureText(shot, area(bar.rect, 1));
                    EXPECT_GT(m.textPixels, 3);
                    if (dark) {
                        EXPECT_GE(m.ratio, kReadableContrast) << m.background.name().toStdString();
                    } else {  // the bars' colours as they always were
                        EXPECT_EQ(m.background, chart->m_colors[size_t(bar.colorIndex)]);
                    }
                }
                if (!bar.captionText.empty()) {
                    SCOPED_TRACE(bar.captionText);
                    const TextContrast m = MeasureText(shot, area(bar.caption, 0));
                    EXPECT_GT(m.textPixels, 3);
                    EXPECT_GE(m.ratio, kReadableContrast);
                    EXPECT_EQ(m.background, c.palette.color(QPalette::Base));
                }
            }
        }
        // Bars without a share are skipped above, so without this count the test would pass even
        // if no chart had any share to read.
        EXPECT_GE(shares, 4) << "two bitrates, two stereo modes, one block size";
    }
}

TEST(DetailsPalette, AScreenReaderHearsEachChartByItsCaptionWithItsFigures) {
    Dialog d;
    CInfoDlg& dlg = d.dialog;
    EXPECT_EQ(dlg.BitrateChart()->accessibleName(), "Bitrate");
    EXPECT_EQ(dlg.BlockChart()->accessibleName(), "Taille des Blocs");
    EXPECT_EQ(dlg.StereoChart()->accessibleName(), "Trames en Joint Stereo");
    // 600 frames at 128 kbps and 400 at 192 (the first is the LAME frame and not counted).
    const std::string bitrate = dlg.BitrateChart()->accessibleDescription().toStdString();
    // 599 of the 999 counted frames is 59.96%, spoken as 60%, and 400 of 999 is 40.04%, spoken as
    // 40%.
    EXPECT_NE(bitrate.find("128 : 60%"), std::string::npos) << bitrate;
    EXPECT_NE(bitrate.find("192 : 40%"), std::string::npos) << bitrate;
    // Empty bitrates are read out too, although the chart writes no share over a flat bar.
    EXPECT_NE(bitrate.find("Free : 0%"), std::string::npos) << bitrate;
    EXPECT_EQ(dlg.BlockChart()->accessibleDescription().toStdString(),
              "long : 100.0%, court : 0.0%, mixé : 0.0%");
}

TEST(HistogramSummary, EveryBarIsReadWithItsCaptionOrItsPlace) {
    struct Case {
        std::vector<float> values;
        std::vector<std::string> labels;
        int decimals;
        std::string expected;
    };
    // Each bar is read as caption, colon and share, parted by commas. Places count from 1, so the
    // second bar without a caption is "2". The trailing blank of "mixé " is dropped before the
    // colon, and a label with no value to go with it is not read.
    const Case cases[] = {
        {{1, 3}, {"a", "b"}, 0, "a : 25%, b : 75%"},
        {{1, 2}, {"x"}, 1, "x : 33.3%, 2 : 66.7%"},           // a bar with no caption: its place
        {{0, 0}, {"mixé ", ""}, 1, "mixé : 0.0%, 2 : 0.0%"},  // nothing counted: no division
        {{}, {"a"}, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HistogramSummary(c.values, c.labels, c.decimals), c.expected) << c.expected;
}

}  // namespace
