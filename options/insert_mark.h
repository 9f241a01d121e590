#pragma once
// The red dotted line with arrowheads that shows where a dragged column title would go in one of
// the column page's lists.

#include <QtGui/QColor>

#include "options/mark_pixels.h"

class QListWidget;
class QPainter;
class QWidget;

struct InsertMark {
    QListWidget* list = nullptr;
    int extension = 0;  // how far the line reaches beyond the list's left and right edges
    int arrow = 4;      // arrowhead size
    int index = -1;     // the item a drop goes before; -1 = after the last item
    int shown = 0;
    QColor colour = QColor(255, 0, 0);
};

// The mark's line in the coordinates of `page` (any widget of the same window).
MarkLine MarkGeometry(const InsertMark& mark, const QWidget* page);

// Paints the mark's pixels (MarkPixels) in its colour.
void DrawMark(QPainter& painter, const MarkLine& line, int arrow, const QColor& colour);
