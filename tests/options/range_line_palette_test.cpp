// The red range line under the frame field, read from its pixels in a light and in dark
// palettes, also after the theme changes while the sheet is open.

#include <gtest/gtest.h>

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include "options/options_sheet.h"
#include "tests/options/options_sheet_fixture.h"
#include "tests/support/text_contrast.h"

namespace {

using namespace tavlero_test;

// Pending events run before the grab, so a layout or palette change still queued is in the pixels
// measured. A hidden label is reported but measured all the same, since EXPECT does not leave the
// function.
TextContrast RangeLineAsPainted(COptionsSheet& sheet) {
    QApplication::processEvents();
    auto* error = Find<QLabel>(sheet, "framesRangeError");
    EXPECT_TRUE(error->isVisible());
    return MeasureText(error->grab().toImage(), error->rect());
}

TEST_F(OptionsSheetTest, TheRangeLineReadsInEveryPalette) {
    for (const NamedPalette& c : LightAndDarkPalettes()) {
        SCOPED_TRACE(c.name);
        CAppPalette theme(c.palette);
        Run([&](COptionsSheet& sheet) {
            Find<QLineEdit>(sheet, "frames")->setText(QStringLiteral("70000"));
            // The line is expected to show only after this call: typing 70000 alone is not what
            // the test relies on.
            sheet.Page(0)->OnApply();
            const TextContrast m = RangeLineAsPainted(sheet);
            EXPECT_EQ(m.background, c.palette.color(QPalette::Window));
            EXPECT_GE(m.ratio, kReadableContrast) << m.text.name().toStdString();
            const QColor ink =
                Find<QLabel>(sheet, "framesRangeError")->palette().color(QPalette::WindowText);
            if (!IsDarkPalette(c.palette)) {
                EXPECT_EQ(ink, QColor(200, 0, 0)) << "as it always was";
            }
            // Red must be more than twice the stronger of the other two channels: 200,0,0 passes,
            // 255,120,120 passes with 255 over 240, and 255,130,130 fails against 260.
            EXPECT_GT(ink.red(), 2 * std::max(ink.green(), ink.blue())) << "red in any theme";
            return false;
        });
    }
}

TEST_F(OptionsSheetTest, TheRangeLineFollowsAThemeChangedWhileTheSheetIsOpen) {
    // Index 1 has to stay a dark palette in that list.
    const NamedPalette dark = LightAndDarkPalettes()[1];
    Run([&](COptionsSheet& sheet) {
        Find<QLineEdit>(sheet, "frames")->setText(QStringLiteral("70000"));
        sheet.Page(0)->OnApply();
        // The palette changes after OnApply, with the line already up, so a colour worked out once
        // when the error appeared would fail here.
        CAppPalette theme(dark.palette);
        const TextContrast m = RangeLineAsPainted(sheet);
        EXPECT_EQ(m.background, dark.palette.color(QPalette::Window));
        EXPECT_GE(m.ratio, kReadableContrast) << m.text.name().toStdString();
        return false;
    });
}

}  // namespace
