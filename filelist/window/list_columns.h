#pragma once
// The list's columns on screen: which ones the header shows and in what order, their widths
// (kept by column in the catalogue, so a column that goes and comes back keeps its width), the
// sort indicator, the first column taking the room left, and the header's own wiring: a click
// sorts by its column, the context menu shows or hides each column and offers "&Customize".

#include <QtCore/QPointer>
#include <functional>
#include <vector>

#include "settings/list_settings.h"

class CColumnCatalogue;
class CListModel;
class QPoint;
class QTableView;

class CListColumns {
public:
    CListColumns(CColumnCatalogue& catalogue, CListModel& model)
        : m_catalogue(catalogue), m_model(model) {}

    // Sets the view's header up and wires it. `beforeSort` runs before a click sorts the rows;
    // `choose` receives the columns to show once a check in the header menu changed them;
    // `customize` runs when the menu's "&Customize" is chosen.
    void Attach(QTableView* view, std::function<void()> beforeSort,
                std::function<void(std::vector<int>)> choose, std::function<void()> customize);
    // The view goes: its widths are kept first.
    void Detach();

    // The columns to show, in their stored order; each takes its kept width. Without a view the
    // model alone changes.
    void Show(const std::vector<int>& columnIds);
    // The sort column shows its direction, when it is visible.
    void ShowSortIndicator();
    // The view's widths into the catalogue.
    void CaptureWidths();
    // The first column takes the room the others leave, but no less than its minimum and no more
    // than half of the list; what is left past that widens the last column to the edge. Until
    // the user resizes the first column, it follows the list's width.
    void AutoSizeFirstColumn();

    // Whether the settings stored no widths (a first start): the columns then open at least as
    // wide as their titles.
    void SetFitTitles(bool fit) { m_fitTitles = fit; }

    // Every column's width, shown or not, as the settings store them.
    ColumnWidths Widths() const;
    void SetWidths(const ColumnWidths& widths);

private:
    void ShowHeaderMenu(const QPoint& at);
    // A column that joins extends every selected row to it: the rows stay whole.
    void ExtendSelectedRows();
    // The room given to the last column goes back: its width is its own again.
    void DropStretch();

    CColumnCatalogue& m_catalogue;
    CListModel& m_model;
    QPointer<QTableView> m_view;
    bool m_fitTitles = false;
    // What the automatic sizing gave: the first column's width, and the room it added to the
    // last column (not part of that column's own width, which the settings keep).
    int m_autoWidth = -1;
    int m_stretchedId = -1;
    int m_stretch = 0;
    std::function<void(std::vector<int>)> m_choose;
    std::function<void()> m_customize;
};
