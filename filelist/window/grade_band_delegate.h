#pragma once
// Paints the list's cells as the style does, except that a graded quality cell keeps a band of
// its grade's colour at its left edge: on a selected row, where the selection's colour covers
// the rest of the cell, the grade still shows.

#include <QtWidgets/QStyledItemDelegate>

class CGradeBandDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The band's width for a font: wide enough to see at a glance, whatever the scale.
    static int BandWidth(const QStyleOptionViewItem& option);
};
