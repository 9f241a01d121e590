// The file list window on the offscreen platform: fills from a folder, the scan worker's notices,
// status texts, drops, the folder watch, the full-read pass, details and export. Its columns,
// header, menus and selection are in list_columns_window_test.cpp.

#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTableView>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>

#include "engine/log.h"
#include "filelist/export_writers.h"
#include "filelist/window/list_status.h"
#include "filelist/window/tavlero_list.h"
#include "platform/message_box.h"
#include "platform/message_payloads.h"
#include "platform/runtime/log_file.h"
#include "platform/tree_item_data.h"
#include "platform/window_widget.h"
#include "settings/ini_file.h"
#include "tests/support/fake_platform_services.h"
#include "tests/support/list_window_support.h"

namespace {

using namespace tavlero_test;

// Adds nothing to the shared fixture but a suite name. The usual order in the tests is: write the
// files, give m_scan their figures, Start, Fill, then wait. The figures are bitrate, seconds and
// grade (0 bad, 1 fair, 2 good); a name without figures is a bad file to the fake scan. What the
// window tells its frame is collected in m_received, which the helpers StatusTexts, Animations and
// Totals look through.
class ListWindowTest : public CListWindowFixture {};

TEST_F(ListWindowTest, FillShowsEachScannedFileAtItsPlaceWithProgressAndTotals) {
    for (const char* name : {"c.mp3", "a.mp3", "b.mp3"}) WriteBytes(m_dir + "/" + name, "x");
    WriteBytes(m_dir + "/notes.txt", "never listed");
    // Durations differ so that the mean shows its weights: (128*10 + 192*20 + 320*10) / 40 = 208.
    m_scan.Set("a.mp3", {128, 10, 2});
    m_scan.Set("b.mp3", {192, 20, 1});
    m_scan.Set("c.mp3", {320, 10, 0});
    m_scan.SetPaced(true);  // a status text for each file, as with files that take time
    Start();
    ASSERT_EQ(StatusTexts(1), std::vector<std::string>{}) << "posted, not yet delivered";
    Fill(m_dir);
    ASSERT_TRUE(WaitForTotals());
    EXPECT_EQ(StatusTexts(1), std::vector<std::string>{"Lire au moins   1000 Trames"});
    // The last file gives the totals in place of a "3 read, 0 to go".
    EXPECT_EQ(StatusTexts(0), (std::vector<std::string>{"1 read, 2 to go", "2 read, 1 to go",
                                                        "3 files, 0.0 MB, 208.0 kbps"}));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"a.mp3", "b.mp3", "c.mp3"}));
    EXPECT_EQ(m_list->Model().rowCount(), 3);
    EXPECT_EQ(Animations(), (std::vector<int>{0, 1, 0})) << "stop, start, last of the batch";
    EXPECT_EQ(m_list->CurrentFolder(), m_dir);
    // The second value of a call is the frame limit handed to the scan, here the same 1000 the
    // status text names.
    for (const auto& call : m_scan.Calls()) EXPECT_EQ(call.second, 1000) << call.first;
}

// Many notices in one turn of the event loop: counts that only grow, every row in its place.
TEST_F(ListWindowTest, AFastScanCountsEveryFileAndSortsEveryRow) {
    constexpr int kCount = 60;
    for (int i = 0; i < kCount; ++i) {
        // 7 and 60 share no factor, so i * 7 % 60 gives every number from 0 to 59 once. Names and
        // bitrates are thereby out of step: i = 9 makes t3.mp3 with 32 * (1 + 4) = 160 kbps.
        const std::string name = "t" + std::to_string(i * 7 % kCount) + ".mp3";
        WriteBytes(m_dir + "/" + name, "x");
        m_scan.Set(name, {32 * (1 + i % 5), 10, 2});
    }
    Start();
    // Sorting is chosen before the fill, so each row has to find its place by bitrate while the
    // others are still arriving.
    ClickHeader(kColumnBitrate);
    Fill(m_dir);
    ASSERT_TRUE(WaitForTotals());
    std::vector<std::string> texts = StatusTexts(0);
    EXPECT_EQ(texts.back().rfind("60 files, ", 0), 0u) << texts.back();
    // The totals are checked above and do not have the progress form, so they leave the list
    // before the loop.
    texts.pop_back();
    int last = 0;
    // Several notices may share one text, so the number of texts is left open. The count at the
    // front of a text must still grow strictly, and the rest must match it: after 12 read, "12
    // read, 48 to go".
    for (const std::string& text : texts) {
        const int read = std::atoi(text.c_str());
        EXPECT_GT(read, last) << text;
        EXPECT_EQ(text, ProgressText(read, kCount - read));
        last = read;
    }
    ASSERT_EQ(m_list->Model().rowCount(), kCount);
    const auto shown = m_list->Model().ShownItems();
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_LE(shown[i - 1]->result.avgBitrate, shown[i]->result.avgBitrate) << i;
}

TEST_F(ListWindowTest, AnEmptyFolderPostsNoAnimationAndNoStatus) {
    WriteBytes(m_dir + "/readme.txt", "x");
    Start();
    Fill(m_dir);
    // An empty fill sends no totals to wait for; one turn of the event loop delivers whatever was
    // posted.
    QCoreApplication::processEvents();
    // The single 0 is the stop that comes with the start of the window. A fill without files adds
    // no 1, since no last file would come to end it.
    EXPECT_EQ(Animations(), std::vector<int>{0});
    EXPECT_TRUE(StatusTexts(0).empty());
    EXPECT_EQ(m_list->Model().rowCount(), 0);
    EXPECT_EQ(m_list->CurrentFolder(), m_dir);
}

TEST_F(ListWindowTest, BadFilesAreDroppedAndTheLastBadOneStillEndsTheScan) {
    // "zz-bad" sorts last, so the end of the scan arrives with a bad file's notice and not with a
    // result. Without handling that case the totals would not come and the animation would run on.
    for (const char* name : {"good.mp3", "zz-bad.mp3"}) WriteBytes(m_dir + "/" + name, "x");
    m_scan.Set("good.mp3", {128, 10, 2});
    Start();
    Fill(m_dir);
    ASSERT_TRUE(WaitForTotals());
    EXPECT_EQ(Rows(), std::vector<std::string>{"good.mp3"});
    EXPECT_EQ(m_list->Model().Items().size(), 1u) << "the bad item is deleted";
    EXPECT_EQ(StatusTexts(0).back(), "1 file, 0.0 MB, 128.0 kbps");
    EXPECT_EQ(Animations().back(), 0u);
}

// "Scanner tout" finds a shown file broken: its row goes, and nothing after it counts it.
TEST_F(ListWindowTest, ARescanThatFindsAShownFileBrokenTakesItsRowAway) {
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) WriteBytes(m_dir + "/" + name, "x");
    m_scan.Set("a.mp3", {128, 10, 2});
    m_scan.Set("b.mp3", {192, 10, 1});
    m_scan.Set("c.mp3", {320, 10, 0});
    Start();
    Fill(m_dir);
    ASSERT_TRUE(WaitForTotals());
    QTableView* view = m_list->View();
    // Selects b.mp3 and c.mp3: one row that is about to vanish and one that has to move up with
    // its selection.
    view->selectionModel()->select(
        QItemSelection(m_list->Model().index(1, 0), m_list->Model().index(2, 0)),
        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_EQ(m_list->Model().ItemAt(2)->strName, "c.mp3");

    // From here on the fake scan reports b.mp3 as bad, although the file is still on disk.
    m_scan.Forget("b.mp3");
    // Drops the messages of the fill, so that the totals and the final 0 waited for below can only
    // come from the rescan.
    m_received.clear();
    const size_t calls = m_scan.Calls().size();
    m_list->ScanItems(m_list->Model().ShownItems());
    // The rescan asks for all three files, the broken one included. The call count alone is not
    // enough: a call is made before its notice reaches the window.
    ASSERT_TRUE(WaitFor([&] {
        return m_scan.Calls().size() == calls + 3 && Totals() && !Animations().empty() &&
               Animations().back() == 0;
    }));
    QCoreApplication::processEvents();

    EXPECT_EQ(Rows(), (std::vector<std::string>{"a.mp3", "c.mp3"}));
    EXPECT_EQ(m_list->Model().rowCount(), 2);
    EXPECT_EQ(m_list->Model().Items().size(), 2u) << "rows = scanned items";
    EXPECT_EQ(view->verticalHeader()->count(), 2) << "the view was told";
    // b.mp3 is out of the mean: (128*10 + 320*10) / 20 = 224.
    EXPECT_EQ(StatusTexts(0).back(), "2 files, 0.0 MB, 224.0 kbps");
    // The selection follows the item, not the row number: c.mp3 was row 2 and is now row 1, and
    // nothing slides into the place of b.mp3.
    const auto selected = view->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(m_list->Model().ItemAt(selected.front().row())->strName, "c.mp3");
    EXPECT_EQ(m_list->SelectedItems(), std::vector<const LVItemData*>{m_list->Model().ItemAt(1)});

    // The export sees the two rows left, and the menu the one selected.
    const std::string out = m_dir + "/../after-rescan.xml";
    {
        // The fakes answer the file chooser and swallow the opening of the result, so the export
        // runs without a dialog and is complete when SendMessage returns.
        CFakePlatformServices services;
        services.chooseExportPath = [&](QWidget*) { return out; };
        services.openFile = [](const std::string&) {};
        SendMessage(m_list->GetHwnd(), ExportRequest{});
    }
    const std::string xml = ReadBytes(out);
    size_t files = 0;
    for (size_t at = xml.find("<file>"); at != std::string::npos; at = xml.find("<file>", at + 1))
        ++files;
    EXPECT_EQ(files, 2u) << xml;
    EXPECT_EQ(xml.find("b.mp3"), std::string::npos);
}

// Everything a completed fill does happens also when its last file turns out not to be MP3.
TEST_F(ListWindowTest, TheLastFileOfAFillBeingBadStillAutoSizesAndStartsTheFullPass) {
    for (const char* name : {"a.mp3", "zz-bad.mp3"}) WriteBytes(m_dir + "/" + name, "x");
    m_scan.Set("a.mp3", {128, 10, 2});
    // frameres limits the first pass to 500 frames, and readallinitial asks for a second pass over
    // the files that were read in part.
    Start({{"readallinitial", 1}, {"frameres", 500}});
    // Makes the view wide, so that the first column has spare width to take when it is auto-sized.
    m_parent->resize(1700, 400);
    m_list->View()->resize(1600, 300);
    Fill(m_dir);
    // Three calls: both files at 500 frames, then a.mp3 alone without a limit. After the first
    // pass the animations are 0, 1, 0 and already end in 0; asking for at least four keeps the
    // wait from stopping there.
    ASSERT_TRUE(WaitFor([&] {
        return m_scan.Calls().size() == 3 && Animations().size() >= 4 && Animations().back() == 0;
    }));
    QCoreApplication::processEvents();
    EXPECT_EQ(m_scan.Calls()[1], (std::pair<std::string, int>{"zz-bad.mp3", 500}));
    EXPECT_EQ(m_scan.Calls()[2], (std::pair<std::string, int>{"a.mp3", 0})) << "the full pass";
    EXPECT_TRUE(m_list->FullPass());
    EXPECT_EQ(Animations(), (std::vector<int>{0, 1, 0, 1, 0}));
    EXPECT_EQ(StatusTexts(0).back(), "1 file, 0.0 MB, 128.0 kbps");
    QHeaderView* header = m_list->View()->horizontalHeader();
    // The first column takes what the other columns leave of the viewport, so its width is checked
    // as that difference and not as a fixed number.
    int others = 0;
    for (int s = 1; s < header->count(); ++s) others += header->sectionSize(s);
    EXPECT_EQ(header->sectionSize(0), m_list->View()->viewport()->width() - others) << "auto-sized";
}

// What the screen shows: the grade's colour in the quality cell, pale blue on even rows.
TEST_F(ListWindowTest, TheCellsArePaintedInTheirColours) {
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) WriteBytes(m_dir + "/" + name, "x");
    // Same bitrate and length throughout: only the grade differs, and with it the colour of the
    // quality cell.
    m_scan.Set("a.mp3", {128, 10, 0});
    m_scan.Set("b.mp3", {128, 10, 1});
    m_scan.Set("c.mp3", {128, 10, 2});
    Start();
    Fill(m_dir);
    ASSERT_TRUE(WaitForTotals());
    QTableView* view = m_list->View();
    m_parent->resize(1700, 400);
    view->resize(1600, 300);  // every column in sight
    // A selected or current row may be painted with a highlight, which would hide the colours
    // compared below.
    view->clearSelection();
    view->setCurrentIndex(QModelIndex());
    const QImage shot = view->viewport()->grab().toImage();
    // Takes a column id and not a position: Section finds where that column stands now.
    auto pixel = [&](int row, int columnId) {
        const QRect cell = view->visualRect(m_list->Model().index(row, Section(columnId)));
        // Near the right edge, away from any text.
        return QColor(shot.pixel(cell.right() - 3, cell.center().y()));
    };
    EXPECT_EQ(pixel(0, kColumnQuality), QColor(255, 150, 150)) << "bad";
    EXPECT_EQ(pixel(1, kColumnQuality), QColor(255, 255, 150)) << "fair";
    EXPECT_EQ(pixel(2, kColumnQuality), QColor(150, 255, 150)) << "good";
    // Rows count from 0, so the first and third rows have the pale blue and the second does not.
    EXPECT_EQ(pixel(0, kColumnFrames), QColor(0xEB, 0xEB, 0xFF)) << "even row";
    EXPECT_EQ(pixel(2, kColumnFrames), QColor(0xEB, 0xEB, 0xFF)) << "even row";
    EXPECT_NE(pixel(1, kColumnFrames), QColor(0xEB, 0xEB, 0xFF)) << "odd row";
}

TEST_F(ListWindowTest, NoticesOfAnEarlierFillAreDropped) {
    WriteBytes(m_dir + "/a.mp3", "x");
    m_scan.Set("a.mp3", {128, 10, 2});
    Start();
    Fill(m_dir);
    ASSERT_TRUE(WaitForTotals());
    // Items of the first fill are gone after the second, so their id and generation are kept here
    // for the forged notices.
    const std::uint64_t oldId = m_list->Model().Items().front()->nId;
    const unsigned oldGeneration = m_list->Generation();

    // Refill with one more file and hold the notices back until forged ones have been seen.
    WriteBytes(m_dir + "/b.mp3", "x");
    m_scan.Set("b.mp3", {128, 10, 2});
    Fill(m_dir);
    ASSERT_EQ(m_list->Generation(), oldGeneration + 1);
    // The items of the new fill exist already but have no rows, since no result has been
    // delivered. The event loop must not turn before the forged notices are through, or real rows
    // would blur the check.
    ASSERT_EQ(m_list->Model().rowCount(), 0);
    // The notice carries the low 16 bits of the generation, and 0 marks a rescan, which belongs to
    // no fill. With last set, an accepted forgery would also end the batch and not merely add a
    // row.
    auto forged = [&](unsigned generation, std::uint64_t id) {
        ScanDone done;
        done.nId = id;
        done.texts.quality = 2;
        done.generation = generation & 0xFFFFu;
        done.last = true;
        SendMessage(m_list->GetHwnd(), std::move(done));
    };
    // A current id, so that the third forgery can be refused for its generation alone. The first
    // is wrong in both, the second only in its id.
    const std::uint64_t newId = m_list->Model().Items().front()->nId;
    forged(oldGeneration, oldId);  // an old fill's notice
    forged(0, oldId);              // a rescan of an item that is gone
    forged(oldGeneration, newId);  // the right item, the wrong generation
    // A bad-file notice for an id no longer in the list must delete nothing: both new items are
    // still there below.
    SendMessage(m_list->GetHwnd(), BadFileNotice{oldId});
    EXPECT_EQ(m_list->Model().rowCount(), 0);
    EXPECT_EQ(m_list->Model().Items().size(), 2u);
    // The totals of the first fill are still in m_received and would satisfy the wait at once.
    m_received.clear();
    ASSERT_TRUE(WaitForTotals());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"a.mp3", "b.mp3"}));
}

// Esc stops the scan: the files not read yet are listed, greyed and "non lu", and the status
// says how far it came. F5 goes on from there: only those files and a new one are read.
TEST_F(ListWindowTest, StopListsTheRestUnreadAndRefreshGoesOn) {
    for (int i = 0; i < 12; ++i) {
        // Starting at 10 gives all names two digits, so the order by name is also the order by
        // number: f10 to f21.
        const std::string name = "f" + std::to_string(10 + i) + ".mp3";
        WriteBytes(m_dir + "/" + name, "x");
        m_scan.Set(name, {128, 10, 2});
    }
    // Twelve files at 40 ms take about half a second, which leaves time to stop after the second
    // row.
    m_scan.SetDelay(std::chrono::milliseconds(40));
    Start();
    Fill(m_dir);
    // At least two rows, perhaps more: the exact count depends on timing, so everything below is
    // worked out from the number really read.
    ASSERT_TRUE(WaitFor([&] { return m_list->Model().Shown() >= 2; }));
    SendMessage(m_list->GetHwnd(), StopScanRequest{});
    EXPECT_EQ(Animations().size(), 2u) << "posted, not yet delivered";
    QCoreApplication::processEvents();
    EXPECT_EQ(Animations().back(), 0u);
    const size_t calls = m_scan.Calls().size();
    // At 40 ms a file, a scan still running would make several more calls in this time.
    QTest::qWait(300);
    EXPECT_EQ(m_scan.Calls().size(), calls) << "nothing more is read";
    const CListModel& model = m_list->Model();
    // Shown counts the rows with a result, rowCount the unread ones as well. Until the stop the
    // two agree; after it they differ by the files left over.
    const int read = model.Shown();
    ASSERT_LT(read, 12);
    EXPECT_EQ(model.rowCount(), 12) << "every file has its row";
    EXPECT_EQ(model.Items().size(), 12u);
    EXPECT_EQ(StatusTexts(0).back(), "Arrêté : " + std::to_string(read) + " sur 12");
    EXPECT_FALSE(Totals());
    const int encoder = Section(kColumnEncoder);
    for (int row = 0; row < 12; ++row) {
        const QModelIndex cell = model.index(row, encoder);
        // Files are read in name order and the list is sorted by name, so the unread rows form one
        // block below the read ones. With 3 read, rows 3 to 11 say "non lu".
        const bool unread = row >= read;
        EXPECT_EQ(model.data(cell, Qt::DisplayRole).toString() == QStringLiteral("non lu"), unread)
            << row;
        EXPECT_EQ(model.data(cell, Qt::ForegroundRole) == QVariant(QColor(Qt::gray)), unread)
            << row;
        EXPECT_FALSE(model.data(model.index(row, 0), Qt::DisplayRole).toString().isEmpty());
    }

    m_scan.SetDelay(std::chrono::milliseconds(0));
    // Sorts after f21, and was not there when the first fill looked at the folder.
    WriteBytes(m_dir + "/f99.mp3", "x");
    m_scan.Set("f99.mp3", {128, 10, 2});
    const unsigned generation = m_list->Generation();
    // Taken before the refresh, since afterwards the unread files have results too and could not
    // be told apart.
    std::set<std::string> readBefore;
    for (const LVItemData* item : model.ShownItems()) readBefore.insert(item->strName);
    SendMessage(m_list->GetHwnd(), RefreshRequest{});
    EXPECT_EQ(m_list->Generation(), generation + 1) << "the stopped scan's notices are stale";
    ASSERT_TRUE(WaitForTotals());
    EXPECT_EQ(model.rowCount(), 13);
    EXPECT_EQ(model.Shown(), 13);
    EXPECT_EQ(StatusTexts(0).back(), "13 files, 0.0 MB, 128.0 kbps");
    const auto after = m_scan.Calls();
    // Starts at calls, so it holds the reads made after the stop and no others. A multiset keeps
    // repeats, which lets the size reveal a file read twice: with 3 read before, 12 - 3 + 1 = 10
    // are expected.
    std::multiset<std::string> readAgain;
    for (size_t i = calls; i < after.size(); ++i) readAgain.insert(after[i].first);
    EXPECT_EQ(readAgain.size(), size_t(12 - read + 1)) << "the unread files and the new one";
    EXPECT_EQ(readAgain.count("f99.mp3"), 1u);
    for (const std::string& name : readBefore)
        EXPECT_EQ(readAgain.count(name), 0u) << name << " read again";
}

// With logging on, each fill leaves its trace, whoever asked for it; a folder that cannot be
// opened says so and leaves the list as it was.
TEST_F(ListWindowTest, FillsWriteTheirLogLines) {
    // Beside the listed folder and not in it, so the log does not take part in the fill.
    const std::string config = m_dir + "/../config";
    std::filesystem::create_directory(config);
    ::setenv("TAVLERO_CONFIG_DIR", config.c_str(), 1);
    // Must follow the setting of the variable, which says where the log file goes.
    StartLogFile();
    WriteBytes(m_dir + "/a.mp3", "x");
    m_scan.Set("a.mp3", {128, 10, 2});
    Start();
    // Switched on after Start, which keeps the lines of the window's creation out of the log.
    g_bLogging = 1;
    Fill(m_dir);
    ASSERT_TRUE(WaitForTotals());
    // Without this the wait after the refresh would be met by the totals of the first fill.
    m_received.clear();
    SendMessage(m_list->GetHwnd(), RefreshRequest{});
    ASSERT_TRUE(WaitForTotals());
    Fill(m_dir + "/no such folder");
    g_bLogging = 0;
    ::unsetenv("TAVLERO_CONFIG_DIR");
    std::ifstream in(config + "/tavlero.log", std::ios::binary);
    std::vector<std::string> fills;
    // Keeps the lines of OnFill and FillListView and passes over whatever else was logged.
    for (std::string line; std::getline(in, line);)
        if (line.rfind("CTavleroList::OnFill", 0) == 0 || line.rfind("CTavleroList::Fill", 0) == 0)
            fills.push_back(line);
    // A fill that succeeds leaves these four lines in this order. Two fills and a failed one make
    // 4 + 4 + 2 = 10; the failed one stops before FillListView.
    const std::vector<std::string> one = {
        "CTavleroList::OnFill", "CTavleroList::OnFill found selected folder interface",
        "CTavleroList::FillListView", "CTavleroList::FillListView obtained IEnumIDList interface"};
    std::vector<std::string> expected = one;
    expected.insert(expected.end(), one.begin(), one.end());  // the refresh
    expected.push_back("CTavleroList::OnFill");
    expected.push_back("CTavleroList::OnFill Failed to obtain interface to selected folder...");
    EXPECT_EQ(fills, expected);
    // The folder that could not be opened does not become the current one, so the watch and F5
    // keep to the old folder.
    EXPECT_EQ(m_list->CurrentFolder(), m_dir);
    EXPECT_EQ(Rows(), std::vector<std::string>{"a.mp3"});
}

TEST_F(ListWindowTest, DropsReplaceTheListOrSelectAFolder) {
    const std::string other = m_dir + "/other";
    std::filesystem::create_directory(other);
    WriteBytes(other + "/x.mp3", "x");
    WriteBytes(other + "/y.MP3", "x");
    WriteBytes(other + "/z.txt", "x");
    m_scan.Set("x.mp3", {128, 10, 2});
    m_scan.Set("y.MP3", {128, 10, 2});
    Start();
    Fill(m_dir);
    // The count after the only fill of this test. A drop and a watch that rests must both leave it
    // as it is.
    const unsigned generation = m_list->Generation();

    SendMessage(m_list->GetHwnd(), AddFilesRequest{std::vector<std::string>{other}, 0});
    QCoreApplication::processEvents();
    ASSERT_FALSE(m_received.empty());
    // A single dropped folder is handed to the frame as a folder to select; the list neither fills
    // itself nor counts as dropped.
    const auto selected = std::find_if(m_received.begin(), m_received.end(), [](const Received& r) {
        return r.message == UWM_SELECTFOLDER;
    });
    ASSERT_NE(selected, m_received.end()) << "one folder: the tree goes there";
    EXPECT_EQ(selected->text, other);
    EXPECT_FALSE(m_list->Dropped());

    // Files and a folder mixed: now the list is replaced. z.txt is left out for its type, y.MP3
    // counts despite its capitals, and neither file is doubled by its folder being dropped too.
    SendMessage(m_list->GetHwnd(),
                AddFilesRequest{std::vector<std::string>{other + "/x.mp3", other + "/y.MP3",
                                                         other + "/z.txt", other},
                                0});
    ASSERT_TRUE(WaitForTotals());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"x.mp3", "y.MP3"}));
    EXPECT_TRUE(m_list->Dropped());
    EXPECT_EQ(m_list->Generation(), generation) << "a drop is no new fill";

    // The watch is off for dropped files, even when the folder changes.
    WriteBytes(m_dir + "/new.mp3", "x");
    // new.mp3 would be a reason to refill the folder last shown; the unchanged generation proves
    // that no fill was started.
    m_list->CheckFolder();
    EXPECT_EQ(m_list->Generation(), generation);
}

TEST_F(ListWindowTest, TheFolderWatchRefillsOnAChangeOnly) {
    WriteBytes(m_dir + "/a.mp3", "x");
    m_scan.Set("a.mp3", {128, 10, 2});
    // Known to the fake scan before the file exists, so that the refill below finds it good.
    m_scan.Set("b.mp3", {128, 10, 2});
    Start();
    Fill(m_dir);
    ASSERT_TRUE(WaitForTotals());
    // Each fill raises the generation by one, which makes it the measure of whether the watch
    // refilled.
    const unsigned generation = m_list->Generation();
    // Nothing has changed since the fill, so this check must not start another.
    m_list->CheckFolder();
    WriteBytes(m_dir + "/notes.txt", "x");  // not one of the types
    m_list->CheckFolder();
    EXPECT_EQ(m_list->Generation(), generation);

    WriteBytes(m_dir + "/b.mp3", "x");
    m_received.clear();
    m_list->CheckFolder();
    EXPECT_EQ(m_list->Generation(), generation + 1);
    ASSERT_TRUE(WaitForTotals());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"a.mp3", "b.mp3"}));

    // No folder reported: the rows stay, the watch and refresh rest.
    SendMessage(m_list->GetHwnd(), FillFolderRequest{});
    // A request without a folder clears the current folder but empties nothing.
    EXPECT_FALSE(m_list->CurrentFolder().has_value());
    // A change the watch would act on if it still had a folder. Afterwards b.mp3 keeps its row
    // although the file is gone.
    std::filesystem::remove(m_dir + "/b.mp3");
    m_list->CheckFolder();
    SendMessage(m_list->GetHwnd(), RefreshRequest{});
    EXPECT_EQ(m_list->Generation(), generation + 1);
    EXPECT_EQ(Rows().size(), 2u);
}

TEST_F(ListWindowTest, TheFullPassReadsPartlyReadFilesOnceMore) {
    for (const char* name : {"a.mp3", "b.mp3"}) WriteBytes(m_dir + "/" + name, "x");
    m_scan.Set("a.mp3", {128, 10, 2});
    m_scan.Set("b.mp3", {192, 10, 2});
    Start({{"readallinitial", 1}, {"frameres", 500}});
    Fill(m_dir);
    // Two files in two passes make four calls. The animations must number four or more, since the
    // first pass already ends in 0.
    ASSERT_TRUE(WaitFor([&] {
        return m_scan.Calls().size() == 4 && Animations().size() >= 4 && Animations().back() == 0;
    }));
    QCoreApplication::processEvents();
    // The whole limited pass comes before the full one: both files at 500, then both at 0.
    const auto calls = m_scan.Calls();
    EXPECT_EQ(calls[0].second, 500);
    EXPECT_EQ(calls[1].second, 500);
    EXPECT_EQ(calls[2].second, 0) << "every frame";
    EXPECT_EQ(calls[3].second, 0);
    EXPECT_TRUE(m_list->FullPass());
    EXPECT_EQ(Animations(), (std::vector<int>{0, 1, 0, 1, 0}));
    // The results of the second pass have replaced those of the first in the same rows.
    for (const LVItemData* item : m_list->Model().ShownItems())
        EXPECT_TRUE(item->result.allFramesRead);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"a.mp3", "b.mp3"}));
    // The limit is announced once, at the start; the full pass does not send a text of its own.
    EXPECT_EQ(StatusTexts(1), std::vector<std::string>{"Lire au moins   500 Trames"});
}

TEST_F(ListWindowTest, EnterAsksForDetailsWithTheResultOnlyOnceEveryFrameWasRead) {
    WriteBytes(m_dir + "/a.mp3", "x");
    m_scan.Set("a.mp3", {128, 10, 2});
    Start();
    Fill(m_dir);
    ASSERT_TRUE(WaitForTotals());
    QTableView* view = m_list->View();
    // sendEvent hands the key straight to the view, whether or not it has the focus; the request
    // for details is posted and needs the turn of the event loop that follows.
    auto pressEnter = [&] {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &enter);
        QCoreApplication::processEvents();
    };
    // Gathers the requests since the start. m_received is not cleared in between, so the second
    // request is found at index 1.
    auto details = [&] {
        std::vector<Received> d;
        for (const Received& r : m_received)
            if (r.message == UWM_SHOWDETAILS) d.push_back(r);
        return d;
    };
    // A view that gains the focus makes its first row current, whenever the platform delivers
    // the focus; clear it right before the key so nothing can come in between.
    view->setCurrentIndex(QModelIndex());
    pressEnter();
    EXPECT_TRUE(details().empty()) << "no current row";

    view->setCurrentIndex(m_list->Model().index(0, 0));
    pressEnter();
    ASSERT_EQ(details().size(), 1u);
    EXPECT_EQ(details()[0].text, m_dir + "/a.mp3");
    EXPECT_FALSE(details()[0].withResult) << "read in part: the dialog scans the file itself";

    // "Scanner tout" reads every frame; the next request carries the result.
    const size_t calls = m_scan.Calls().size();
    m_list->ScanItems(m_list->Model().ShownItems());
    // The rescan replaces the result in the row, so the wait is for the flag of that row and not
    // for a message.
    ASSERT_TRUE(
        WaitFor([&] { return m_list->Model().ShownItems()[0]->result.allFramesRead != 0; }));
    EXPECT_EQ(m_scan.Calls().size(), calls + 1);
    // A rescan asks for no frame limit, unlike the fill before it.
    EXPECT_EQ(m_scan.Calls().back().second, 0);
    pressEnter();
    ASSERT_EQ(details().size(), 2u);
    EXPECT_TRUE(details()[1].withResult);
}

TEST_F(ListWindowTest, ExportWritesTheShownRowsAndReportsFailures) {
    WriteBytes(m_dir + "/a & b.mp3", "x");
    m_scan.Set("a & b.mp3", {128, 10, 1});
    std::vector<std::string> boxes;
    std::vector<std::string> opened;
    // Captured by reference: changing target changes the answer of the file chooser for the next
    // request.
    std::string target;
    CFakePlatformServices services;
    services.showMessageBox = [&](const std::string& text, const std::string&) {
        boxes.push_back(text);
    };
    services.openFile = [&](const std::string& path) { opened.push_back(path); };
    services.chooseExportPath = [&](QWidget*) { return target; };

    Start();
    Fill(m_dir);
    ASSERT_TRUE(WaitForTotals());
    struct Case {
        std::string path;
        std::string box;  // empty: written and opened
    };
    const std::string out = m_dir + "/../export";
    // An empty path is the answer of a cancelled chooser and is no error. The ending is compared
    // with its case, so ".TXT" is refused where ".txt" is written. A failure to open adds the
    // system's reason on a line of its own.
    const Case cases[] = {
        {"", ""},  // cancelled
        {out + ".xml", ""},
        {out + ".txt", ""},
        {out + ".TXT", "Unrecognized filetype\n" + out + ".TXT"},
        {m_dir + "/no/such/folder.xml",
         "Unable to write to file\n" + m_dir + "/no/such/folder.xml\nNo such file or directory"},
    };
    for (const Case& c : cases) {
        boxes.clear();
        opened.clear();
        target = c.path;
        SendMessage(m_list->GetHwnd(), ExportRequest{});
        if (c.box.empty()) {
            EXPECT_TRUE(boxes.empty()) << c.path;
            EXPECT_EQ(opened, c.path.empty() ? std::vector<std::string>{}
                                             : std::vector<std::string>{c.path});
        } else {
            EXPECT_EQ(boxes, std::vector<std::string>{c.box}) << c.path;
            EXPECT_TRUE(opened.empty()) << c.path;
            // A refused export must not leave a file behind, not even an empty one.
            EXPECT_FALSE(std::filesystem::exists(c.path)) << c.path;
        }
    }
    // The disk fills while writing: the same box, and nothing is opened.
    if (std::filesystem::exists("/dev/full")) {
        const std::string full = m_dir + "/../full.xml";
        std::filesystem::create_symlink("/dev/full", full);
        boxes.clear();
        opened.clear();
        target = full;
        SendMessage(m_list->GetHwnd(), ExportRequest{});
        ASSERT_EQ(boxes.size(), 1u);
        // Only the beginning is compared, since the reason after it comes from the system.
        EXPECT_EQ(boxes[0].rfind("Unable to write to file\n" + full, 0), 0u) << boxes[0];
        EXPECT_TRUE(opened.empty());
    }
    const CColumnCatalogue catalogue;
    const std::vector<const LVItemData*> shown = m_list->Model().ShownItems();
    // The window must pass its current columns and shown rows to the writers unchanged. Comparing
    // with their output shows that; the literal pieces below pin the format itself.
    EXPECT_EQ(ReadBytes(out + ".xml"), BuildXmlExport(catalogue, m_list->Model().Columns(), shown));
    EXPECT_EQ(ReadBytes(out + ".txt"),
              BuildTextExport(catalogue, m_list->Model().Columns(), shown));
    const std::string xml = ReadBytes(out + ".xml");
    // The ampersand of the file name has to be escaped in XML; the text export further down keeps
    // it as it is. Lines end in CR LF in both.
    EXPECT_EQ(
        xml.rfind(
            "<?xml version=\"1.0\"?>\r\n<tavelro>\r\n\t<file>\r\n\t\t<Nom>a &amp; b.mp3</Nom>\r\n",
            0),
        0u)
        << xml;
    EXPECT_NE(xml.find("\t\t<Qualité>fair</Qualité>\r\n\t</file>\r\n</tavelro>\r\n"),
              std::string::npos)
        << xml;
    const std::string text = ReadBytes(out + ".txt");
    // The heading is padded with blanks to a width of 30: 3 letters and 27 spaces.
    EXPECT_EQ(text.substr(0, 30), "Nom" + std::string(27, ' '));
    EXPECT_NE(text.find("\r\na & b.mp3"), std::string::npos);
}

// The engine's own scan over files made by lame now, beside a file that is not MP3, an empty one
// and a text file.
TEST_F(ListWindowTest, RealFilesAreScannedAndTheOthersLeftOut) {
    // Outside the listed folder, as are the other helper files, so the fill sees only what the
    // test puts there.
    const std::string wav = m_dir + "/../tone.wav";
    // Two seconds of a 440 Hz tone. A missing sox skips the test, while a failing lame makes it
    // fail.
    if (std::system(("sox -R -D -n -r 44100 -c 1 -b 16 '" + wav + "' synth 2 sine 440 2>/dev/null")
                        .c_str()) != 0)
        GTEST_SKIP() << "sox is missing";
    // By name the order is one, three, two, by bitrate one, two, three, so the sort at the end has
    // something to change.
    for (const auto& [name, kbps] : std::vector<std::pair<std::string, int>>{
             {"one.mp3", 64}, {"two.mp3", 128}, {"three.mp3", 192}}) {
        ASSERT_EQ(std::system(("lame --quiet -b " + std::to_string(kbps) + " '" + wav + "' '" +
                               m_dir + "/" + name + "'")
                                  .c_str()),
                  0);
    }
    // Has the right ending but no MP3 frames, so it is found out by reading and not by name.
    WriteBytes(m_dir + "/fake.mp3", std::string(5000, 'z'));
    WriteBytes(m_dir + "/empty.mp3", "");
    WriteBytes(m_dir + "/notes.txt", "x");
    Start({}, /*realScan=*/true);
    Fill(m_dir);
    ASSERT_TRUE(WaitForTotals());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"one.mp3", "three.mp3", "two.mp3"}));
    EXPECT_EQ(m_list->Model().Items().size(), 3u);
    const std::string totals = StatusTexts(0).back();
    // 2 s at 64, 128 and 192 kbps are about 96000 bytes, well below 1 MB. The decimals are left
    // open, as they depend on what the encoder adds.
    EXPECT_EQ(totals.rfind("3 files, 0.", 0), 0u) << totals;
    for (const LVItemData* item : m_list->Model().ShownItems()) {
        // A grade of -1 means none was given; a file really scanned has one.
        EXPECT_NE(item->texts.quality, -1) << item->strName;
        EXPECT_GT(item->result.fileSize, 0) << item->strName;
    }
    ClickHeader(kColumnBitrate);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"one.mp3", "two.mp3", "three.mp3"}));
}

// A name in Latin-1 bytes, as old Windows archives leave them: shown readably, scanned in full.
TEST_F(ListWindowTest, ANameThatIsNotUtf8IsShownReadablyAndScanned) {
    const std::string wav = m_dir + "/../tone.wav";
    if (std::system(("sox -R -D -n -r 44100 -c 2 -b 16 '" + wav + "' synth 2 sine 440 2>/dev/null")
                        .c_str()) != 0)
        GTEST_SKIP() << "sox is missing";
    // E9 and E8 are é and è in Latin-1. In UTF-8 they would have to be followed by continuation
    // bytes, so this name is not valid there.
    const std::string latin1 = m_dir + "/Caf\xE9 cr\xE8me.mp3";
    ASSERT_EQ(std::system(("lame --quiet -b 160 '" + wav + "' '" + latin1 + "'").c_str()), 0);
    Start({}, /*realScan=*/true);
    Fill(m_dir);
    ASSERT_TRUE(WaitForTotals());
    ASSERT_EQ(m_list->Model().rowCount(), 1);
    const LVItemData* item = m_list->Model().ItemAt(0);
    EXPECT_EQ(item->strPath, latin1) << "the file keeps its bytes";
    // The readable form exists only in what the cell displays. The path must stay byte for byte,
    // or the file could not be opened again.
    EXPECT_EQ(m_list->Model()
                  .data(m_list->Model().index(0, Section(kColumnName)), Qt::DisplayRole)
                  .toString(),
              QString::fromUtf8("Café crème.mp3"));
    EXPECT_EQ(item->result.avgBitrate, 160);
    // The size comes from the file itself, which shows that the scan reached it through its raw
    // name.
    EXPECT_EQ(item->result.fileSize, std::int64_t(std::filesystem::file_size(latin1)));
    EXPECT_NE(item->texts.quality, -1);
    EXPECT_EQ(StatusTexts(0).back().rfind("1 file, 0.", 0), 0u) << StatusTexts(0).back();
}

}  // namespace
