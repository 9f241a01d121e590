// The file list window's columns, header, menus and selection on the offscreen platform: sorting
// by a header click, widths kept for the settings and brought back, the first column's auto-size,
// the header's and the rows' menus, and the chosen rows and focus through select all and through
// column changes.

#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTableView>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "filelist/column_catalogue.h"
#include "filelist/window/tavlero_list.h"
#include "platform/message_payloads.h"
#include "platform/messages.h"
#include "settings/ini_file.h"
#include "tests/support/list_window_support.h"

namespace {

using namespace tavlero_test;

class ListColumnsWindowTest : public CListWindowFixture {
protected:
    // Three scanned files on screen, the last two chosen.
    void ShowThreeAndChooseTwo() {
        for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) WriteBytes(m_dir + "/" + name, "x");
        for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) m_scan.Set(name, {128, 10, 2});
        Start();
        Fill(m_dir);
        ASSERT_TRUE(WaitForTotals());
        m_list->View()->selectionModel()->select(
            QItemSelection(m_list->Model().index(1, 0), m_list->Model().index(2, 0)),
            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
};

TEST_F(ListColumnsWindowTest, HeaderClicksSortBothWaysAndTheSettingsKeepTheOrder) {
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) WriteBytes(m_dir + "/" + name, "x");
    m_scan.Set("a.mp3", {192, 10, 2});
    m_scan.Set("b.mp3", {128, 10, 2});
    m_scan.Set("c.mp3", {320, 10, 2});
    Start();
    Fill(m_dir);
    ASSERT_TRUE(WaitForTotals());
    // b stays selected wherever it goes.
    m_list->View()->selectRow(1);
    ASSERT_TRUE(m_list->RowSelected(1));
    using Names = std::vector<std::string>;
    ClickHeader(kColumnName);
    EXPECT_EQ(Rows(), (Names{"c.mp3", "b.mp3", "a.mp3"}));
    ClickHeader(kColumnName);
    EXPECT_EQ(Rows(), (Names{"a.mp3", "b.mp3", "c.mp3"}));
    ClickHeader(kColumnBitrate);
    EXPECT_EQ(Rows(), (Names{"b.mp3", "a.mp3", "c.mp3"}));
    ClickHeader(kColumnBitrate);
    EXPECT_EQ(Rows(), (Names{"c.mp3", "a.mp3", "b.mp3"}));
    EXPECT_EQ(m_list->View()->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    const auto rows = m_list->View()->selectionModel()->selectedRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(m_list->Model().ItemAt(rows.front().row())->strName, "b.mp3");

    CIniFile ini(m_dir + "/../saved.ini");
    m_list->SaveSettings(ini);
    EXPECT_EQ(ini.ReadInt(kListGroup, "sortcolid", -1), kColumnBitrate);
    EXPECT_EQ(ini.ReadInt(kListGroup, "sort_reverse", -1), 1);
}

// Settings read without any stored widths (a first start): no column title is cut, a column
// growing past its catalogue width where its title needs it. Stored widths stay as stored.
TEST_F(ListColumnsWindowTest, AFirstStartCutsNoColumnTitle) {
    const CColumnCatalogue catalogue;
    for (const bool stored : {false, true}) {
        std::vector<std::pair<std::string, int>> settings = {{"monoquality", 0}};
        if (stored) {
            settings = {{"num_columns2", 2},
                        {"colid0", kColumnName},
                        {"colwidth0", 240},
                        {"colid1", kColumnComplete},
                        {"colwidth1", 40}};
        }
        Start(settings);
        const QHeaderView* header = m_list->View()->horizontalHeader();
        for (int s = 0; s < header->count(); ++s) {
            const int id = m_list->Model().ColumnIdAt(s);
            if (stored) {
                EXPECT_EQ(header->sectionSize(s), id == kColumnName ? 240 : 40) << id;
            } else {
                EXPECT_GE(header->sectionSize(s), header->sectionSizeHint(s)) << id;
                EXPECT_GE(header->sectionSize(s), catalogue.Width(id)) << id;
            }
        }
        m_list.reset();
    }
}

// The widths the user left are read back when the window goes, before the settings are saved;
// a column dragged elsewhere on screen keeps its stored place.
TEST_F(ListColumnsWindowTest, TheWindowLeavesItsColumnWidthsForTheSettings) {
    Start();
    QHeaderView* header = m_list->View()->horizontalHeader();
    header->resizeSection(Section(kColumnBitrate), 173);
    header->moveSection(Section(kColumnQuality), 0);
    const std::vector<int> columns = m_list->Model().Columns();
    delete m_list->GetHwnd();  // as the main frame's window goes first
    CIniFile ini(m_dir + "/../widths.ini");
    m_list->SaveSettings(ini);
    const int n = ini.ReadInt(kListGroup, "num_columns2", 0);
    ASSERT_EQ(n, int(columns.size()));
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(ini.ReadInt(kListGroup, "colid" + std::to_string(i), -1), columns[size_t(i)]);
        if (columns[size_t(i)] == kColumnBitrate) {
            EXPECT_EQ(ini.ReadInt(kListGroup, "colwidth" + std::to_string(i), -1), 173);
        }
    }
}

// The window opens with the widths of the catalogue, or those the settings brought back.
TEST_F(ListColumnsWindowTest, TheWindowOpensWithTheStoredOrCatalogueWidths) {
    struct Case {
        std::vector<std::pair<std::string, int>> settings;
        std::map<int, int> widths;  // column id -> width on screen
    };
    const std::vector<Case> cases = {
        {{},
         {{kColumnName, 200},
          {kColumnEncoder, 100},
          {kColumnBitrate, 60},
          {kColumnFrames, 50},
          {kColumnComplete, 50},
          {kColumnQuality, 50}}},
        {{{"num_columns2", 3},
          {"colid0", kColumnEncoder},
          {"colwidth0", 170},
          {"colid1", kColumnBitrate},
          {"colwidth1", 0},
          {"colid2", kColumnName},
          {"colwidth2", 321}},
         {{kColumnEncoder, 170}, {kColumnBitrate, 60}, {kColumnName, 321}}},
    };
    for (const Case& c : cases) {
        Start(c.settings);
        const QHeaderView* header = m_list->View()->horizontalHeader();
        for (const auto& [id, width] : c.widths)
            EXPECT_EQ(header->sectionSize(Section(id)), width) << "column " << id;
        ClickHeader(kColumnBitrate);
        for (const auto& [id, width] : c.widths)
            EXPECT_EQ(header->sectionSize(Section(id)), width) << "after a sort, column " << id;
        m_list.reset();
    }
}

// OK in the options rebuilds the columns: the files chosen before stay chosen, on screen as in
// the items that the file commands act on.
TEST_F(ListColumnsWindowTest, TheSelectionSurvivesOptionsThatRebuildTheColumns) {
    ASSERT_NO_FATAL_FAILURE(ShowThreeAndChooseTwo());
    QTableView* view = m_list->View();
    view->selectionModel()->setCurrentIndex(m_list->Model().index(2, 0),
                                            QItemSelectionModel::NoUpdate);
    int changed = 0;
    m_list->InitOptionPages(&changed);
    m_list->ApplyOptionPages(changed);
    QCoreApplication::processEvents();
    std::vector<std::string> flagged, onScreen;
    for (const LVItemData* item : m_list->SelectedItems()) flagged.push_back(item->strName);
    for (int row = 0; row < m_list->Model().rowCount(); ++row) {
        const LVItemData* item = m_list->Model().ItemAt(row);
        if (view->selectionModel()->isRowSelected(row, QModelIndex()))
            onScreen.push_back(item->strName);
    }
    EXPECT_EQ(flagged, (std::vector<std::string>{"b.mp3", "c.mp3"}));
    EXPECT_EQ(onScreen, flagged);
    EXPECT_EQ(view->currentIndex().row(), 2) << "the focus stays on its file";
    EXPECT_EQ(m_list->Model().ItemAt(view->currentIndex().row())->strName, "c.mp3");
}

// Other columns from the settings while files are chosen: the rows stay chosen whole, the focus
// on its file, every column at its stored place and width.
TEST_F(ListColumnsWindowTest, NewColumnsKeepTheChosenRowsWholeAndTheStoredPlaces) {
    ASSERT_NO_FATAL_FAILURE(ShowThreeAndChooseTwo());
    QTableView* view = m_list->View();
    QHeaderView* header = view->horizontalHeader();
    view->selectionModel()->setCurrentIndex(m_list->Model().index(2, Section(kColumnQuality)),
                                            QItemSelectionModel::NoUpdate);

    struct Case {
        std::vector<int> columns;
        int bitrateWidth;  // stored with the columns; 0 keeps the width the column had
    };
    const Case cases[] = {
        {{kColumnEncoder, kColumnBitrate, kColumnName}, 150},  // the focus's column goes
        {{kColumnQuality}, 0},                                 // not one column stays
        {{kColumnName, kColumnBitrate, kColumnDuration, kColumnQuality}, 0},
        {{kColumnName, kColumnBitrate, kColumnDuration, kColumnQuality}, 0},  // the same again
        {{kColumnBitrate, kColumnName, kColumnDuration, kColumnQuality, kColumnSize}, 0},
    };
    for (const Case& c : cases) {
        CIniFile ini(m_dir + "/../columns.ini");
        ini.WriteInt(kListGroup, "num_columns2", int(c.columns.size()));
        for (size_t i = 0; i < c.columns.size(); ++i) {
            ini.WriteInt(kListGroup, "colid" + std::to_string(i), c.columns[i]);
            ini.WriteInt(kListGroup, "colwidth" + std::to_string(i),
                         c.columns[i] == kColumnBitrate ? c.bitrateWidth : 0);
        }
        header->moveSection(header->count() - 1, 0);  // on screen only
        m_list->LoadSettings(ini);
        QCoreApplication::processEvents();

        EXPECT_EQ(m_list->Model().Columns(), c.columns);
        std::vector<std::string> chosen;
        for (const LVItemData* item : m_list->SelectedItems()) chosen.push_back(item->strName);
        EXPECT_EQ(chosen, (std::vector<std::string>{"b.mp3", "c.mp3"})) << c.columns.size();
        EXPECT_EQ(view->selectionModel()->selectedIndexes().size(), 2 * int(c.columns.size()));
        EXPECT_EQ(view->currentIndex().row(), 2) << c.columns.size();
        for (int section = 0; section < header->count(); ++section) {
            EXPECT_EQ(header->visualIndex(section), section) << "stored order, " << section;
            if (m_list->Model().ColumnIdAt(section) == kColumnBitrate) {
                EXPECT_EQ(header->sectionSize(section), 150);
            }
        }
    }
}

TEST_F(ListColumnsWindowTest, SelectAllAndNoneReachWhatTheCommandsActOn) {
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) {
        WriteBytes(m_dir + "/" + name, "x");
        m_scan.Set(name, {128, 10, 2});
    }
    Start();
    Fill(m_dir);
    ASSERT_TRUE(WaitForTotals());
    auto selected = [&] { return int(m_list->SelectedItems().size()); };
    SendMessage(m_list->GetHwnd(), SelectAllRequest{true});
    EXPECT_EQ(selected(), 3);
    SendMessage(m_list->GetHwnd(), SelectAllRequest{false});
    EXPECT_EQ(selected(), 0);

    // Focus is one item's only.
    m_list->View()->setCurrentIndex(m_list->Model().index(0, 0));
    m_list->View()->setCurrentIndex(m_list->Model().index(2, 0));
    std::vector<bool> focused;
    for (int row = 0; row < m_list->Model().rowCount(); ++row)
        focused.push_back(row == m_list->View()->currentIndex().row());
    EXPECT_EQ(focused, (std::vector<bool>{false, false, true}));
}

TEST_F(ListColumnsWindowTest, TheFirstColumnTakesTheRemainingWidthButNoLessThan200) {
    WriteBytes(m_dir + "/a.mp3", "x");
    m_scan.Set("a.mp3", {128, 10, 2});
    struct Case {
        int viewWidth;
        bool wide;
    };
    for (const Case c : {Case{300, false}, Case{1600, true}}) {
        m_received.clear();
        Start();
        m_list->View()->resize(c.viewWidth, 300);
        m_parent->resize(c.viewWidth + 20, 320);
        Fill(m_dir);
        ASSERT_TRUE(WaitForTotals());
        QHeaderView* header = m_list->View()->horizontalHeader();
        int others = 0;
        for (int s = 1; s < header->count(); ++s) others += header->sectionSize(s);
        const int expected = c.wide ? m_list->View()->viewport()->width() - others : 200;
        EXPECT_EQ(header->sectionSize(0), expected) << c.viewWidth;
        m_list.reset();
    }
}

// The automatic width takes no more than half of the list, the last column reaches the edge, and
// both follow the list's width (a maximise, then a restore) until the user sizes the first
// column; the last column's own width is what the settings keep.
TEST_F(ListColumnsWindowTest, TheAutomaticWidthTakesAtMostHalfAndFollowsTheList) {
    WriteBytes(m_dir + "/a.mp3", "x");
    m_scan.Set("a.mp3", {128, 10, 2});
    Start();
    QTableView* view = m_list->View();
    QHeaderView* header = view->horizontalHeader();
    const int lastWidth = header->sectionSize(header->count() - 1);
    const int lastId = m_list->Model().ColumnIdAt(header->count() - 1);
    Fill(m_dir);
    ASSERT_TRUE(WaitForTotals());
    const auto total = [&] {
        int sum = 0;
        for (int s = 0; s < header->count(); ++s) sum += header->sectionSize(s);
        return sum;
    };
    for (const int width : {1600, 2400, 1400}) {  // wide, maximised, restored
        view->resize(width, 300);
        QCoreApplication::processEvents();
        const int room = view->viewport()->width();
        EXPECT_EQ(header->sectionSize(0), std::max(room / 2, 200)) << width;
        EXPECT_EQ(total(), room) << "the last column reaches the edge, " << width;
    }
    CIniFile ini(m_dir + "/../auto.ini");
    m_list->SaveSettings(ini);
    const int n = ini.ReadInt(kListGroup, "num_columns2", 0);
    for (int i = 0; i < n; ++i)
        if (ini.ReadInt(kListGroup, "colid" + std::to_string(i), -1) == lastId) {
            EXPECT_EQ(ini.ReadInt(kListGroup, "colwidth" + std::to_string(i), -1), lastWidth);
        }

    header->resizeSection(0, 333);  // the user's width stays
    view->resize(1800, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(header->sectionSize(0), 333);
}

// Chooses the entry whose text is `text` in the menu about to open, once it is shown.
void ChooseInNextMenu(const QString& text) {
    QTimer::singleShot(0, [text] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction* action : menu->actions()) {
            if (action->text() != text) continue;
            menu->setActiveAction(action);
            QTest::keyClick(menu, Qt::Key_Return);
            return;
        }
        menu->close();
    });
}

// The header menu: every catalogue column with a check for whether it is shown, then
// "&Customize". A check shows or hides its column as the options would, and the settings keep it.
TEST_F(ListColumnsWindowTest, TheHeaderMenuShowsAndHidesEachColumn) {
    Start();
    QHeaderView* header = m_list->View()->horizontalHeader();
    header->resizeSection(Section(kColumnBitrate), 131);
    const CColumnCatalogue catalogue;
    const auto title = [&](int id) { return QString::fromStdString(catalogue.GetColumnTitle(id)); };

    // What the menu offers, read while it is open.
    QStringList entries;
    std::vector<bool> checked;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction* action : menu->actions()) {
            entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
            if (action->isCheckable()) checked.push_back(action->isChecked());
        }
        menu->close();
    });
    emit header->customContextMenuRequested(QPoint(5, 5));
    QCoreApplication::processEvents();
    QStringList expected;
    std::vector<bool> expectedChecks;
    const std::vector<int> shown = m_list->Model().Columns();
    for (int id : catalogue.Order()) {
        expected << title(id);
        expectedChecks.push_back(std::find(shown.begin(), shown.end(), id) != shown.end());
    }
    expected << QStringLiteral("-") << QStringLiteral("&Customize");
    EXPECT_EQ(entries, expected);
    EXPECT_EQ(checked, expectedChecks);

    struct Case {
        int columnId;
        std::vector<int> after;
    };
    ASSERT_EQ(std::find(shown.begin(), shown.end(), kColumnFrequency), shown.end());
    std::vector<int> columns = shown;
    columns.push_back(kColumnFrequency);  // a hidden column joins at the end
    std::vector<int> withoutEncoder = columns;
    withoutEncoder.erase(std::find(withoutEncoder.begin(), withoutEncoder.end(), kColumnEncoder));
    for (const Case& c : {Case{kColumnFrequency, columns}, Case{kColumnEncoder, withoutEncoder}}) {
        ChooseInNextMenu(title(c.columnId));
        emit header->customContextMenuRequested(QPoint(5, 5));
        QCoreApplication::processEvents();
        EXPECT_EQ(m_list->Model().Columns(), c.after) << c.columnId;
        EXPECT_EQ(m_list->Settings().columns, c.after) << c.columnId;
        EXPECT_EQ(header->sectionSize(Section(kColumnBitrate)), 131) << "widths stay";
    }
    CIniFile ini(m_dir + "/../header.ini");
    m_list->SaveSettings(ini);
    ASSERT_EQ(ini.ReadInt(kListGroup, "num_columns2", 0), int(withoutEncoder.size()));
    for (size_t i = 0; i < withoutEncoder.size(); ++i)
        EXPECT_EQ(ini.ReadInt(kListGroup, "colid" + std::to_string(i), -1), withoutEncoder[i]);
}

TEST_F(ListColumnsWindowTest, TheMenusOfTheHeaderAndTheRows) {
    for (const char* name : {"a.mp3", "b.mp3"}) {
        WriteBytes(m_dir + "/" + name, "x");
        m_scan.Set(name, {128, 10, 2});
    }
    Start();
    Fill(m_dir);
    ASSERT_TRUE(WaitForTotals());
    QTableView* view = m_list->View();
    auto count = [&](int message) {
        return std::count_if(m_received.begin(), m_received.end(),
                             [&](const Received& r) { return r.message == message; });
    };

    ChooseInNextMenu(QStringLiteral("&Customize"));
    emit view->horizontalHeader()->customContextMenuRequested(QPoint(5, 5));
    QCoreApplication::processEvents();
    EXPECT_EQ(count(UWM_OPTIONS), 1);

    // No selection: no menu.
    emit view->customContextMenuRequested(QPoint(5, 5));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    view->selectRow(1);
    const size_t calls = m_scan.Calls().size();
    ChooseInNextMenu(QStringLiteral("&Scanner tout"));
    emit view->customContextMenuRequested(QPoint(5, 5));
    ASSERT_TRUE(WaitFor([&] { return m_scan.Calls().size() == calls + 1; }));
    EXPECT_EQ(m_scan.Calls().back(), (std::pair<std::string, int>{"b.mp3", 0}));

    ChooseInNextMenu(QString::fromUtf8("&Détails"));
    emit view->customContextMenuRequested(QPoint(5, 5));
    QCoreApplication::processEvents();
    EXPECT_EQ(count(UWM_SHOWDETAILS), 1);

    // The folder changes while the menu is open and the watch fills the list again: the
    // chosen entry finds its files gone and does nothing with them.
    view->selectRow(0);
    WriteBytes(m_dir + "/c.mp3", "x");
    m_scan.Set("c.mp3", {128, 10, 2});
    QTimer::singleShot(0, [this] {
        m_list->CheckFolder();
        ChooseInNextMenu(QString::fromUtf8("&Détails"));
    });
    const unsigned generation = m_list->Generation();
    emit view->customContextMenuRequested(QPoint(5, 5));
    QCoreApplication::processEvents();
    EXPECT_EQ(m_list->Generation(), generation + 1);
    EXPECT_EQ(count(UWM_SHOWDETAILS), 1) << "no details for a file the list no longer holds";
}

}  // namespace
