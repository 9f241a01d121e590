// The columns page of the options sheet: titles dragged between the two lists with the keyboard
// and the mouse become the list's shown columns, in order, without a rescan.

#include "options/columns_page.h"

#include <gtest/gtest.h>

#include "filelist/column_catalogue.h"
#include "tests/options/options_sheet_fixture.h"

namespace {

using namespace tavlero_test;

// Every catalogue column, and those not among the eight shown by default.
const int kAllColumns = int(CColumnCatalogue().Order().size());
const int kOffered = kAllColumns - 8;

QPoint OnItem(QListWidget* list, int row) {
    return list->viewport()->mapToGlobal(list->visualItemRect(list->item(row)).center());
}
QPoint BelowLast(QListWidget* list) {
    const QRect last = list->visualItemRect(list->item(list->count() - 1));
    return list->viewport()->mapToGlobal(QPoint(last.center().x(), last.bottom() + 6));
}
QPoint OutsideBoth(COptionsSheet& sheet) { return sheet.mapToGlobal(QPoint(2, 2)); }

void Drag(CColumnsPage& page, QListWidget* from, int row, const std::vector<QPoint>& path) {
    from->setCurrentRow(row);
    page.BeginDrag(from);
    for (const QPoint& at : path) page.DragMove(at);
    page.DragEnd(path.back());
}

TEST_F(OptionsSheetTest, DraggedTitlesBecomeTheShownColumnsInOrderWithoutARescan) {
    Run([&](COptionsSheet& sheet) {
        ShowTab(sheet, 2);
        auto* page = dynamic_cast<CColumnsPage*>(sheet.Page(2));
        EXPECT_NE(page, nullptr);
        if (!page) return false;
        QListWidget* available = page->Available();
        QListWidget* used = page->Used();
        EXPECT_EQ(used->count(), 8);
        EXPECT_EQ(available->count(), kOffered);
        EXPECT_EQ(used->item(0)->text(), QStringLiteral("Nom "));
        const auto vbr = available->findItems(QStringLiteral("Vbr"), Qt::MatchExactly);
        EXPECT_EQ(vbr.size(), 1);
        if (vbr.isEmpty()) return false;

        // The mark follows the cursor over the list under it and goes when it leaves.
        available->setCurrentItem(vbr.front());
        page->BeginDrag(available);
        page->DragMove(OnItem(used, 3));
        EXPECT_TRUE(page->UsedMark().shown);
        EXPECT_EQ(page->UsedMark().index, 3);
        page->DragMove(BelowLast(used));
        EXPECT_EQ(page->UsedMark().index, -1);
        page->DragMove(OutsideBoth(sheet));
        EXPECT_FALSE(page->UsedMark().shown);
        page->DragMove(OnItem(used, 0));
        page->DragEnd(OnItem(used, 0));
        EXPECT_FALSE(page->UsedMark().shown);
        EXPECT_FALSE(page->Dragging());
        EXPECT_EQ(used->item(0)->text(), QStringLiteral("Vbr"));
        EXPECT_EQ(available->count(), kOffered - 1);

        // "Qualité" (last of the used) out to the available list.
        Drag(*page, used, used->count() - 1, {BelowLast(available)});
        EXPECT_EQ(available->item(available->count() - 1)->text(), QString::fromUtf8("Qualité"));
        // Released outside both lists: nothing moves.
        Drag(*page, used, 1, {OutsideBoth(sheet)});
        EXPECT_EQ(used->item(1)->text(), QStringLiteral("Nom "));
        // Within a list: onto itself and onto the item right below it change nothing;
        // onto the first item moves it first.
        Drag(*page, used, 2, {OnItem(used, 2)});
        Drag(*page, used, 2, {OnItem(used, 3)});
        EXPECT_EQ(used->item(2)->text(), QString::fromUtf8("Codeur (estim°)"));
        Drag(*page, used, 2, {OnItem(used, 0)});
        EXPECT_EQ(used->item(0)->text(), QString::fromUtf8("Codeur (estim°)"));
        EXPECT_EQ(used->currentRow(), 0);
        return true;
    });
    const std::vector<int> expected = {kColumnEncoder, kColumnVbr,     kColumnName,
                                       kColumnBitrate, kColumnFrames,  kColumnDuration,
                                       kColumnSize,    kColumnComplete};
    EXPECT_EQ(m_list->Settings().columns, expected);
    EXPECT_EQ(ShownColumns(), expected);
    EXPECT_EQ(m_list->View()->model()->columnCount(), int(expected.size()));
    EXPECT_FALSE(Rescanned());
}

// The problems column is not shown by default but offered; moved in, the list shows it.
TEST_F(OptionsSheetTest, TheProblemsColumnIsOfferedAndCanBeShown) {
    Run([&](COptionsSheet& sheet) {
        ShowTab(sheet, 2);
        auto* page = dynamic_cast<CColumnsPage*>(sheet.Page(2));
        EXPECT_NE(page, nullptr);
        if (!page) return false;
        EXPECT_TRUE(
            page->Used()->findItems(QString::fromUtf8("Problèmes"), Qt::MatchExactly).isEmpty());
        const auto problems =
            page->Available()->findItems(QString::fromUtf8("Problèmes"), Qt::MatchExactly);
        EXPECT_EQ(problems.size(), 1);
        if (problems.isEmpty()) return false;
        Drag(*page, page->Available(), page->Available()->row(problems.front()),
             {BelowLast(page->Used())});
        return true;
    });
    EXPECT_EQ(m_list->Settings().columns.back(), kColumnProblems);
    EXPECT_EQ(ShownColumns().back(), kColumnProblems);
}

// A mouse event at a global position, sent to a list's viewport as the window system would.
void SendMouse(QListWidget* list, QEvent::Type type, const QPoint& global,
               Qt::MouseButtons buttons) {
    QWidget* viewport = list->viewport();
    const QPointF local = viewport->mapFromGlobal(global);
    QMouseEvent event(type, local, local, QPointF(global),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

TEST_F(OptionsSheetTest, TheMouseDragsATitleAndAClickAloneMovesNothing) {
    Run([&](COptionsSheet& sheet) {
        ShowTab(sheet, 2);
        auto* page = dynamic_cast<CColumnsPage*>(sheet.Page(2));
        if (!page) return false;
        QListWidget* available = page->Available();
        QListWidget* used = page->Used();
        // A press and release without moving is a click: no drag, nothing moves.
        SendMouse(available, QEvent::MouseButtonPress, OnItem(available, 0), Qt::LeftButton);
        SendMouse(available, QEvent::MouseButtonRelease, OnItem(available, 0), Qt::NoButton);
        EXPECT_FALSE(page->Dragging());
        EXPECT_EQ(available->count(), kOffered);

        const QString first = available->item(0)->text();
        available->setCurrentRow(0);
        SendMouse(available, QEvent::MouseButtonPress, OnItem(available, 0), Qt::LeftButton);
        // The source list keeps receiving the moves while the button is held, wherever it goes.
        SendMouse(available, QEvent::MouseMove, OnItem(available, 1), Qt::LeftButton);
        EXPECT_TRUE(page->Dragging());
        SendMouse(available, QEvent::MouseMove, OnItem(used, 1), Qt::LeftButton);
        EXPECT_TRUE(page->UsedMark().shown);
        EXPECT_EQ(page->UsedMark().index, 1);
        SendMouse(available, QEvent::MouseButtonRelease, OnItem(used, 1), Qt::NoButton);
        EXPECT_FALSE(page->Dragging());
        EXPECT_EQ(used->item(1)->text(), first);
        EXPECT_EQ(available->count(), kOffered - 1);
        return true;
    });
    EXPECT_EQ(m_list->Settings().columns.size(), 9u);
    EXPECT_EQ(m_list->Settings().columns[1], kColumnMode);
}

TEST_F(OptionsSheetTest, EveryTitleMovedOutLeavesTheListWithoutColumns) {
    Run([&](COptionsSheet& sheet) {
        ShowTab(sheet, 2);
        auto* page = dynamic_cast<CColumnsPage*>(sheet.Page(2));
        if (!page) return false;
        while (page->Used()->count() > 0)
            Drag(*page, page->Used(), 0, {OnItem(page->Available(), 0)});
        EXPECT_EQ(page->Available()->count(), kAllColumns);
        EXPECT_EQ(page->Available()->item(0)->text(), QString::fromUtf8("Qualité"))
            << "each went before the first available title";
        page->findChild<QCheckBox*>(QStringLiteral("autosize"))->setChecked(false);
        return true;
    });
    EXPECT_TRUE(m_list->Settings().columns.empty());
    EXPECT_EQ(m_list->Model().columnCount(), 0);
    EXPECT_EQ(m_list->Settings().autosize, 0);
}

}  // namespace
