// The list over a whole tree ("Inclure les sous-dossiers"): the files and their order against
// the scanner's walk, the "Dossier" column, the toggle, the watch over the tree, the progress
// bar, and a stop with the unread rows listed and F5 going on.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QtTest/QTest>
#include <filesystem>
#include <fstream>
#include <set>

#include "cli/collect_files.h"
#include "engine/log.h"
#include "filelist/window/tavlero_list.h"
#include "platform/message_payloads.h"
#include "platform/runtime/log_file.h"
#include "settings/ini_file.h"
#include "tests/support/list_window_support.h"

namespace {

using namespace tavlero_test;

class ListTreeWindowTest : public CListWindowFixture {
protected:
    // Files (and their folders) under the shown folder, each an MP3 to the fake scan.
    void Make(std::initializer_list<const char*> files) {
        for (const char* file : files) {
            const std::string path = m_dir + "/" + file;
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            WriteBytes(path, "x");
            m_scan.Set(std::filesystem::path(path).filename().string(), {128, 10, 2});
        }
    }
    void StartTree() { Start({{"include_subfolders", 1}}); }
    std::vector<std::string> ItemPaths() const {
        std::vector<std::string> paths;
        for (const auto& item : m_list->Model().Items()) paths.push_back(item->strPath);
        return paths;
    }
    std::vector<ProgressNotice> Progress() const {
        std::vector<ProgressNotice> notices;
        for (const Received& r : m_received)
            if (r.message == UWM_PROGRESS) notices.push_back({r.done, r.total, r.text});
        return notices;
    }
};

TEST_F(ListTreeWindowTest, TheTreeListsTheScannersFilesInTheScannersOrder) {
    Make({"b.mp3", "A.MP3", "a.mp3", "10.mp3", "9.mp3", "Sub/x.mp3", "sub2/y.mp3",
          "Sub/deeper/z.mp3", ".hidden/h.mp3", "sub2/.dot.mp3", "folder.mp3/inside.mp3",
          "\xC3\xA9t\xC3\xA9/e.mp3", "Zed/notes.txt"});
    ASSERT_EQ(symlink("../..", (m_dir + "/Sub/deeper/up").c_str()), 0);  // a loop
    ASSERT_EQ(symlink("Sub", (m_dir + "/alias").c_str()), 0);            // the same folder
    ASSERT_EQ(symlink("gone", (m_dir + "/dangling").c_str()), 0);
    StartTree();
    Fill(m_dir);
    ASSERT_TRUE(WaitForTotals());

    std::vector<std::string> scanner;
    for (const ScanTarget& target : CollectScanTargets({m_dir}, true, ".mp3;").targets)
        scanner.push_back(target.path);
    ASSERT_EQ(scanner.size(), 10u) << "the walk itself found every file once";
    EXPECT_EQ(m_scan.Paths(), scanner) << "read in the scanner's order";
    std::vector<std::string> listed;
    for (const LVItemData* item : m_list->Model().ShownItems()) listed.push_back(item->strPath);
    std::sort(listed.begin(), listed.end());
    std::sort(scanner.begin(), scanner.end());
    EXPECT_EQ(listed, scanner) << "every file has its row, each once";

    // The folder column: where each file is from the chosen folder, shown with the tree.
    const auto& columns = m_list->Model().Columns();
    ASSERT_NE(std::find(columns.begin(), columns.end(), int(kColumnFolder)), columns.end());
    const CColumnCatalogue catalogue;
    std::map<std::string, std::string> folderOf;
    for (const LVItemData* item : m_list->Model().ShownItems())
        folderOf[item->strName] = catalogue.GetColumnText(kColumnFolder, *item);
    EXPECT_EQ(folderOf["b.mp3"], "");
    // The link to "Sub" sorts first and the walk reads the folder through it, once.
    EXPECT_EQ(folderOf["x.mp3"], "alias");
    EXPECT_EQ(folderOf["z.mp3"], "alias/deeper");
    EXPECT_EQ(folderOf["inside.mp3"], "folder.mp3");
    EXPECT_EQ(folderOf["e.mp3"], "\xC3\xA9t\xC3\xA9");
}

TEST_F(ListTreeWindowTest, TheToggleRefillsTheFolderAndBringsTheFolderColumnWithIt) {
    Make({"top.mp3", "inner/low.mp3"});
    Start();
    Fill(m_dir);
    ASSERT_TRUE(WaitForTotals());
    EXPECT_EQ(Rows(), std::vector<std::string>{"top.mp3"}) << "one folder by default";
    const auto folderShown = [&] {
        const auto& c = m_list->Model().Columns();
        return std::find(c.begin(), c.end(), int(kColumnFolder)) != c.end();
    };
    EXPECT_FALSE(folderShown());

    for (const bool include : {true, false}) {
        SCOPED_TRACE(include);
        m_received.clear();
        SendMessage(m_list->GetHwnd(), SubfoldersRequest{include});
        ASSERT_TRUE(WaitForTotals());
        EXPECT_EQ(m_list->Model().Shown(), include ? 2 : 1);
        EXPECT_EQ(folderShown(), include);
        EXPECT_EQ(m_list->IncludesSubfolders(), include);
        bool told = false;
        for (const Received& r : m_received) told |= r.message == UWM_SUBFOLDERSSTATE;
        EXPECT_TRUE(told) << "the frame's toggle hears of it";
    }

    // Remembered in a key of its own, written only while on.
    SendMessage(m_list->GetHwnd(), SubfoldersRequest{true});
    CIniFile on(m_dir + "/../on.ini");
    m_list->SaveSettings(on);
    EXPECT_EQ(on.ReadInt(kListGroup, "include_subfolders", 0), 1);
    SendMessage(m_list->GetHwnd(), SubfoldersRequest{false});
    CIniFile off(m_dir + "/../off.ini");
    m_list->SaveSettings(off);
    EXPECT_EQ(off.ReadInt(kListGroup, "include_subfolders", -1), -1);
}

// Files and folders that come and go anywhere in the tree show within the watch's time; the
// folders beyond the watch limit are read again periodically and still seen.
TEST_F(ListTreeWindowTest, TheWatchFollowsTheWholeTreeAlsoBeyondItsLimit) {
    for (const size_t limit : {size_t(1000), size_t(1)}) {
        SCOPED_TRACE(limit);
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directory(m_dir);
        Make({"a.mp3", "one/b.mp3", "one/two/c.mp3", "gone/d.mp3", "gone/deep/e.mp3"});
        m_list.reset();
        m_received.clear();
        const size_t readBefore = m_scan.Paths().size();
        const std::string config = m_temp.Path() + "/config";
        std::filesystem::create_directories(config);
        ::setenv("TAVLERO_CONFIG_DIR", config.c_str(), 1);
        StartLogFile();
        g_bLogging = 1;
        StartTree();
        m_list->TreeWatchForTests().SetWatchLimit(limit);
        Fill(m_dir);
        ASSERT_TRUE(WaitForTotals());
        ASSERT_EQ(m_list->Model().Shown(), 5);
        ASSERT_TRUE(WaitFor([&] { return m_list->TreeWatch().Active(); }));
        g_bLogging = 0;
        ::unsetenv("TAVLERO_CONFIG_DIR");
        EXPECT_EQ(m_list->TreeWatch().PolledCount() > 0, limit == 1);
        // Five folders, one watched: the log names the four read again.
        std::ifstream log(config + "/tavlero.log", std::ios::binary);
        const std::string logged((std::istreambuf_iterator<char>(log)), {});
        EXPECT_EQ(logged.find("CTreeWatch: no more folder watches from the system; 4 folders are "
                              "read again every 5 s instead") != std::string::npos,
                  limit == 1)
            << logged;

        Make({"one/two/new.mp3", "one/fresh/three/f.mp3"});
        std::filesystem::remove(m_dir + "/one/b.mp3");
        std::filesystem::remove_all(m_dir + "/gone");
        const auto names = [&] {
            std::set<std::string> shown;
            for (const LVItemData* item : m_list->Model().ShownItems()) shown.insert(item->strName);
            return shown;
        };
        const std::set<std::string> expected = {"a.mp3", "c.mp3", "new.mp3", "f.mp3"};
        EXPECT_TRUE(WaitFor([&] { return names() == expected; }, 8000));
        EXPECT_EQ(m_list->Model().Items().size(), 4u);
        EXPECT_EQ(m_scan.Paths().size() - readBefore, 7u) << "only the new files were read";

        // A folder made by the watch's own walk is watched in turn.
        Make({"one/fresh/three/g.mp3"});
        EXPECT_TRUE(WaitFor([&] { return names().count("g.mp3") == 1; }, 8000));
    }
}

TEST_F(ListTreeWindowTest, TheProgressBarCountsTheFillAndGoesAtItsEnd) {
    Make({"a.mp3", "b.mp3", "s/c.mp3", "s/t/d.mp3"});
    m_scan.SetPaced(true);
    StartTree();
    Fill(m_dir);
    ASSERT_TRUE(WaitForTotals());
    const std::vector<ProgressNotice> notices = Progress();
    ASSERT_GE(notices.size(), 3u);
    EXPECT_EQ(notices.back().total, 0) << "the bar goes";
    int last = -1;
    for (size_t i = 0; i + 1 < notices.size(); ++i) {
        EXPECT_EQ(notices[i].total, 4) << i;
        EXPECT_GE(notices[i].done, last) << i;
        last = notices[i].done;
        if (!notices[i].file.empty()) {
            EXPECT_EQ(notices[i].file.rfind(m_dir + "/", 0), 0u);
        }
    }
}

// Esc in the middle of a tree: the rows not read are listed and greyed, the status says how far
// the scan came, and F5 reads only the rest.
TEST_F(ListTreeWindowTest, StopListsTheUnreadRowsAndRefreshReadsOnlyThem) {
    for (int i = 0; i < 8; ++i)
        Make({("f" + std::to_string(i) + ".mp3").c_str(),
              ("d" + std::to_string(i) + "/g" + std::to_string(i) + ".mp3").c_str()});
    m_scan.SetDelay(std::chrono::milliseconds(30));
    StartTree();
    Fill(m_dir);
    ASSERT_TRUE(WaitFor([&] { return m_list->Model().Shown() >= 3; }));
    SendMessage(m_list->GetHwnd(), StopScanRequest{});
    QTest::qWait(200);
    const CListModel& model = m_list->Model();
    const int read = model.Shown();
    ASSERT_LT(read, 16);
    EXPECT_EQ(model.rowCount(), 16);
    EXPECT_EQ(StatusTexts(0).back(), "Arrêté : " + std::to_string(read) + " sur 16");
    EXPECT_EQ(Progress().back().total, 0) << "the bar goes with the stop";
    std::set<std::string> readBefore;
    for (const LVItemData* item : model.ShownItems()) readBefore.insert(item->strPath);

    m_scan.SetDelay(std::chrono::milliseconds(0));
    const size_t calls = m_scan.Paths().size();
    SendMessage(m_list->GetHwnd(), RefreshRequest{});
    ASSERT_TRUE(WaitForTotals());
    EXPECT_EQ(model.Shown(), 16);
    const std::vector<std::string> paths = m_scan.Paths();
    for (size_t i = calls; i < paths.size(); ++i)
        EXPECT_EQ(readBefore.count(paths[i]), 0u) << paths[i] << " read again";
    EXPECT_EQ(paths.size() - calls, size_t(16 - read));
}

}  // namespace
