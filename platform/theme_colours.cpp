#include "platform/theme_colours.h"

#include <QtGui/QPalette>
#include <algorithm>
#include <cmath>

namespace {

// How much of a tint's hue a dark palette's base takes: a trace for the rows, which only need
// telling apart, more for the grades, which must also be told from each other.
constexpr double kRowHueShare = 0.10;
constexpr double kGradeHueShare = 0.38;
// How much white lightens a warning's hue in a dark palette: as far as it goes and stays red.
constexpr double kWarningWhiteShare = 0.5;
// The steps in which a colour walks toward its anchor until it reads.
constexpr int kReadableSteps = 40;

double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

bool Reads(const QColor& a, const QColor& b, double minRatio = kReadableContrast) {
    return ContrastRatio(a, b) >= minRatio;
}

// The tint's hue at full strength; a grey stays itself.
QColor PureHue(const QColor& tint) {
    const int hue = tint.hsvHue();
    return hue < 0 ? tint : QColor::fromHsv(hue, 255, 255);
}

CellColours DarkTint(const QColor& lightTint, double hueShare, const QPalette& palette) {
    const QColor base = palette.color(QPalette::Base);
    const QColor text = palette.color(QPalette::Text);
    const QColor tint = ReadableAgainst(MixColours(base, PureHue(lightTint), hueShare), text, base);
    return {tint, TextOn(tint, text)};
}

}  // namespace

double RelativeLuminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) +
           0.0722 * Linear(rgb.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool IsDarkPalette(const QPalette& palette) {
    return RelativeLuminance(palette.color(QPalette::Window)) <
           RelativeLuminance(palette.color(QPalette::WindowText));
}

QColor MixColours(const QColor& a, const QColor& b, double amount) {
    amount = std::clamp(amount, 0.0, 1.0);
    const QColor x = a.toRgb(), y = b.toRgb();
    const auto mix = [amount](int p, int q) { return int(std::lround(p + (q - p) * amount)); };
    return QColor(mix(x.red(), y.red()), mix(x.green(), y.green()), mix(x.blue(), y.blue()));
}

QColor ContrastingText(const QColor& background) {
    const QColor black(Qt::black), white(Qt::white);
    return ContrastRatio(background, black) >= ContrastRatio(background, white) ? black : white;
}

QColor TextOn(const QColor& background, const QColor& preferred) {
    return Reads(background, preferred) ? preferred : ContrastingText(background);
}

QColor ReadableAgainst(const QColor& colour, const QColor& other, const QColor& anchor,
                       double minRatio) {
    for (int step = 0; step <= kReadableSteps; ++step) {
        const QColor moved = MixColours(colour, anchor, double(step) / kReadableSteps);
        if (Reads(moved, other, minRatio)) return moved;
    }
    return anchor;
}

CellColours RowTint(const QColor& lightTint, const QPalette& palette) {
    if (!IsDarkPalette(palette)) return {lightTint, QColor(Qt::black)};
    return DarkTint(lightTint, kRowHueShare, palette);
}

CellColours GradeTint(const QColor& grade, bool chosen, const QPalette& palette) {
    if (chosen || !IsDarkPalette(palette)) return {grade, ContrastingText(grade)};
    return DarkTint(grade, kGradeHueShare, palette);
}

QColor ChartBarColour(const QColor& fill, const QPalette& palette) {
    if (!IsDarkPalette(palette)) return fill;
    return ReadableAgainst(fill, QColor(Qt::white), QColor(Qt::black), kSmallTextContrast);
}

QColor ChartCaptionText(const QPalette& palette) {
    const QColor text = palette.color(QPalette::Text);
    if (!IsDarkPalette(palette)) return text;
    return TextOn(palette.color(QPalette::Base), text);
}

QColor ChartAxisColour(const QPalette& palette) {
    return IsDarkPalette(palette) ? palette.color(QPalette::Text) : QColor(Qt::black);
}

QColor DimmedText(const QColor& lightDim, const QPalette& palette) {
    if (!IsDarkPalette(palette)) return lightDim;
    return ReadableAgainst(lightDim, palette.color(QPalette::Base), palette.color(QPalette::Text));
}

QColor WarningText(const QColor& lightWarning, const QPalette& palette) {
    if (!IsDarkPalette(palette)) return lightWarning;
    const QColor window = palette.color(QPalette::Window);
    const QColor text = palette.color(QPalette::WindowText);
    // Toward a light shade of its own hue first, so it stays red rather than fading to pink.
    const QColor lightShade = MixColours(PureHue(lightWarning), Qt::white, kWarningWhiteShare);
    const QColor warning = ReadableAgainst(lightWarning, window, lightShade);
    return Reads(warning, window) ? warning : ReadableAgainst(lightShade, window, text);
}
