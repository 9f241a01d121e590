#include "filelist/window/scan_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "filelist/window/list_model.h"
#include "filelist/window/list_status.h"
#include "settings/list_settings.h"
#include "tests/support/temp_folder.h"

namespace {

// A session over a model with the default columns, filled from names under /music.
class ScanSessionTest : public ::testing::Test {
protected:
    ScanSessionTest() : model(catalogue), session(model) {
        model.SetColumns(DefaultVisibleColumnIds());
    }

    std::vector<ScanItem> Fill(const std::vector<std::string>& names) {
        return session.FillFolder("/music", names);
    }

    static ScanDone Done(const ScanItem& item, int kbps = 128, bool allFrames = false) {
        ScanDone done;
        done.nId = item.nId;
        done.result.avgBitrate = kbps;
        done.result.duration = 10;
        done.result.allFramesRead = allFrames ? 1 : 0;
        done.texts.quality = 2;
        return done;
    }

    std::vector<std::string> Shown() const {
        std::vector<std::string> names;
        for (const LVItemData* item : model.ShownItems()) names.push_back(item->strName);
        return names;
    }

    CColumnCatalogue catalogue;
    CListModel model;
    CScanSession session;
};

TEST_F(ScanSessionTest, AFolderFillStartsAGenerationAndRequestsEveryFile) {
    const auto request = Fill({"b.mp3", "a.mp3"});
    ASSERT_EQ(request.size(), 2u);
    EXPECT_EQ(request[0].strPath, "/music/b.mp3");
    EXPECT_EQ(request[1].strPath, "/music/a.mp3");
    EXPECT_EQ(session.Generation(), 1u);
    EXPECT_EQ(session.CurrentFolder(), "/music");
    EXPECT_FALSE(session.Dropped());
    EXPECT_EQ(model.Items().size(), 2u);
    EXPECT_EQ(model.Shown(), 0) << "nothing is shown before its scan";
    Fill({"c.mp3"});
    EXPECT_EQ(session.Generation(), 2u);
    EXPECT_EQ(model.Items().size(), 1u) << "a fill replaces the rows";
}

// Notices carry the low 16 bits of the generation of the fill that asked, 0 for a rescan.
TEST_F(ScanSessionTest, NoticesOfAnEarlierFillAreStale) {
    for (int fill = 0; fill < 0x10000; ++fill) session.FillFolder("/music", {});
    const std::vector<ScanItem> request = Fill({"a.mp3"});
    ASSERT_EQ(session.Generation(), 0x10001u);
    const struct {
        unsigned generation;
        bool accepted;
    } cases[] = {{1, true}, {0, true}, {2, false}, {0xFFFF, false}, {0x10001, false}};
    for (const auto& c : cases) {
        const CScanSession::Completion completion =
            session.TakeCompletion(c.generation, Done(request[0]));
        EXPECT_EQ(completion.item != nullptr, c.accepted) << c.generation;
        EXPECT_EQ(session.HasPending(), c.accepted) << c.generation;
        session.DropPending();
    }
}

TEST_F(ScanSessionTest, ANoticeOfAnItemThatIsGoneIsDropped) {
    const auto first = Fill({"a.mp3"});
    Fill({"a.mp3"});
    // A rescan's notice (generation 0) of an item the refill took away.
    EXPECT_EQ(session.TakeCompletion(0, Done(first[0])).item, nullptr);
    EXPECT_FALSE(session.HasPending());
}

// Completions count at once and join the rows at the flush, with one progress text for them.
TEST_F(ScanSessionTest, CompletionsCountAtOnceAndJoinTheRowsAtTheFlush) {
    const auto request = Fill({"a.mp3", "b.mp3", "c.mp3"});
    EXPECT_FALSE(session.TakeCompletion(1, Done(request[2], 320)).allScanned);
    EXPECT_FALSE(session.TakeCompletion(1, Done(request[0], 128)).allScanned);
    EXPECT_EQ(session.ScannedCount(), 2);
    EXPECT_EQ(model.Shown(), 0) << "the rows wait for the flush";
    EXPECT_EQ(session.Flush(), ProgressText(2, 1));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"a.mp3", "c.mp3"}));
    EXPECT_EQ(session.Flush(), std::nullopt) << "one text per flush that applied something";

    // A rescan of a shown row is no new file: the last one still counts as the last.
    EXPECT_FALSE(session.TakeCompletion(0, Done(request[0], 192)).allScanned);
    EXPECT_EQ(session.ScannedCount(), 2);
    const CScanSession::Completion last = session.TakeCompletion(1, Done(request[1]));
    EXPECT_TRUE(last.allScanned);
    EXPECT_EQ(last.item->strName, "b.mp3");
    EXPECT_EQ(session.Flush(), std::nullopt) << "the totals follow, no progress";
    EXPECT_EQ(model.Shown(), 3);
    EXPECT_EQ(model.ItemAt(int(model.IndexOf(request[0].nId)))->result.avgBitrate, 192);
}

TEST_F(ScanSessionTest, ABadFileTakesItsWaitingCompletionAndCanEndTheScan) {
    const auto request = Fill({"a.mp3", "b.mp3"});
    session.TakeCompletion(1, Done(request[0]));
    session.TakeCompletion(0, Done(request[1]));  // first scan fine, the rescan finds it broken
    EXPECT_TRUE(session.HasPending());
    const CScanSession::BadFile bad = session.TakeBadFile(request[1].nId);
    EXPECT_TRUE(bad.removed);
    EXPECT_TRUE(bad.allScanned);
    EXPECT_EQ(session.ScannedCount(), 1);
    session.Flush();
    EXPECT_EQ(Shown(), std::vector<std::string>{"a.mp3"});
    EXPECT_FALSE(session.TakeBadFile(request[1].nId).removed) << "once gone, a notice is stale";
}

TEST_F(ScanSessionTest, DroppedPendingCompletionsLeaveNoRowAndNoText) {
    const auto request = Fill({"a.mp3", "b.mp3"});
    session.TakeCompletion(1, Done(request[0]));
    session.DropPending();
    EXPECT_EQ(session.ScannedCount(), 0);
    EXPECT_EQ(session.Flush(), std::nullopt);
    EXPECT_EQ(model.Shown(), 0);
}

// The pass over every frame asks once per fill, for the items a first scan read in part.
TEST_F(ScanSessionTest, TheFullPassRunsOncePerFillOverPartlyReadItems) {
    const auto request = Fill({"a.mp3", "b.mp3"});
    session.TakeCompletion(1, Done(request[0], 128, false));
    session.TakeCompletion(1, Done(request[1], 128, true));
    session.Flush();
    const auto pass = session.StartFullPass();
    ASSERT_EQ(pass.size(), 1u);
    EXPECT_EQ(pass[0].nId, request[0].nId);
    EXPECT_TRUE(session.FullPass());
    EXPECT_TRUE(session.StartFullPass().empty()) << "once per fill";
    Fill({"a.mp3"});
    EXPECT_FALSE(session.FullPass());
    EXPECT_EQ(session.StartFullPass().size(), 1u) << "unscanned items are read in part";
}

TEST_F(ScanSessionTest, DroppedFilesKeepTheGenerationAndStopTheWatch) {
    Fill({"a.mp3"});
    const auto request = session.FillDropped({"/elsewhere/x.mp3", "/elsewhere/y.mp3"});
    ASSERT_EQ(request.size(), 2u);
    EXPECT_EQ(request[0].strPath, "/elsewhere/x.mp3");
    EXPECT_TRUE(session.Dropped());
    EXPECT_EQ(session.Generation(), 1u);
    EXPECT_TRUE(session.TakeCompletion(1, Done(request[0])).item) << "the dropped files' notices";
    Fill({"a.mp3"});
    EXPECT_FALSE(session.Dropped());
}

// The watch refills when the folder's files are no longer those of the fill.
TEST_F(ScanSessionTest, TheWatchSeesAFolderChangeOnlyWhileAFolderIsShown) {
    TempFolder temp;
    const std::string dir = temp.Path();
    const auto touch = [&](const char* name) { std::ofstream(dir + "/" + name) << "x"; };
    touch("a.mp3");
    touch("b.mp3");
    const std::string types = ".mp3;";
    EXPECT_EQ(session.ChangedFolder(types), std::nullopt) << "no folder shown yet";
    session.FillFolder(dir, {"a.mp3", "b.mp3"});
    EXPECT_EQ(session.ChangedFolder(types), std::nullopt);
    touch("notes.txt");
    EXPECT_EQ(session.ChangedFolder(types), std::nullopt) << "not a file the list shows";
    touch("c.mp3");
    EXPECT_EQ(session.ChangedFolder(types), dir);
    session.FillFolder(dir, {"a.mp3", "b.mp3", "c.mp3"});
    std::filesystem::remove(dir + "/a.mp3");
    EXPECT_EQ(session.ChangedFolder(types), dir);

    session.FillDropped({dir + "/b.mp3"});
    EXPECT_EQ(session.ChangedFolder(types), std::nullopt) << "dropped files are not watched";
    session.FillFolder(dir, {"a.mp3"});
    session.ForgetFolder();
    EXPECT_EQ(session.CurrentFolder(), std::nullopt);
    EXPECT_EQ(session.ChangedFolder(types), std::nullopt);
    session.FillFolder(dir + "/gone", {});
    EXPECT_EQ(session.ChangedFolder(types), std::nullopt) << "an unreadable folder stays as is";
}

}  // namespace

namespace {

// A stop leaves notices of the fill on their way: they are dropped, so the rows stay as the
// stop left them. F5 then lists the folder again: read rows stay read, gone files go, new ones
// join, and only what is unread is asked for, under a new generation.
TEST_F(ScanSessionTest, AStoppedFillDropsLateNoticesAndResumesWithTheUnreadFilesOnly) {
    const auto request = Fill({"a.mp3", "b.mp3", "c.mp3", "d.mp3"});
    session.TakeCompletion(1, Done(request[0]));
    session.Flush();
    session.Stop();
    model.ShowUnread();
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_FALSE(session.TakeCompletion(1, Done(request[1])).item) << "late notice of the fill";
    EXPECT_TRUE(session.TakeCompletion(0, Done(request[0], 320)).item) << "a rescan still counts";
    session.Flush();
    EXPECT_EQ(model.Shown(), 1);

    const auto resumed = session.Resume(std::vector<std::string>{"a.mp3", "c.mp3", "e.mp3"});
    EXPECT_EQ(session.Generation(), 2u);
    EXPECT_FALSE(session.Stopped());
    EXPECT_FALSE(model.UnreadShown());
    std::vector<std::string> asked;
    for (const ScanItem& item : resumed) asked.push_back(item.strPath);
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, (std::vector<std::string>{"/music/c.mp3", "/music/e.mp3"}));
    EXPECT_EQ(model.Items().size(), 3u) << "b and d are gone";
    EXPECT_EQ(Shown(), std::vector<std::string>{"a.mp3"});
    EXPECT_FALSE(session.ChangedFolder(".mp3;")) << "the watch compares with the new listing";
}

// A tree fill is not over while its walk goes on, however far the scans are.
TEST_F(ScanSessionTest, ATreeFillEndsWithItsWalk) {
    session.BeginTree("/music");
    const auto first = session.AddTreeFiles({"/music/a.mp3", "/music/x/b.mp3"});
    ASSERT_EQ(first.size(), 2u);
    EXPECT_FALSE(session.TakeCompletion(1, Done(first[0])).allScanned);
    EXPECT_FALSE(session.TakeCompletion(1, Done(first[1])).allScanned) << "more may come";
    session.Flush();
    EXPECT_TRUE(session.EndTreeWalk()) << "every file found is scanned";
    EXPECT_EQ(model.Find(first[1].nId)->strSubfolder, "x");

    session.RemoveFolder("/music/x");
    EXPECT_EQ(Shown(), std::vector<std::string>{"a.mp3"});
    EXPECT_FALSE(session.ChangedFolder(".mp3;")) << "the tree has its own watch";
}

}  // namespace

namespace {

// A flush of a share of the waiting completions: the oldest join the rows, the counts count
// the rest still, and a file scanned twice ends with its last result.
TEST_F(ScanSessionTest, AFlushOfAShareKeepsTheRestWaitingAndCounted) {
    const auto request = Fill({"a.mp3", "b.mp3", "c.mp3", "d.mp3", "e.mp3"});
    for (int k = 0; k < 4; ++k) session.TakeCompletion(1, Done(request[size_t(k)], 100 + k));
    session.TakeCompletion(0, Done(request[0], 320));  // a rescan of a, after its first scan
    EXPECT_EQ(session.ScannedCount(), 4);
    EXPECT_TRUE(session.Flush(2)) << "a progress text: items still wait";
    EXPECT_EQ(model.Shown(), 2);
    EXPECT_EQ(session.PendingCount(), 3u);
    EXPECT_EQ(session.ScannedCount(), 4) << "shown or waiting, each once";
    session.Flush(2);
    session.Flush(2);
    EXPECT_FALSE(session.HasPending());
    EXPECT_EQ(model.Shown(), 4);
    EXPECT_EQ(model.Find(request[0].nId)->result.avgBitrate, 320);
}

}  // namespace
