/*
 * Draws the grade's band first and hands the rest of the cell to the base class, with the same
 * band width added to the size hint so that the text keeps its room. Cells whose model gives no
 * band colour are drawn and measured as usual.
 */
#include "filelist/window/grade_band_delegate.h"

#include <QtGui/QPainter>
#include <algorithm>

#include "filelist/window/list_model.h"

int CGradeBandDelegate::BandWidth(const QStyleOptionViewItem& option) {
    // A font height of 18 gives 6 pixels; one of 9 gives 3, raised to 4.
    return std::max(4, option.fontMetrics.height() / 3);
}

void CGradeBandDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const QVariant band = index.data(kGradeBandRole);
    if (!band.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const int width = std::min(BandWidth(option), option.rect.width());
    painter->fillRect(QRect(option.rect.left(), option.rect.top(), width, option.rect.height()),
                      band.value<QColor>());
    // The rest of the cell as usual: its own colour, or the selection's.
    QStyleOptionViewItem rest(option);
    // Moving the left edge keeps the right one, so the cell narrows by the band.
    rest.rect.setLeft(option.rect.left() + width);
    QStyledItemDelegate::paint(painter, rest, index);
}

QSize CGradeBandDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (index.data(kGradeBandRole).isValid()) size.rwidth() += BandWidth(option);
    return size;
}
