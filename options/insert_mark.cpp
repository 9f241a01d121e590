#include "options/insert_mark.h"

#include <QtGui/QPainter>
#include <QtWidgets/QListWidget>

MarkLine MarkGeometry(const InsertMark& mark, const QWidget* page) {
    MarkLine line;
    const QListWidget* list = mark.list;
    if (!list || list->count() == 0) return line;
    // Through screen positions: the page need not be an ancestor of the list.
    const QRect frame(page->mapFromGlobal(list->mapToGlobal(QPoint(0, 0))), list->size());
    line.xL = frame.left() - mark.extension;
    line.xR = frame.right() + mark.extension;
    const bool atEnd = mark.index < 0 || mark.index >= list->count();
    const QRect item = list->visualItemRect(list->item(atEnd ? list->count() - 1 : mark.index));
    const int viewportY = atEnd ? item.bottom() + 1 : item.top();
    line.y = page->mapFromGlobal(list->viewport()->mapToGlobal(QPoint(0, viewportY))).y();
    return line;
}

void DrawMark(QPainter& painter, const MarkLine& line, int arrow, const QColor& colour) {
    const int s = arrow, y = line.y, xL = line.xL, xR = line.xR;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen thin(colour, 0);
    painter.setPen(thin);
    for (int x = line.xL; x <= line.xR; ++x) {
        const int phase = ((x % 5) + 5) % 5;  // by position, so the dots stay put as it moves
        if (phase != 3 && phase != 4) painter.drawPoint(x, y);
    }
    // The arrowheads point inwards at both ends of the line.
    painter.drawLine(xR, y, xR + s, y + s);
    painter.drawLine(xR + s, y + s, xR + s, y - s - 1);
    painter.drawLine(xR, y, xR + s, y - s);
    painter.drawLine(xR + s - 1, y + s - 1, xR + s - 1, y - s + 1);
    painter.drawLine(xL, y, xL - s, y + s);
    painter.drawLine(xL - s, y + s, xL - s, y - s - 1);
    painter.drawLine(xL, y, xL - s, y - s);
    painter.drawLine(xL - s + 1, y + s - 1, xL - s + 1, y - s + 1);
    QPen thick(colour, 3, Qt::SolidLine, Qt::SquareCap);
    painter.setPen(thick);
    painter.drawLine(xR + 2, y, xR + s + 2, y);
    painter.drawLine(xL - 2, y, xL - s - 2, y);
    painter.restore();
}

std::vector<QRect> MarkAreas(const MarkLine& line, int arrow) {
    const int s = arrow;
    return {QRect(QPoint(line.xL, line.y - 1), QPoint(line.xR, line.y + 1)),
            QRect(QPoint(line.xR, line.y - 1 - s), QPoint(line.xR + s + 4, line.y + 1 + s)),
            QRect(QPoint(line.xL - s - 4, line.y - 1 - s), QPoint(line.xL, line.y + 1 + s))};
}
