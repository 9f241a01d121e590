#pragma once
// The colours the program fixes, fitted to the palette. In a light palette they are used as
// given; in a dark one (the window darker than its text) they are derived from the palette so
// that text on them keeps a contrast ratio of at least kReadableContrast. A colour the user chose
// is used as chosen, with black or white text, whichever reads better on it.
//
// Qt Gui only, no widgets: the list model, the details dialog, its charts and the options share
// it.

#include <QtGui/QColor>

class QPalette;

// The ratio text needs against its background to be read comfortably at normal sizes.
inline constexpr double kReadableContrast = 4.5;
// The same for type a few points high, whose smoothed strokes never reach their full colour.
inline constexpr double kSmallTextContrast = 7.0;

// The share of light a colour sends to the eye, 0 (black) to 1 (white), from its sRGB channels.
double RelativeLuminance(const QColor& colour);
// (lighter + 0.05) / (darker + 0.05): from 1 (the same) to 21 (black and white), either way round.
double ContrastRatio(const QColor& a, const QColor& b);
// The window colour darker than the window's text colour.
bool IsDarkPalette(const QPalette& palette);
// a moved toward b by amount, 0 (a) to 1 (b), channel by channel.
QColor MixColours(const QColor& a, const QColor& b, double amount);
// Black or white, whichever reads better on background: one of them always reaches
// kReadableContrast.
QColor ContrastingText(const QColor& background);
// preferred when it reads on background; otherwise black or white.
QColor TextOn(const QColor& background, const QColor& preferred);
// colour moved toward anchor just far enough to reach minRatio against other; anchor when even
// that is not enough.
QColor ReadableAgainst(const QColor& colour, const QColor& other, const QColor& anchor,
                       double minRatio = kReadableContrast);

struct CellColours {
    QColor background;
    QColor text;
};

// A tinted row of the list or of the details dialog. Light: the tint as given, black text. Dark:
// the palette's base with a trace of the tint's hue, the palette's text.
CellColours RowTint(const QColor& lightTint, const QPalette& palette);
// A grade's cell. chosen: the user picked the colour, which is then kept in every palette.
// Otherwise light keeps the colour too; dark gives the palette's base a stronger trace of its hue.
// Text: whatever reads on the background.
CellColours GradeTint(const QColor& grade, bool chosen, const QPalette& palette);

// A chart bar's fill, whose share is written inside it in white: the fill as given in light; in
// dark, darkened until the white reads on it at kSmallTextContrast, since the share's type
// shrinks with the bar.
QColor ChartBarColour(const QColor& fill, const QPalette& palette);
// The chart's captions on its base colour, and its axis line: the palette's text and black in
// light.
QColor ChartCaptionText(const QPalette& palette);
QColor ChartAxisColour(const QPalette& palette);

// Text greyed on purpose (a row not read yet) on the base colour: lightDim in light; in dark
// brought toward the palette's text until it reads.
QColor DimmedText(const QColor& lightDim, const QPalette& palette);

// A warning line on the window: lightWarning in light; in dark lightened until it reads.
QColor WarningText(const QColor& lightWarning, const QPalette& palette);
