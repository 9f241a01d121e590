/*
 * Places the insertion line beside a list item in a page's coordinates, then paints it from the
 * points MarkPixels gives.
 */
#include "options/insert_mark.h"

#include <QtGui/QPainter>
#include <QtWidgets/QListWidget>

MarkLine MarkGeometry(const InsertMark& mark, const QWidget* page) {
    MarkLine line;
    const QListWidget* list = mark.list;
    // No list or an empty one gives the default line, all zeros.
    if (!list || list->count() == 0) return line;
    // Through screen positions: the page need not be an ancestor of the list.
    const QRect frame(page->mapFromGlobal(list->mapToGlobal(QPoint(0, 0))), list->size());
    line.xL = frame.left() - mark.extension;
    line.xR = frame.right() + mark.extension;
    // With 3 items, index -1 or 3 uses row 2 and puts the line just under it.
    const bool atEnd = mark.index < 0 || mark.index >= list->count();
    const QRect item = list->visualItemRect(list->item(atEnd ? list->count() - 1 : mark.index));
    const int viewportY = atEnd ? item.bottom() + 1 : item.top();
    line.y = page->mapFromGlobal(list->viewport()->mapToGlobal(QPoint(0, viewportY))).y();
    return line;
}

void DrawMark(QPainter& painter, const MarkLine& line, int arrow, const QColor& colour) {
    const std::vector<QPoint> pixels = MarkPixels(line, arrow);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Width 0 is a cosmetic pen: one pixel under any scaling.
    painter.setPen(QPen(colour, 0));
    painter.drawPoints(pixels.data(), int(pixels.size()));
    painter.restore();
}
