#pragma once
// How well text reads in a painted area, measured from its pixels: the area's commonest colour is
// its background, the pixel that stands out most from it is the text's colour (the core of a
// glyph, past its smoothed edges).

#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QPalette>
#include <QtWidgets/QApplication>
#include <map>
#include <vector>

#include "platform/theme_colours.h"

namespace tavlero_test {

struct TextContrast {
    QColor background;
    QColor text;
    int textPixels = 0;  // pixels clearly apart from the background
    double ratio = 1.0;
};

inline TextContrast MeasureText(const QImage& image, const QRect& area) {
    const QRect r = area.intersected(image.rect());
    std::map<QRgb, int> counts;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) ++counts[image.pixel(x, y) | 0xFF000000u];
    TextContrast m;
    int most = 0;
    for (const auto& [rgb, n] : counts)
        if (n > most) {
            most = n;
            m.background = QColor(rgb);
        }
    m.text = m.background;
    for (const auto& [rgb, n] : counts) {
        const double ratio = ContrastRatio(QColor(rgb), m.background);
        if (ratio >= 1.5) m.textPixels += n;
        if (ratio > m.ratio) {
            m.ratio = ratio;
            m.text = QColor(rgb);
        }
    }
    return m;
}

// A palette of the kind dark desktop themes give, from its four main colours.
inline QPalette DarkPalette(QColor window, QColor text, QColor base) {
    QPalette p;
    for (auto role : {QPalette::Window, QPalette::Button}) p.setColor(role, window);
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text,
                      QPalette::BrightText, QPalette::ToolTipText})
        p.setColor(role, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Light, window.lighter(150));
    p.setColor(QPalette::Midlight, window.lighter(125));
    p.setColor(QPalette::Mid, window.darker(120));
    p.setColor(QPalette::Dark, window.darker(150));
    p.setColor(QPalette::Shadow, Qt::black);
    return p;
}

struct NamedPalette {
    const char* name;
    QPalette palette;
};

// The application's light palette as the tests start with it and dark ones as themes give them,
// one with grey text and one with a tinted window.
inline std::vector<NamedPalette> LightAndDarkPalettes() {
    return {
        {"light", QApplication::palette()},
        {"dark", DarkPalette(QColor(53, 53, 53), Qt::white, QColor(42, 42, 42))},
        {"dark, grey text",
         DarkPalette(QColor(40, 40, 40), QColor(180, 180, 180), QColor(30, 30, 30))},
        {"dark, blue", DarkPalette(QColor(25, 30, 50), QColor(220, 225, 240), QColor(18, 22, 40))},
    };
}

// The application's palette for the life of the object, as a user's theme would set it.
class CAppPalette {
public:
    explicit CAppPalette(const QPalette& palette) : m_before(QApplication::palette()) {
        QApplication::setPalette(palette);
    }
    ~CAppPalette() { QApplication::setPalette(m_before); }
    CAppPalette(const CAppPalette&) = delete;
    CAppPalette& operator=(const CAppPalette&) = delete;

private:
    QPalette m_before;
};

}  // namespace tavlero_test
