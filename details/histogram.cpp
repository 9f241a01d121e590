/*
 * Paints a small bar chart in a framed widget that takes no mouse input. The setters store values
 * and labels and refresh the accessible description, so a screen reader gets the same data as
 * text. paintEvent asks LayoutHistogram for every position and the font size on each paint, then
 * only draws: background, axis, and for each bar its outline, fill, share and caption.
 */
#include "details/histogram.h"

#include <QtGui/QPainter>
#include <QtGui/QPalette>

#include "details/histogram_geometry.h"
#include "platform/theme_colours.h"

namespace {
constexpr std::size_t kMaxColors = 20;

// Right and bottom are exclusive: left 10 and right 30 give a width of 20, covering columns 10 to
// 29.
QRect ToRect(const HistogramBox& b) {
    return QRect(b.left, b.top, b.right - b.left, b.bottom - b.top);
}
}  // namespace

CHistogram::CHistogram(int decimals, QWidget* parent)
    : QFrame(parent), m_colors{QColor(52, 114, 212), QColor(81, 150, 247)}, m_nDecimals(decimals) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);  // a thin sunken border
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CHistogram::SetValues(const std::vector<float>& values) {
    m_values = values;
    Describe();
}

void CHistogram::SetLabels(const std::vector<std::string>& labels) {
    m_labels = labels;
    Describe();
}

// Called from both setters, so the text matches the current values and labels whichever was set
// last.
void CHistogram::Describe() {
    setAccessibleDescription(
        QString::fromStdString(HistogramSummary(m_values, m_labels, m_nDecimals)));
}

void CHistogram::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (m_values.empty()) return;
    const QRect client = contentsRect();
    // The layout gets this count and hands back a colour index for each bar, so it must be the
    // number of colours that may be looked up below.
    const std::size_t colorCount = std::min(m_colors.size(), kMaxColors);
    const HistogramGeometry g = LayoutHistogram(client.width(), client.height(), m_values, m_labels,
                                                m_nDecimals, static_cast<int>(colorCount));
    QPainter p(this);
    // The geometry starts at 0,0, while the contents rectangle begins inside the frame.
    p.translate(client.topLeft());
    // Lines and outlines are filled pixel rectangles rather than pen strokes, so they land on
    // whole device pixels at any pixel ratio and stay sharp.
    const QPalette& colours = palette();
    p.fillRect(QRect(QPoint(0, 0), client.size()), colours.color(QPalette::Base));
    if (g.axisRight > g.axisLeft)
        p.fillRect(g.axisLeft, g.axisY, g.axisRight - g.axisLeft, 1, ChartAxisColour(colours));

    QFont font = this->font();
    if (!m_strFontName.empty()) font.setFamily(QString::fromStdString(m_strFontName));
    // The layout gives the size in tenths of a point, so 85 becomes 8.5. The lower bound of 1
    // keeps the size above zero, as Qt requires.
    font.setPointSizeF(std::max(g.fontTenths, 1) / 10.0);
    p.setFont(font);

    for (const HistogramBar& bar : g.bars) {
        const QRect r = ToRect(bar.rect);
        // A one-pixel black outline inside the rectangle, the fill within; neighbours share
        // their border column.
        p.fillRect(r, Qt::black);
        // A bar 12 by 40 keeps a fill of 10 by 38. At two pixels wide or high nothing is left
        // inside, and the bar stays a plain black strip.
        const QRect inside = r.adjusted(1, 1, -1, -1);
        if (inside.isValid())
            p.fillRect(inside,
                       colorCount ? ChartBarColour(
                                        m_colors[static_cast<std::size_t>(bar.colorIndex)], colours)
                                  : QColor(Qt::white));
        if (!bar.share.empty()) {
            p.setPen(Qt::white);
            p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, QString::fromStdString(bar.share));
        }
        if (!bar.captionText.empty()) {
            p.setPen(ChartCaptionText(colours));
            p.drawText(ToRect(bar.caption), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                       QString::fromStdString(bar.captionText));
        }
    }
}
