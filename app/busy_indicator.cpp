/*
 * Draws a ring of eight dots and moves a highlight round it by a timer. Each tick advances m_frame
 * modulo nine and asks for a repaint; paintEvent works from m_frame, the palette and the widget's
 * size.
 */
#include "app/busy_indicator.h"

#include <QtGui/QPainter>
#include <cmath>
#include <numbers>

namespace {
// Frame 0 lights no dot, which leaves one frame for each of the eight dots.
constexpr int kDots = CBusyIndicator::kFrameCount - 1;
}

CBusyIndicator::CBusyIndicator(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFixedWidth(40);
    m_timer.setInterval(90);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
        m_frame = (m_frame + 1) % kFrameCount;
        update();
    });
}

QSize CBusyIndicator::sizeHint() const { return QSize(40, 24); }

void CBusyIndicator::Play() {
    // Starting a running QTimer would restart its interval, so a repeated call leaves the rhythm
    // alone.
    if (!m_timer.isActive()) m_timer.start();
}

void CBusyIndicator::Stop() {
    m_timer.stop();
    m_frame = 0;
    update();
}

void CBusyIndicator::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = contentsRect();
    const double side = std::min(area.width(), area.height());
    const double ring = side * 0.34;
    const double dot = std::max(1.5, side * 0.09);
    const QColor quiet = palette().color(QPalette::Mid);
    const QColor lit = palette().color(QPalette::Highlight);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < kDots; ++i) {
        // Dot 0 stands at the top, and as y points down the angles run clockwise.
        const double angle = 2 * std::numbers::pi * i / kDots - std::numbers::pi / 2;
        const QPointF centre = area.center() + QPointF(std::cos(angle), std::sin(angle)) * ring;
        // The highlight and a fading tail of two dots behind it.
        const int behind = (m_frame - 1 - i + kDots) % kDots;
        // In frame 1, dot 0 has behind 0, dot 7 has 1 and dot 6 has 2; they get alpha 1.0, 0.7 and
        // 0.4. Adding kDots keeps the left side of % from going negative.
        QColor colour = quiet;
        if (m_frame != 0 && behind < 3) {
            colour = lit;
            colour.setAlphaF(1.0 - 0.3 * behind);
        }
        painter.setBrush(colour);
        painter.drawEllipse(centre, dot, dot);
    }
}
