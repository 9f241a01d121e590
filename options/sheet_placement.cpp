#include "options/sheet_placement.h"

#include <algorithm>

QRect CentredSheetRect(const QSize& sheet, const std::optional<QRect>& owner,
                       const QRect& workArea) {
    const QRect over = owner.value_or(workArea);
    QRect placed(QPoint(0, 0), sheet);
    placed.moveCenter(over.center());
    // Right and bottom first, so a sheet larger than the work area keeps its top left in view.
    if (placed.right() > workArea.right()) placed.moveRight(workArea.right());
    if (placed.bottom() > workArea.bottom()) placed.moveBottom(workArea.bottom());
    if (placed.left() < workArea.left()) placed.moveLeft(workArea.left());
    if (placed.top() < workArea.top()) placed.moveTop(workArea.top());
    return placed;
}
