/*
 * Drives the list's item model directly, with no window and no real scan: paths go in through
 * AddFiles, which hands back the items to scan with their ids, and the tests then play the scanner
 * by feeding made-up results to ApplyScan or ApplyScans under those ids. An item counts as waiting
 * and has no row until its result arrives, and the row then goes in at its sorted place. The
 * checks read the model the way a Qt view does, by index and role, and attach selection models and
 * persistent indexes to see that row and column changes are announced so that these follow.
 */
#include "filelist/window/list_model.h"

#include <gtest/gtest.h>

#include <QtCore/QItemSelectionModel>
#include <QtGui/QColor>
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "settings/list_settings.h"

namespace {

// A model with the default columns and a few files waiting for their scan.
class ListModelTest : public ::testing::Test {
protected:
    ListModelTest() : model(catalogue) {
        model.SetColumns(DefaultVisibleColumnIds());
        // The order is bad, fair, good, matching the grades 0, 1 and 2 that the tests put in
        // texts.quality.
        model.SetColors({kDefaultColorBad, kDefaultColorFair, kDefaultColorGood});
    }

    // The items come back in the order of the names, so a test may use request[1] for the second
    // one. Their ids are the only handle by which a later result finds its item.
    std::vector<ScanItem> Add(const std::vector<std::string>& names) {
        std::vector<std::string> paths;
        for (const std::string& n : names) paths.push_back("/music/" + n);
        return model.AddFiles(paths);
    }

    // A completed scan of the item with the given path.
    bool Done(const std::vector<ScanItem>& request, const std::string& name, int kbps = 128,
              int quality = 2, std::int64_t size = 1000) {
        // The result is matched by path but applied by id, so a request kept from before a Clear
        // still finds its entry here and the false then comes from ApplyScan itself.
        for (const ScanItem& item : request) {
            if (item.strPath != "/music/" + name) continue;
            ScanDone done;
            done.nId = item.nId;
            done.result.avgBitrate = kbps;
            done.result.fileSize = size;
            done.result.duration = 10;
            done.texts.quality = quality;
            done.texts.bitrateText = std::to_string(kbps);
            return model.ApplyScan(done);
        }
        // A name that is not in the request is a mistake in the test. It is recorded as a failure,
        // so that the false returned below cannot pass for a result the model refused.
        ADD_FAILURE() << "no item " << name;
        return false;
    }

    std::vector<std::string> ShownNames() const {
        std::vector<std::string> names;
        for (const LVItemData* item : model.ShownItems()) names.push_back(item->strName);
        return names;
    }

    // Gives the number of columns when the column is not in the list, one past the last section.
    // NewColumnsKeepTheViewsSelectionAndIndexes relies on that to tell whether the name column is
    // still there.
    int Section(int columnId) const {
        const auto& c = model.Columns();
        return int(std::find(c.begin(), c.end(), columnId) - c.begin());
    }

    // Must stay declared before the model: members are constructed in the order of their
    // declaration and the model is built from the catalogue, then destroyed in the reverse order.
    CColumnCatalogue catalogue;
    CListModel model;
};

TEST_F(ListModelTest, RowsAppearAtTheirSortedPlaceAsScansComplete) {
    const auto request = Add({"c.mp3", "a.mp3", "d.mp3", "b.mp3"});
    EXPECT_EQ(model.rowCount(), 0) << "unscanned items are not shown";
    EXPECT_EQ(model.Waiting(), 4);
    struct Step {
        const char* name;
        std::vector<std::string> shown;
    };
    // The completions reach the different places of an insertion: into an empty list, in front (b
    // before d), between two rows (c), and in front again (a).
    const Step steps[] = {
        {"d.mp3", {"d.mp3"}},
        {"b.mp3", {"b.mp3", "d.mp3"}},
        {"c.mp3", {"b.mp3", "c.mp3", "d.mp3"}},
        {"a.mp3", {"a.mp3", "b.mp3", "c.mp3", "d.mp3"}},
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(Done(request, s.name)) << s.name;
        EXPECT_EQ(ShownNames(), s.shown) << s.name;
        EXPECT_EQ(model.rowCount(), int(s.shown.size()));
    }
    EXPECT_EQ(model.Waiting(), 0);
    EXPECT_EQ(model.data(model.index(0, 0), Qt::DisplayRole).toString(), "a.mp3");
    EXPECT_FALSE(model.data(model.index(4, 0), Qt::DisplayRole).isValid()) << "no row 4";
}

TEST_F(ListModelTest, ShownRowsStaySortedWhateverTheOrderOfCompletions) {
    for (const SortOrder order : {SortOrder{kColumnBitrate, false}, SortOrder{kColumnBitrate, true},
                                  SortOrder{kColumnName, false}, SortOrder{kColumnName, true}}) {
        // Each order starts from an empty list and is set before the first result, so it is the
        // insertions that are tested here and not a sort of finished rows.
        model.Clear();
        model.SetSortOrder(order);
        std::vector<std::string> names;
        // 37 and 150 share no factor, so i * 37 % 150 gives each number from 0 to 149 once, in the
        // scattered order 0, 37, 74, 111, 148, 35 and so on. The names are therefore distinct and
        // arrive unsorted.
        for (int i = 0; i < 150; ++i)
            names.push_back("Track " + std::to_string(i * 37 % 150) + ".mp3");
        auto request = Add(names);
        // A fixed seed, so that a failing order comes back on the next run.
        std::mt19937 random(7);
        std::shuffle(request.begin(), request.end(), random);
        for (size_t n = 0; n < request.size(); ++n) {
            // Skips the seven characters of "/music/", which Done puts in front again.
            const std::string name = request[n].strPath.substr(7);
            // Only ten bitrates, 0 to 288 in steps of 32, for 150 files: many rows tie under the
            // bitrate orders.
            ASSERT_TRUE(Done(request, name, 32 * int(random() % 10)));
            const auto shown = model.ShownItems();
            ASSERT_EQ(shown.size(), n + 1);
            // Comparing neighbours is enough for a sorted list. The test is "not before" rather
            // than "after" because equal rows may stand side by side. The order passed in carries
            // the direction, so the same check serves ascending and descending.
            for (size_t i = 1; i < shown.size(); ++i)
                ASSERT_NE(Compare(catalogue, order, *shown[i], *shown[i - 1]), -1)
                    << "rows " << i - 1 << " and " << i << " after " << n + 1 << " completions";
        }
    }
}

// Completions applied in batches leave exactly the rows one by one would, ties included, and a
// selection on the batched model follows its file.
TEST(ListModelBatches, LeaveTheRowsOneByOneWould) {
    for (const SortOrder order : {SortOrder{kColumnBitrate, false}, SortOrder{kColumnBitrate, true},
                                  SortOrder{kColumnName, false}, SortOrder{kColumnQuality, true}}) {
        CColumnCatalogue catalogue;
        // The reference model takes one result at a time and the other takes the same results in
        // batches. Both get the same columns, order and paths, so the way the results arrive is
        // the only difference.
        CListModel single(catalogue), batched(catalogue);
        std::vector<std::vector<ScanItem>> requests;
        for (CListModel* model : {&single, &batched}) {
            model->SetColumns(DefaultVisibleColumnIds());
            model->SetSortOrder(order);
            std::vector<std::string> paths;
            for (int i = 0; i < 300; ++i)
                paths.push_back("/music/Track " + std::to_string(i * 37 % 300) + ".mp3");
            requests.push_back(model->AddFiles(paths));
        }
        // Notices by request position: first scans in a shuffled order, then rescans of some,
        // with ids of items that are gone among them; bitrates from a few values, so keys tie.
        std::mt19937 random(11);
        // Positions and not ids, because each model hands out its own. The first 300 notices name
        // each item once, which is why nothing is left waiting at the end; the 200 after them
        // repeat random positions and so are rescans.
        std::vector<size_t> notices(300);
        for (size_t i = 0; i < notices.size(); ++i) notices[i] = i;
        std::shuffle(notices.begin(), notices.end(), random);
        for (int i = 0; i < 200; ++i) notices.push_back(random() % 300);
        // The first argument picks the model's request list, 0 for single and 1 for batched.
        // Position 999 lies outside the 300 items and stands for an id neither list holds. The
        // grade follows the bitrate: 32 gives 2, 64 gives 1, 96 gives 0 and 128 gives 2 again, so
        // quality keys tie as well.
        auto done = [&](size_t model, size_t n, int kbps) {
            ScanDone d;
            d.nId = n == 999 ? 0xFFFFFFFFFFull : requests[model][n].nId;
            d.result.avgBitrate = kbps;
            d.texts.quality = kbps % 3;
            d.texts.bitrateText = std::to_string(kbps);
            return d;
        };
        // Attached while the model is still empty, so it lives through the batches and learns of
        // row changes only from the model's signals.
        QItemSelectionModel selection(&batched);
        std::string selectedName;
        size_t at = 0;
        while (at < notices.size()) {
            const size_t size = 1 + random() % 40;
            std::vector<ScanDone> batch;
            // Both conditions matter: a batch ends at its drawn size or when the notices run out.
            // Ids of items that are gone come on top of that size. A batch may hold the same item
            // twice, and then the batched model must end up as if the two results had come one
            // after the other.
            for (size_t n = 0; n < size && at < notices.size(); ++n, ++at) {
                const int kbps = 32 * int(1 + random() % 4);
                single.ApplyScan(done(0, notices[at], kbps));
                batch.push_back(done(1, notices[at], kbps));
                if (random() % 10 == 0) batch.push_back(done(1, 999, kbps));  // gone
            }
            // The batch is moved from here and is not used again; the next turn of the loop builds
            // a new one.
            batched.ApplyScans(std::move(batch));
            ASSERT_EQ(batched.rowCount(), single.rowCount());
            for (int row = 0; row < single.rowCount(); ++row)
                ASSERT_EQ(batched.ItemAt(row)->strName, single.ItemAt(row)->strName)
                    << "row " << row << " after " << at << " notices";
            // The check comes before the choice, so a selection is first tested after the batch
            // that follows it. The row is picked once, when more than ten rows exist, and from
            // then on its file must remain the one selected row wherever later batches push it.
            if (!selectedName.empty()) {
                const auto rows = selection.selectedRows();
                ASSERT_EQ(rows.size(), 1);
                ASSERT_EQ(batched.ItemAt(rows.front().row())->strName, selectedName);
            } else if (batched.rowCount() > 10) {
                selection.select(batched.index(5, 0),
                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
                selectedName = batched.ItemAt(5)->strName;
            }
        }
        EXPECT_EQ(batched.Waiting(), 0);
    }
}

TEST_F(ListModelTest, ARescanMovesAShownRowOnlyWhenItsKeyChanged) {
    const auto request = Add({"a.mp3", "b.mp3", "c.mp3"});
    for (const char* n : {"a.mp3", "b.mp3", "c.mp3"}) Done(request, n, 128);
    // The rows are already listed when the order changes, hence the SortAll after it; the other
    // tests that call SetSortOrder do so on an empty list.
    model.SetSortOrder({kColumnBitrate, false});
    model.SortAll();
    // Equal bitrates: any order; make a the fastest so it moves to the end.
    ASSERT_TRUE(Done(request, "a.mp3", 320));
    EXPECT_EQ(model.ShownItems().back()->strName, "a.mp3");
    EXPECT_EQ(model.rowCount(), 3) << "a rescan adds no row";
    // The same file now goes the other way: 32 is below the 128 of the other two, so the last row
    // becomes the first.
    ASSERT_TRUE(Done(request, "a.mp3", 32));
    EXPECT_EQ(model.ShownItems().front()->strName, "a.mp3");
}

TEST_F(ListModelTest, StaleAndBadItems) {
    const auto request = Add({"a.mp3", "b.mp3", "c.mp3"});
    ASSERT_TRUE(Done(request, "a.mp3"));

    ScanDone unknown;
    unknown.nId = 0xFFFFFFFFu;
    EXPECT_FALSE(model.ApplyScan(unknown)) << "an item the list does not hold";
    EXPECT_FALSE(model.RemoveItem(0xFFFFFFFFu));

    // A bad file that was never shown leaves the rows alone.
    ASSERT_TRUE(model.RemoveItem(request[1].nId));
    EXPECT_EQ(ShownNames(), std::vector<std::string>{"a.mp3"});
    EXPECT_EQ(model.Waiting(), 1);
    // A shown one that turns out bad on a rescan goes with its row.
    ASSERT_TRUE(model.RemoveItem(request[0].nId));
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.Waiting(), 1);

    // After a clear every earlier id is stale.
    model.Clear();
    EXPECT_FALSE(Done(request, "c.mp3"));
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(ListModelTest, HeaderClicksFlipOrKeepTheDirection) {
    const auto request = Add({"b.mp3", "a.mp3", "c.mp3"});
    Done(request, "a.mp3", 192, 2, 300);
    Done(request, "b.mp3", 128, 1, 100);
    Done(request, "c.mp3", 320, 0, 200);
    using Names = std::vector<std::string>;
    struct Click {
        int columnId;
        Names shown;
        bool reverse;
    };
    // The clicks build on each other: each one starts from the column and direction the one before
    // left, beginning with names ascending. Sizes are a 300, b 100, c 200, so ascending gives b,
    // c, a. Bitrates are a 192, b 128, c 320, so descending gives c, a, b. Changing the order of
    // these entries changes the expected rows.
    const Click clicks[] = {
        {kColumnName, {"c.mp3", "b.mp3", "a.mp3"}, true},  // the sort column: flip
        {kColumnName, {"a.mp3", "b.mp3", "c.mp3"}, false},
        {kColumnSize, {"b.mp3", "c.mp3", "a.mp3"}, false},  // another column: keep ascending
        {kColumnSize, {"a.mp3", "c.mp3", "b.mp3"}, true},
        {kColumnBitrate, {"c.mp3", "a.mp3", "b.mp3"}, true},  // keeps descending
    };
    for (const Click& c : clicks) {
        model.ClickColumn(Section(c.columnId));
        EXPECT_EQ(ShownNames(), c.shown) << c.columnId;
        EXPECT_EQ(model.Order().columnId, c.columnId);
        EXPECT_EQ(model.Order().reverse, c.reverse);
    }
}

TEST_F(ListModelTest, SelectionFollowsTheFilesThroughSortsAndInsertions) {
    const auto request = Add({"a.mp3", "b.mp3", "c.mp3", "d.mp3"});
    Done(request, "b.mp3");
    Done(request, "d.mp3");
    QItemSelectionModel selection(&model);
    // The Rows flag extends the selection to the whole row, which selectedRows() needs: it leaves
    // out rows that are selected in part.
    selection.select(model.index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // NoUpdate moves the current index without touching the selection, so that the two are
    // followed separately.
    selection.setCurrentIndex(model.index(1, 0), QItemSelectionModel::NoUpdate);
    // Goes from the selected row to the name through the model, so a row number that was not moved
    // along would show up as another file's name.
    auto selectedNames = [&] {
        std::vector<std::string> names;
        for (const QModelIndex& i : selection.selectedRows())
            names.push_back(model.ItemAt(i.row())->strName);
        return names;
    };
    ASSERT_EQ(selectedNames(), std::vector<std::string>{"d.mp3"});
    Done(request, "a.mp3");  // inserted in front of it
    EXPECT_EQ(selectedNames(), std::vector<std::string>{"d.mp3"});
    // The rows turn from a, b, d to d, b, a, and the selected row number goes from 2 to 0.
    model.ClickColumn(Section(kColumnName));  // reverse
    EXPECT_EQ(selectedNames(), std::vector<std::string>{"d.mp3"});
    EXPECT_EQ(model.ItemAt(selection.currentIndex().row())->strName, "d.mp3");
    Done(request, "c.mp3");
    EXPECT_EQ(selectedNames(), std::vector<std::string>{"d.mp3"});
}

TEST_F(ListModelTest, ColoursOfTheQualityCellAndTheRows) {
    const auto request = Add({"a.mp3", "b.mp3", "c.mp3"});
    // Grades rise with the names, so under the name order the row number is also the grade and can
    // index the expected colours and words below.
    Done(request, "a.mp3", 128, 0);
    Done(request, "b.mp3", 128, 1);
    Done(request, "c.mp3", 128, 2);
    const int quality = Section(kColumnQuality);
    const int name = Section(kColumnName);
    const QColor paleBlue(0xEB, 0xEB, 0xFF);
    for (int row = 0; row < 3; ++row) {
        const QModelIndex q = model.index(row, quality);
        const QColor expected = ColorFromRef(
            std::array{kDefaultColorBad, kDefaultColorFair, kDefaultColorGood}[size_t(row)]);
        EXPECT_EQ(model.data(q, Qt::BackgroundRole).value<QColor>(), expected) << row;
        // The cell now writes its grade's word, in the dark text that reads on the pastels.
        EXPECT_EQ(model.data(q, Qt::ForegroundRole).value<QColor>(), QColor(Qt::black)) << row;
        EXPECT_EQ(model.data(q, Qt::DisplayRole).toString(),
                  (std::array{"mauvais", "moyen", "bon"}[size_t(row)]));
        const QVariant background = model.data(model.index(row, name), Qt::BackgroundRole);
        if (row % 2 == 0)
            EXPECT_EQ(background.value<QColor>(), paleBlue) << row;
        else
            EXPECT_FALSE(background.isValid()) << "odd rows keep the window colour";
    }
    // This round trip would hold for any byte order the two functions share; the plain numbers
    // below pin it down. 9869055 is 0x9696FF: the low byte 0xFF is red 255, the middle 0x96 is
    // green 150 and the high 0x96 is blue 150.
    EXPECT_EQ(ColorFromRef(MakeColorRef(1, 2, 3)), QColor(1, 2, 3));
    // Stored values have red in the low byte: the defaults are the pastels the user knows.
    EXPECT_EQ(ColorFromRef(9869055), QColor(255, 150, 150)) << "bad: pale red";
    EXPECT_EQ(ColorFromRef(9895935), QColor(255, 255, 150)) << "fair: pale yellow";
    EXPECT_EQ(ColorFromRef(9895830), QColor(150, 255, 150)) << "good: pale green";
    EXPECT_EQ(model.data(model.index(0, quality), Qt::BackgroundRole).value<QColor>(),
              QColor(255, 150, 150));

    // The rule follows the column, wherever it stands; rows keep alternating after a sort.
    model.SetColumns({kColumnQuality, kColumnName});
    EXPECT_EQ(model.data(model.index(1, 0), Qt::BackgroundRole).value<QColor>(),
              ColorFromRef(kDefaultColorFair));
    EXPECT_FALSE(model.data(model.index(1, 1), Qt::BackgroundRole).isValid());
    // Section 1 is now the name column, so the click reverses the names and c comes to row 0. That
    // row is pale blue still, because the tint goes by the row's position and not by its file.
    model.ClickColumn(1);
    EXPECT_EQ(model.data(model.index(0, 1), Qt::BackgroundRole).value<QColor>(), paleBlue);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              QString::fromUtf8("Qualité"));
}

// A new column list reaches a view as columns inserted, removed and moved, never as a reset:
// the current row stays, the selected rows too while one of their columns does, and an index
// into a column that stays still points at that column.
TEST_F(ListModelTest, NewColumnsKeepTheViewsSelectionAndIndexes) {
    // The model takes "before", then "after", and must end with "shown". The two differ where
    // "after" holds ids the catalogue does not know: 99 and -1 are dropped and the columns around
    // them close up.
    struct Case {
        std::vector<int> before, after, shown;
        std::vector<int> selectedRows;  // rows with a selected cell after the change
    };
    const Case cases[] = {
        {{kColumnName, kColumnBitrate, kColumnQuality},
         {kColumnQuality, kColumnName},
         {kColumnQuality, kColumnName},
         {1}},
        {{kColumnName, kColumnBitrate},
         {kColumnBitrate, kColumnDuration, kColumnName},
         {kColumnBitrate, kColumnDuration, kColumnName},
         {1}},
        {{kColumnName, kColumnBitrate},
         {kColumnName, kColumnBitrate},
         {kColumnName, kColumnBitrate},
         {1}},
        {{kColumnName}, {kColumnName, 99, -1, kColumnSize}, {kColumnName, kColumnSize}, {1}},
        // Not one column stays: the list extends its rows to the new ones as they come.
        {{kColumnName}, {kColumnBitrate}, {kColumnBitrate}, {}},
    };
    const auto request = Add({"a.mp3", "b.mp3", "c.mp3"});
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) ASSERT_TRUE(Done(request, name));
    for (const Case& c : cases) {
        // Set before anything is attached, so only the change to c.after is observed. Each
        // "before" holds the name column, which makes the persistent index below valid at the
        // start.
        model.SetColumns(c.before);
        QItemSelectionModel selection(&model);
        selection.select(model.index(1, 0),
                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
        selection.setCurrentIndex(model.index(2, 0), QItemSelectionModel::NoUpdate);
        QPersistentModelIndex name(model.index(0, Section(kColumnName)));
        int resets = 0;
        const auto counter =
            QObject::connect(&model, &QAbstractItemModel::modelAboutToBeReset, [&] { ++resets; });

        model.SetColumns(c.after);
        // The counter holds a reference to this turn's local variable while the model lives on
        // into the next turn, so the connection has to end here.
        QObject::disconnect(counter);
        EXPECT_EQ(model.Columns(), c.shown);
        EXPECT_EQ(resets, 0);
        for (int section = 0; section < model.columnCount(); ++section)
            EXPECT_EQ(model.headerData(section, Qt::Horizontal, Qt::DisplayRole).toString(),
                      QString::fromUtf8(catalogue.GetColumnTitle(c.shown[size_t(section)])));
        std::vector<int> selectedRows;
        // Asks for a row with at least one selected cell. selectedRows() would want the whole row,
        // and a column added after the selection need not be part of it.
        for (int row = 0; row < model.rowCount(); ++row)
            if (selection.rowIntersectsSelection(row, QModelIndex())) selectedRows.push_back(row);
        EXPECT_EQ(selectedRows, c.selectedRows) << "columns " << c.after.size();
        // Holds for the last case too, where the column the current index stood in is gone: it
        // goes to another column of the same row.
        EXPECT_EQ(selection.currentIndex().row(), 2);
        if (Section(kColumnName) < model.columnCount())
            EXPECT_EQ(name, model.index(0, Section(kColumnName)));
        else
            EXPECT_FALSE(name.isValid());
    }
}

TEST_F(ListModelTest, NamesThatAreNotUtf8AreShownReadablyAndKeepTheirBytes) {
    struct Case {
        std::string bytes;
        const char* shown;
    };
    // Decoding works byte sequence by byte sequence and not name by name: in the mixed case the
    // valid pair C3 AF stays while the lone E9 beside it is read as Windows-1252. Undefined bytes
    // and control characters become U+FFFD, written EF BF BD here. The literal after \x81 is split
    // because the b that follows would be read as another hex digit.
    const Case cases[] = {
        {"Caf\xC3\xA9.mp3", "Caf\xC3\xA9.mp3"},                        // UTF-8 as it is
        {"Caf\xE9.mp3", "Caf\xC3\xA9.mp3"},                            // Latin-1 / Windows-1252
        {"\x93Quoted\x94.mp3", "\xE2\x80\x9CQuoted\xE2\x80\x9D.mp3"},  // Windows quotes
        {"Na\xC3\xAFve \xE9t\xE9.mp3", "Na\xC3\xAFve \xC3\xA9t\xC3\xA9.mp3"},  // both
        {"a\x81"
         "b.mp3",
         "a\xEF\xBF\xBD"
         "b.mp3"},                                                     // undefined in the code page
        {"two\nlines\t.mp3", "two\xEF\xBF\xBDlines\xEF\xBF\xBD.mp3"},  // controls
    };
    for (const Case& c : cases) {
        // Leaves the name under test as the only row, so that row 0 is the one to read.
        model.Clear();
        const auto request = Add({c.bytes});
        ASSERT_EQ(request.size(), 1u);
        EXPECT_EQ(request[0].strPath, "/music/" + c.bytes) << "the scan opens the real name";
        ASSERT_TRUE(Done(request, c.bytes));
        EXPECT_EQ(model.data(model.index(0, Section(kColumnName)), Qt::DisplayRole).toString(),
                  QString::fromUtf8(c.shown));
    }
}

}  // namespace

namespace {

// Unread rows are listed behind the read ones, hidden again before a scan moves one of them,
// and new items join them while they are listed.
TEST_F(ListModelTest, UnreadRowsAreListedBehindTheReadOnesUntilTheirScanGoesOn) {
    // These paths do not start with "/music/", so the fixture's Add and Done are not used and the
    // results are built by hand.
    const auto request = model.AddFiles({"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"});
    ScanDone done;
    done.nId = request[1].nId;
    done.texts.quality = 2;
    model.ApplyScan(done);
    // Only b has a result, so it comes first although a sorts before it; a and c follow as unread
    // rows.
    model.ShowUnread();
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.ItemAt(0)->strName, "b.mp3");
    EXPECT_FALSE(model.ItemAt(2)->bScanned);
    const int encoder =
        int(std::find(model.Columns().begin(), model.Columns().end(), int(kColumnEncoder)) -
            model.Columns().begin());
    EXPECT_EQ(model.data(model.index(1, encoder), Qt::DisplayRole).toString(), "non lu");
    EXPECT_EQ(model.data(model.index(1, 0), Qt::DisplayRole).toString(), "a.mp3");
    // A row that was read shows its own encoder text, which this result left empty, and not the
    // word for unread rows.
    EXPECT_EQ(model.data(model.index(0, encoder), Qt::DisplayRole).toString(), "");

    model.AddFiles({"/m/d.mp3"});
    EXPECT_EQ(model.rowCount(), 4) << "a new file joins the unread rows";
    EXPECT_EQ(model.UnreadItems().size(), 3u);

    // The same result is sent again under the id of c. Applying it takes the unread rows off the
    // list first, so only b and c remain while a and d go on waiting without a row.
    done.nId = request[2].nId;
    model.ApplyScan(done);
    EXPECT_FALSE(model.UnreadShown());
    EXPECT_EQ(model.rowCount(), 2);
    // Shown() counts the rows that were read, without the unread ones behind them, so it equals
    // rowCount() again now that those are hidden.
    EXPECT_EQ(model.Shown(), 2);
}

}  // namespace
