/*
 * Drives the settings chain from the main frame through the view to the list and tree, with fake
 * windows in place of real ones. Every fake appends to one shared call list and then delegates to
 * its settings object, so a test can check the order of calls as well as the values and bytes they
 * produce. Loading and saving go through LoadSettingsFrom and SaveSettingsTo on a file in a
 * temporary folder, or straight through the main frame with an ini in memory. The logging switch
 * is a process-wide variable that the chain also loads and saves, so the fixture resets it around
 * each test. The last tests cover RunOptionPages, which initialises the pages, shows them and
 * applies them if confirmed.
 */
#include "settings/settings_chain.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "platform/runtime/app_paths.h"
#include "settings/global_settings.h"
#include "settings/ini_file.h"
#include "settings/list_settings.h"
#include "settings/mainframe_settings.h"
#include "settings/settings_file.h"
#include "settings/tree_settings.h"
#include "settings/view_settings.h"
#include "settings/window_with_settings.h"
#include "tests/support/temp_folder.h"

// The options dialog is the window layer's; here it only records the pages it was given.
class COptionsSheet {
public:
    // The class lies outside the anonymous namespace because the overrides of AddOptionPages below
    // must take the same global type that the interface names.
    std::vector<std::string> pages;
};

namespace {

using Calls = std::vector<std::string>;

// Stand-ins for the windows: each keeps its settings the way the real one does and records
// every call of the interface.
class FrameWindowStuff {  // the other interface the holders keep their children by
public:
    // The virtual destructor makes the class polymorphic, which a run-time cast from it to
    // CWindowWithSettings needs.
    virtual ~FrameWindowStuff() = default;
};

class FakeList : public FrameWindowStuff, public CWindowWithSettings {
public:
    explicit FakeList(Calls& calls) : m_calls(calls) {}
    void SaveSettings(CIniFile& ini) override {
        m_calls.push_back("list:save");
        settings.Save(ini, widths);
    }
    void LoadSettings(const CIniFile& ini) override {
        m_calls.push_back("list:load");
        settings.Load(ini, widths);
    }
    void InitOptionPages(int* changed) override {
        m_calls.push_back("list:init");
        // Keeps the caller's pointer rather than the value, so the flag has to outlive the page
        // session.
        m_changed = changed;
    }
    void ApplyOptionPages(int changed) override {
        m_calls.push_back("list:apply " + std::to_string(changed));
    }
    void AddOptionPages(COptionsSheet& sheet) override {
        m_calls.push_back("list:add");
        for (const char* page :
             {"Général", "Qualité", "Affichage des Colonnes", "Types de Fichiers lus"})
            sheet.pages.push_back(page);
    }
    // Plays the part of a page that changed something needing a rescan. It writes through the
    // pointer from InitOptionPages, so that call must come first; before it the pointer is null.
    void FlagRescan() { *m_changed = 1; }

    ListSettings settings;
    ColumnWidths widths = {-1, 100, 70, 80, 90, 100, 50, 60, 65, 75, 100, 100, 85, 95, 55};

private:
    // A reference to the list shared by the fakes of one test, which puts calls to different
    // windows in one sequence. The list must outlive the fakes.
    Calls& m_calls;
    int* m_changed = nullptr;
};

class FakeTree : public FrameWindowStuff, public CWindowWithSettings {
public:
    explicit FakeTree(Calls& calls) : m_calls(calls) {}
    void SaveSettings(CIniFile& ini) override {
        m_calls.push_back("tree:save");
        settings.Save(ini);
    }
    void LoadSettings(const CIniFile& ini) override {
        m_calls.push_back("tree:load");
        // The fallback folder is passed as a function, so it is worked out only when no folder is
        // stored.
        settings.Load(ini, [] { return std::string("/home/user/Bureau"); });
    }
    void InitOptionPages(int*) override { m_calls.push_back("tree:init"); }
    void ApplyOptionPages(int changed) override {
        m_calls.push_back("tree:apply " + std::to_string(changed));
    }
    void AddOptionPages(COptionsSheet& sheet) override {
        m_calls.push_back("tree:add");
        sheet.pages.push_back("Démarrage");
    }

    TreeSettings settings;

private:
    Calls& m_calls;
};

class FakeView : public FrameWindowStuff, public CWindowWithSettings {
public:
    // A pane that is not asked for stays a null pointer, which is how the tests model a window
    // that does not exist.
    FakeView(Calls& calls, bool withList, bool withTree) : m_calls(calls) {
        if (withList) list = std::make_unique<FakeList>(calls);
        if (withTree) tree = std::make_unique<FakeTree>(calls);
    }
    void SaveSettings(CIniFile& ini) override {
        m_calls.push_back("view:save");
        // The panes are handed over through their FrameWindowStuff side and cast to the settings
        // interface on the way. A missing pane arrives as null, and the chain has to skip it.
        SaveViewChain(ini, SettingsSide(ListStuff()), SettingsSide(TreeStuff()), settings);
    }
    void LoadSettings(const CIniFile& ini) override {
        m_calls.push_back("view:load");
        LoadViewChain(ini, SettingsSide(ListStuff()), SettingsSide(TreeStuff()), settings);
    }
    FrameWindowStuff* ListStuff() { return list.get(); }
    FrameWindowStuff* TreeStuff() { return tree.get(); }

    std::unique_ptr<FakeList> list;
    std::unique_ptr<FakeTree> tree;
    ViewSettings settings;

private:
    Calls& m_calls;
};

class FakeMainFrame : public FrameWindowStuff, public CWindowWithSettings {
public:
    // withList and withTree count only when withView is true, as the panes belong to the view.
    explicit FakeMainFrame(Calls& calls, bool withView = true, bool withList = true,
                           bool withTree = true)
        : m_calls(calls) {
        if (withView) view = std::make_unique<FakeView>(calls, withList, withTree);
    }
    void SaveSettings(CIniFile& ini) override {
        m_calls.push_back("frame:save");
        // The cast narrows the pointer to the other interface, so SettingsSide has to find the
        // settings interface at run time. A null view stays null through both steps.
        SaveMainFrameChain(ini, SettingsSide(static_cast<FrameWindowStuff*>(view.get())), frame);
    }
    void LoadSettings(const CIniFile& ini) override {
        m_calls.push_back("frame:load");
        LoadMainFrameChain(ini, SettingsSide(static_cast<FrameWindowStuff*>(view.get())), frame);
    }

    std::unique_ptr<FakeView> view;
    MainFrameSettings frame;

private:
    Calls& m_calls;
};

// Points the settings and the log at a fresh folder for the test.
class SettingsChain : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("TAVLERO_CONFIG_DIR", m_folder.Path().c_str(), 1);
        g_bLogging = 0;
    }
    void TearDown() override {
        ::unsetenv("TAVLERO_CONFIG_DIR");
        g_bLogging = 0;
    }

    TempFolder m_folder;
    Calls m_calls;
};

// The complete file a run with default settings writes. Columns are listed by position, so colid3
// is 9 with colwidth3 at 75, the catalogue width of id 9 and not of id 3.
const std::string kDefaultFile =
    "list_settings\r\n"
    "frameres\t1000\r\nreadallunknown\t1\r\nreadallinitial\t0\r\nsortcolid\t0\r\n"
    "sort_reverse\t0\r\nmonoquality\t0\r\ncolor_good\t9895830\r\ncolor_notbad\t9895935\r\n"
    "color_bad\t9869055\r\nnum_columns2\t8\r\nautosize\t1\r\n"
    "colid0\t0\r\ncolwidth0\t-1\r\ncolid1\t1\r\ncolwidth1\t100\r\ncolid2\t2\r\ncolwidth2\t70\r\n"
    "colid3\t9\r\ncolwidth3\t75\r\ncolid4\t4\r\ncolwidth4\t90\r\ncolid5\t5\r\ncolwidth5\t100\r\n"
    "colid6\t6\r\ncolwidth6\t50\r\ncolid7\t7\r\ncolwidth7\t60\r\nfiletypes\t.mp3;\r\n\r\n"
    "tree_settings\r\ninitdir\t/home/user/Bureau\r\nuserecent\t0\r\n\r\n"
    "view_settings\r\nsplitter_pos\t180\r\n\r\n"
    "mainframe\r\nbottom\t600\r\ntop\t50\r\nleft\t10\r\nright\t1000\r\nmaximize\t0\r\n\r\n"
    "global\r\nlogging\t0\r\n\r\n";

// With no file, the load calls still go through the whole chain, because each window has to take
// its defaults from an empty ini.
TEST_F(SettingsChain, WithoutAFileEverythingTakesItsDefaultAndNoLogAppears) {
    FakeMainFrame mainFrame(m_calls);
    LoadSettingsFrom(SettingsFilePath(), mainFrame);

    EXPECT_EQ(m_calls, (Calls{"frame:load", "view:load", "list:load", "tree:load"}));
    EXPECT_EQ(mainFrame.frame, (MainFrameSettings{10, 50, 1000, 600, 0}));
    EXPECT_EQ(g_bLogging, 0);
    EXPECT_EQ(mainFrame.view->list->settings, ListSettings());
    EXPECT_EQ(mainFrame.view->tree->settings, (TreeSettings{"/home/user/Bureau", 0}));
    EXPECT_EQ(mainFrame.view->settings.splitterPos, 180);
    // The position used and the position stored are separate: 180 is in effect, while the empty
    // optional records that the file had none.
    EXPECT_FALSE(mainFrame.view->settings.storedSplitterPos.has_value());
    EXPECT_FALSE(Exists(LogFilePath()));
    // Loading must leave the disk as it was: neither a settings file nor a log may appear just
    // from starting.
    EXPECT_FALSE(Exists(SettingsFilePath()));
}

TEST_F(SettingsChain, SavingWritesTheFiveGroupsInChainOrder) {
    FakeMainFrame mainFrame(m_calls);
    LoadSettingsFrom(SettingsFilePath(), mainFrame);  // no file yet: the defaults
    // Drops the load calls, so the comparison below sees the save alone.
    m_calls.clear();
    ASSERT_TRUE(SaveSettingsTo(SettingsFilePath(), mainFrame));
    // The calls run from the frame down, but the file has the list group first and the mainframe
    // group near the end: each holder lets its children save before it writes its own group.
    EXPECT_EQ(m_calls, (Calls{"frame:save", "view:save", "list:save", "tree:save"}));
    EXPECT_EQ(ReadBytes(SettingsFilePath()), kDefaultFile);
}

TEST_F(SettingsChain, AfterAnExitTheFileHoldsOnlyTheFiveGroups) {
    // Holds an unknown group, an unknown key in a known group, a line without a tab, and a column
    // key at position 19, beyond the eight of the default list. None of these may survive the next
    // save.
    WriteBytes(SettingsFilePath(),
               "old_group\r\nkey\tvalue\r\n\r\n"
               "global\r\nlogging\t0\r\nobsolete\t1\r\njunk without tab\r\n\r\n"
               "list_settings\r\nnum_columns2\t20\r\ncolid19\t3\r\n\r\n");
    FakeMainFrame loaded(m_calls);
    LoadSettingsFrom(SettingsFilePath(), loaded);
    // Back to the list defaults the golden text holds.
    loaded.view->list->settings = ListSettings();
    // A temporary FakeList supplies the untouched widths. They need restoring because a stored
    // count of 20 without width keys sets columns to 100. Constructing the fake records no call.
    loaded.view->list->widths = FakeList(m_calls).widths;
    ASSERT_TRUE(SaveSettingsTo(SettingsFilePath(), loaded));
    EXPECT_EQ(ReadBytes(SettingsFilePath()), kDefaultFile);
}

TEST_F(SettingsChain, WhatOneRunSavesTheNextRunLoads) {
    FakeMainFrame first(m_calls);
    // Negative left and right values, as on a monitor to the left of the main one, must survive
    // the trip through text.
    first.frame = {-1200, 30, -200, 700, 1};
    first.view->settings.splitterPos = 333;
    first.view->list->settings.frameres = 0;
    first.view->list->settings.columns = {3, 0};
    // Id 3 is in the column list set just above; a width is saved only for a column that is
    // visible.
    first.view->list->widths[3] = 140;
    first.view->tree->settings = {"/srv/musique/Été", 1};
    g_bLogging = 1;
    ASSERT_TRUE(SaveSettingsTo(SettingsFilePath(), first));

    // Off again, so that only the stored value can turn logging on in the second run.
    g_bLogging = 0;
    FakeMainFrame second(m_calls);
    LoadSettingsFrom(SettingsFilePath(), second);
    EXPECT_EQ(second.frame, first.frame);
    EXPECT_EQ(g_bLogging, 1);
    EXPECT_EQ(second.view->list->settings, first.view->list->settings);
    EXPECT_EQ(second.view->list->widths[3], 140);
    EXPECT_EQ(second.view->tree->settings, first.view->tree->settings);
    // An empty optional never equals a number, so this also proves that the key was found.
    EXPECT_EQ(second.view->settings.storedSplitterPos, 333);
    EXPECT_EQ(second.view->settings.splitterPos, 180);  // the bar's start is the view's choice
}

TEST_F(SettingsChain, LoggingOnInTheFileSwitchesLoggingOnAndStartsAFreshLog) {
    WriteBytes(LogFilePath(), "a line of the last run\n");
    WriteBytes(SettingsFilePath(), "global\r\nlogging\t1\r\n\r\n");
    FakeMainFrame mainFrame(m_calls);
    LoadSettingsFrom(SettingsFilePath(), mainFrame);
    EXPECT_EQ(g_bLogging, 1);
    // Switching logging on at load removes the log of the last run. The new file does not exist
    // yet at this point, as nothing has been logged.
    EXPECT_FALSE(Exists(LogFilePath()));
    EXPECT_EQ(mainFrame.frame, MainFrameSettings());
    EXPECT_EQ(mainFrame.view->list->settings, ListSettings());
    EXPECT_EQ(mainFrame.view->tree->settings, (TreeSettings{"/home/user/Bureau", 0}));
}

TEST_F(SettingsChain, LoggingOffKeepsAnOldLog) {
    WriteBytes(LogFilePath(), "a line of the last run\n");
    WriteBytes(SettingsFilePath(), "global\r\nlogging\t0\r\n\r\n");
    FakeMainFrame mainFrame(m_calls);
    LoadSettingsFrom(SettingsFilePath(), mainFrame);
    EXPECT_EQ(g_bLogging, 0);
    // With logging off the old log must keep its content byte for byte, so it can still be read
    // after later starts.
    EXPECT_EQ(ReadBytes(LogFilePath()), "a line of the last run\n");
}

TEST_F(SettingsChain, TheLoggingSwitchOfTheRunIsWhatIsSaved) {
    WriteBytes(SettingsFilePath(), "global\r\nlogging\t1\r\n\r\n");
    FakeMainFrame mainFrame(m_calls);
    LoadSettingsFrom(SettingsFilePath(), mainFrame);
    g_bLogging = 0;  // switched off during the run
    CIniFile ini("unused.ini");
    mainFrame.SaveSettings(ini);
    // The third argument is the fallback for an absent key, so "missing" tells a key that was not
    // written from one stored as 0.
    EXPECT_EQ(ini.ReadString("global", "logging", "missing"), "0");
}

TEST_F(SettingsChain, MissingWindowsAreSkipped) {
    struct Case {
        bool view, list, tree;
        Calls calls;
        std::vector<std::string> groups;
    } cases[] = {
        {false, false, false, {"frame:save"}, {"mainframe", "global"}},
        {true, false, false, {"frame:save", "view:save"}, {"view_settings", "mainframe", "global"}},
        {true,
         false,
         true,
         {"frame:save", "view:save", "tree:save"},
         {"tree_settings", "view_settings", "mainframe", "global"}},
        {true,
         true,
         false,
         {"frame:save", "view:save", "list:save"},
         {"list_settings", "view_settings", "mainframe", "global"}},
    };
    for (const Case& c : cases) {
        // Prints the three flags as digits, for example 101 for a view with a tree but no list.
        SCOPED_TRACE(::testing::Message() << c.view << c.list << c.tree);
        Calls calls;
        FakeMainFrame mainFrame(calls, c.view, c.list, c.tree);
        CIniFile ini("unused.ini");
        mainFrame.SaveSettings(ini);
        EXPECT_EQ(calls, c.calls);
        std::vector<std::string> groups;
        // Groups come back in the order they were written, so this checks the sequence as well as
        // which groups exist. A missing window leaves out its group and does not shift the others.
        for (const CIniFile::Group& group : ini.Groups()) groups.push_back(group.name);
        EXPECT_EQ(groups, c.groups);
        mainFrame.LoadSettings(ini);  // and loading does not trip over the gaps either
    }
}

TEST_F(SettingsChain, MainFrameKeysReadAsNumbersWithTheirDefaults) {
    CIniFile ini("unused.ini");
    std::istringstream in("mainframe\r\nleft\tabc\r\ntop\t-20\r\nmaximize\t1\r\n\r\n");
    ini.ReadFrom(in);
    MainFrameSettings frame;
    frame.Load(ini);
    // The fields run left, top, right, bottom, maximize. The stored "abc" reads as 0 and not as
    // the default 10, because a default applies only to an absent key; right and bottom are absent
    // and stay at 1000 and 600.
    EXPECT_EQ(frame, (MainFrameSettings{0, -20, 1000, 600, 1}));
}

// An initdir key with an empty value counts as no folder, the same as a missing key.
TEST_F(SettingsChain, TheTreeStartsOnTheDesktopWhenNoFolderIsStored) {
    const std::pair<const char*, std::string> cases[] = {
        {"", "/home/user/Bureau"},
        {"tree_settings\r\ninitdir\t\r\nuserecent\t1\r\n\r\n", "/home/user/Bureau"},
        {"tree_settings\r\ninitdir\t/mnt/disque/mp3\r\n\r\n", "/mnt/disque/mp3"},
    };
    for (const auto& [bytes, initDir] : cases) {
        SCOPED_TRACE(bytes);
        CIniFile ini("unused.ini");
        std::istringstream in(bytes);
        ini.ReadFrom(in);
        int asked = 0;
        TreeSettings tree;
        tree.Load(ini, [&] {
            ++asked;
            return std::string("/home/user/Bureau");
        });
        EXPECT_EQ(tree.initDir, initDir);
        // The fallback must be asked exactly once when it is needed and not at all when a folder
        // is stored.
        EXPECT_EQ(asked, initDir == "/home/user/Bureau" ? 1 : 0);
    }
}

TEST(SettingsSide, CrossCastsFromAnotherInterfaceOfTheSameObject) {
    Calls calls;
    FakeList list(calls);
    FrameWindowStuff* stuff = &list;
    // The two base parts of the object have different addresses, so the expected pointer comes
    // from a static cast of the real type. An object without the settings interface, or a null
    // pointer, gives null.
    EXPECT_EQ(SettingsSide(stuff), static_cast<CWindowWithSettings*>(&list));

    FrameWindowStuff plain;
    EXPECT_EQ(SettingsSide(&plain), nullptr);
    EXPECT_EQ(SettingsSide(static_cast<FrameWindowStuff*>(nullptr)), nullptr);
}

// The orders differ on purpose: the tree is initialised and applied first, but the list adds its
// pages first, which puts the tree's page last in the sheet.
TEST(OptionPages, OkAppliesTheTreeBeforeTheListWithTheChangedFlag) {
    Calls calls;
    FakeList list(calls);
    FakeTree tree(calls);
    COptionsSheet sheet;
    const int result = RunOptionPages(&list, &tree, sheet, [&](COptionsSheet& shown) {
        calls.push_back("show " + std::to_string(shown.pages.size()));
        // Sets the flag while the dialog is shown, after initialisation and before applying. Both
        // panes then receive 1, so the tree also learns of a change made on a list page.
        list.FlagRescan();  // the general page changed the frame count
        return 1;
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(calls, (Calls{"tree:init", "list:init", "list:add", "tree:add", "show 5",
                            "tree:apply 1", "list:apply 1"}));
    EXPECT_EQ(sheet.pages, (std::vector<std::string>{"Général", "Qualité", "Affichage des Colonnes",
                                                     "Types de Fichiers lus", "Démarrage"}));
}

TEST(OptionPages, CancelAppliesNothing) {
    Calls calls;
    FakeList list(calls);
    FakeTree tree(calls);
    COptionsSheet sheet;
    EXPECT_EQ(RunOptionPages(&list, &tree, sheet,
                             [&](COptionsSheet&) {
                                 // The flag is raised here as well, to show that the 0 returned by
                                 // the dialog decides, not the flag: no apply call follows.
                                 list.FlagRescan();
                                 return 0;
                             }),
              0);
    EXPECT_EQ(calls, (Calls{"tree:init", "list:init", "list:add", "tree:add"}));
}

TEST(OptionPages, UnchangedPagesApplyZeroAndAMissingPaneIsSkipped) {
    Calls calls;
    FakeList list(calls);
    COptionsSheet sheet;
    // Nothing raises the flag, so the list is applied with 0: confirming the dialog calls apply
    // even without a change. The null tree adds no call and no page.
    RunOptionPages(&list, nullptr, sheet, [](COptionsSheet&) { return 1; });
    EXPECT_EQ(calls, (Calls{"list:init", "list:add", "list:apply 0"}));
    EXPECT_EQ(std::string(kOptionsSheetCaption), "Settings");
}

}  // namespace
