// The colour arithmetic against known values, and the derived tints over a range of dark palettes:
// every text reads on its background, the light palette keeps the colours as given.
#include "platform/theme_colours.h"

#include <gtest/gtest.h>

#include <QtGui/QPalette>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Sets just these four roles; the others stay as a default QPalette has them.
QPalette Palette(QColor window, QColor windowText, QColor base, QColor text) {
    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, windowText);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::Text, text);
    return p;
}

struct NamedPalette {
    std::string name;
    QPalette palette;
};

// Dark palettes as desktops ship them, and two hard ones: grey text, and a base lighter than the
// window.
std::vector<NamedPalette> DarkPalettes() {
    return {
        {"neutral", Palette(QColor(53, 53, 53), Qt::white, QColor(42, 42, 42), Qt::white)},
        {"black", Palette(Qt::black, Qt::white, Qt::black, Qt::white)},
        {"grey text", Palette(QColor(40, 40, 40), QColor(190, 190, 190), QColor(30, 30, 30),
                              QColor(175, 175, 175))},
        {"blue night", Palette(QColor(25, 30, 50), QColor(220, 225, 240), QColor(18, 22, 40),
                               QColor(220, 225, 240))},
        {"pale base", Palette(QColor(45, 45, 45), QColor(235, 235, 235), QColor(90, 90, 90),
                              QColor(235, 235, 235))},
    };
}

QPalette LightPalette() { return Palette(QColor(239, 239, 239), Qt::black, Qt::white, Qt::black); }

// The hue's distance on the circle, in degrees.
int HueDistance(const QColor& a, const QColor& b) {
    // Distances wrap at 360: hues 350 and 10 differ by 340, which becomes 20. hsvHue gives -1 for
    // a grey, so the result means something only when both colours have a hue.
    const int d = std::abs(a.hsvHue() - b.hsvHue()) % 360;
    return std::min(d, 360 - d);
}

const QColor kPaleBlue(235, 235, 255);
// Their hues are 0, 60 and 120 degrees, the spacing that the dark test's limits on hue build on.
const QColor kGrades[] = {QColor(255, 150, 150), QColor(255, 255, 150), QColor(150, 255, 150)};

TEST(ThemeColours, ContrastRatioMatchesKnownValues) {
    struct Case {
        QColor a, b;
        double ratio;
    };
    // The ratio is (lighter + 0.05) / (darker + 0.05) over relative luminances, so black on white
    // gives 1.05 / 0.05 = 21. Equal colours give 1, the lowest value.
    const Case cases[] = {
        {Qt::black, Qt::white, 21.0},
        {Qt::white, Qt::white, 1.0},
        {QColor(118, 118, 118), Qt::white, 4.54},  // the lightest grey that reads on white
        {QColor(119, 119, 119), Qt::white, 4.48},  // one step lighter falls short
        {QColor(255, 0, 0), Qt::white, 4.0},
        {QColor(0, 0, 255), Qt::black, 2.44},
    };
    for (const Case& c : cases) {
        // The table is rounded to two decimals, and the tolerance of 0.005 covers that rounding.
        EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.005) << c.a.name().toStdString();
        EXPECT_DOUBLE_EQ(ContrastRatio(c.a, c.b), ContrastRatio(c.b, c.a)) << "either way round";
    }
    EXPECT_DOUBLE_EQ(RelativeLuminance(Qt::black), 0.0);
    EXPECT_DOUBLE_EQ(RelativeLuminance(Qt::white), 1.0);
    // Green weighs most, blue least.
    EXPECT_GT(RelativeLuminance(QColor(0, 255, 0)), RelativeLuminance(QColor(255, 0, 0)));
    EXPECT_GT(RelativeLuminance(QColor(255, 0, 0)), RelativeLuminance(QColor(0, 0, 255)));
}

TEST(ThemeColours, DarkMeansTheWindowDarkerThanItsText) {
    EXPECT_FALSE(IsDarkPalette(LightPalette()));
    for (const NamedPalette& p : DarkPalettes()) EXPECT_TRUE(IsDarkPalette(p.palette)) << p.name;
    // The base and text colours do not decide it.
    EXPECT_FALSE(IsDarkPalette(Palette(Qt::white, Qt::black, Qt::black, Qt::white)));
}

TEST(ThemeColours, TextOnPicksTheColourThatReads) {
    // Mid grey is where black and white read worst; one of them still reaches the ratio.
    for (int grey = 0; grey <= 255; grey += 17) {
        // Steps of 17 reach both ends and include 119, close to the worst case. White on it gives
        // 4.48, while black gives about 4.69: the two ratios multiply to 21 on any background, so
        // the better one is at least the square root of 21, about 4.58.
        const QColor background(grey, grey, grey);
        EXPECT_GE(ContrastRatio(background, ContrastingText(background)), kReadableContrast)
            << grey;
    }
    for (const QColor& hue : {QColor(255, 0, 0), QColor(0, 0, 255), QColor(0, 128, 0),
                              QColor(255, 255, 0), QColor(128, 0, 128)})
        EXPECT_GE(ContrastRatio(hue, ContrastingText(hue)), kReadableContrast)
            << hue.name().toStdString();
    EXPECT_EQ(ContrastingText(QColor(255, 255, 150)), QColor(Qt::black));
    EXPECT_EQ(ContrastingText(QColor(0, 0, 128)), QColor(Qt::white));
    // A preferred colour that reads is kept, even when another would read better.
    EXPECT_EQ(TextOn(Qt::white, QColor(100, 100, 100)), QColor(100, 100, 100));
    // This grey reaches only about 1.7 on white, so the preference is dropped for black. The grey
    // of 100 above reaches about 5.9 and is kept.
    EXPECT_EQ(TextOn(Qt::white, QColor(200, 200, 200)), QColor(Qt::black));
}

TEST(ThemeColours, ReadableAgainstMovesOnlyAsFarAsNeeded) {
    // Already readable: unchanged.
    EXPECT_EQ(ReadableAgainst(QColor(20, 20, 80), Qt::white, Qt::black), QColor(20, 20, 80));
    // Red under white text walks toward black and stops soon after it reads.
    const QColor red = ReadableAgainst(QColor(255, 0, 0), Qt::white, Qt::black);
    EXPECT_GE(ContrastRatio(red, Qt::white), kReadableContrast);
    // The upper bound catches a walk that overshoots: going all the way to black would read too,
    // at 21, but lose the red.
    EXPECT_LT(ContrastRatio(red, Qt::white), kReadableContrast + 0.5);
    // Mixing red with black lowers only the red channel, so the hue must stay exactly 0.
    EXPECT_EQ(red.hsvHue(), 0);
    // Nothing between the two reads: the anchor.
    EXPECT_EQ(ReadableAgainst(QColor(200, 200, 200), QColor(128, 128, 128), QColor(150, 150, 150)),
              QColor(150, 150, 150));
    // The third argument is the share of the second colour: half of 255 is 127.5, rounded up to
    // 128. A share above 1 must stop at the second colour; unclamped, the red channel in the next
    // check would be 10 + 2 * 80 = 170.
    EXPECT_EQ(MixColours(Qt::black, Qt::white, 0.5), QColor(128, 128, 128));
    EXPECT_EQ(MixColours(QColor(10, 20, 30), QColor(90, 80, 70), 2.0), QColor(90, 80, 70));
}

TEST(ThemeColours, TheLightPaletteKeepsTheColoursAsGiven) {
    const QPalette light = LightPalette();
    const CellColours row = RowTint(kPaleBlue, light);
    EXPECT_EQ(row.background, kPaleBlue);
    EXPECT_EQ(row.text, QColor(Qt::black));
    for (const QColor& grade : kGrades) {
        // On a light palette the flag for a colour the user chose must make no difference.
        for (bool chosen : {false, true}) {
            const CellColours cell = GradeTint(grade, chosen, light);
            EXPECT_EQ(cell.background, grade);
            EXPECT_EQ(cell.text, QColor(Qt::black)) << "dark text on the pastels";
        }
    }
    const QColor bar(81, 150, 247);
    EXPECT_EQ(ChartBarColour(bar, light), bar);
    EXPECT_EQ(ChartCaptionText(light), light.color(QPalette::Text));
    EXPECT_EQ(ChartAxisColour(light), QColor(Qt::black));
    EXPECT_EQ(WarningText(QColor(200, 0, 0), light), QColor(200, 0, 0));
    // This grey has a contrast of only about 2.6 on the white base, so the check also shows that a
    // light palette skips the contrast correction.
    EXPECT_EQ(DimmedText(QColor(Qt::gray), light), QColor(Qt::gray));
}

TEST(ThemeColours, DarkTintsReadAndKeepTheirHue) {
    for (const NamedPalette& p : DarkPalettes()) {
        // Adds the palette's name to each failure inside the loop, as most checks below do not
        // print it.
        SCOPED_TRACE(p.name);
        const QColor base = p.palette.color(QPalette::Base);
        const CellColours row = RowTint(kPaleBlue, p.palette);
        EXPECT_GE(ContrastRatio(row.background, row.text), kReadableContrast);
        EXPECT_NE(row.background, base) << "the rows still alternate";
        // The pale blue itself has a luminance of about 0.84, so returning it unchanged would fail
        // here.
        EXPECT_LT(RelativeLuminance(row.background), 0.2) << "no glaring pale row";
        // The pale blue has hue 240. A plain grey row would fail too: its hue of -1 lies 119
        // degrees away by HueDistance.
        EXPECT_LE(HueDistance(row.background, kPaleBlue), 10);

        // Holds the tints of the grades already visited, so each new one is compared with all
        // before it and every pair is covered once.
        std::vector<QColor> backgrounds;
        for (const QColor& grade : kGrades) {
            const CellColours cell = GradeTint(grade, false, p.palette);
            EXPECT_GE(ContrastRatio(cell.background, cell.text), kReadableContrast)
                << grade.name().toStdString();
            // With the source hues 60 degrees apart, a drift of up to 10 on each side still leaves
            // about 40 between two tints, the limit checked below.
            EXPECT_LE(HueDistance(cell.background, grade), 10) << grade.name().toStdString();
            EXPECT_LT(RelativeLuminance(cell.background), RelativeLuminance(grade));
            for (const QColor& other : backgrounds)
                EXPECT_GT(HueDistance(cell.background, other), 40) << "grades told apart";
            backgrounds.push_back(cell.background);
        }
        // A colour the user chose stays as chosen, with text that reads on it.
        for (const QColor& chosen : {QColor(255, 150, 150), QColor(119, 119, 119),
                                     QColor(0, 0, 200), QColor(255, 255, 0)}) {
            // The first colour is also one of kGrades, so the flag alone decides whether it is
            // darkened or kept. On the grey of 119 white falls short, so the text has to turn dark
            // even in a dark palette.
            const CellColours cell = GradeTint(chosen, true, p.palette);
            EXPECT_EQ(cell.background, chosen);
            EXPECT_GE(ContrastRatio(cell.background, cell.text), kReadableContrast)
                << chosen.name().toStdString();
        }

        for (const QColor& bar :
             {QColor(52, 114, 212), QColor(81, 150, 247), QColor(202, 100, 42),
              QColor(227, 130, 61), QColor(100, 202, 42), QColor(130, 227, 61)}) {
            // Bars are measured against white rather than a palette colour, and against the
            // small-text limit.
            const QColor fill = ChartBarColour(bar, p.palette);
            EXPECT_GE(ContrastRatio(fill, Qt::white), kSmallTextContrast)
                << bar.name().toStdString();
            EXPECT_LE(HueDistance(fill, bar), 10) << bar.name().toStdString();
        }
        EXPECT_GE(ContrastRatio(ChartCaptionText(p.palette), base), kReadableContrast);
        EXPECT_GE(ContrastRatio(ChartAxisColour(p.palette), base), 3.0) << "the axis shows";

        // Dimmed text is bounded on both sides: it must read on the base, yet stay below the
        // contrast of the normal text.
        const QColor dimmed = DimmedText(QColor(Qt::gray), p.palette);
        EXPECT_GE(ContrastRatio(dimmed, base), kReadableContrast);
        EXPECT_LT(ContrastRatio(dimmed, base), ContrastRatio(p.palette.color(QPalette::Text), base))
            << "still dimmer than the text";

        const QColor warning = WarningText(QColor(200, 0, 0), p.palette);
        // The warning is measured against the window colour, not the base used above; in "pale
        // base" the two differ clearly, 45 against 90.
        EXPECT_GE(ContrastRatio(warning, p.palette.color(QPalette::Window)), kReadableContrast);
        EXPECT_LE(HueDistance(warning, QColor(255, 0, 0)), 10) << "still red";
    }
}

}  // namespace
