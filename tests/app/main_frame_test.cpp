// The main frame as the program builds it (through the factory, with the real view and tree):
// placement across runs, the settings file it leaves, menus, toolbar, status bar and animation.

#include "app/main_frame.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QToolBar>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/busy_indicator.h"
#include "app/command_table.h"
#include "app/splitter_view.h"
#include "engine/log.h"
#include "filelist/product_info.h"
#include "platform/command_ids.h"
#include "platform/desktop_services.h"
#include "platform/message_payloads.h"
#include "platform/startup_globals.h"
#include "platform/version_title.h"
#include "tests/app/gui_test_support.h"
#include "tests/app/list_placeholder.h"
#include "tests/support/fake_platform_services.h"

namespace {

// Each test gets a new fixture, and with it an empty home and settings folder. A test can call
// Start and Exit several times in turn: the folders stay while the frame is rebuilt, so a later
// run reads what the earlier one saved.
class MainFrameTest : public testing::Test {
protected:
    void SetUp() override {
        // The Desktop folder has to exist before Start, because the settings test expects it as
        // the tree's initial folder.
        CTestHome::MakeFolder(m_env.Home() + "/Desktop/Albums");
        // These globals outlive a fixture, so a value left by an earlier test would otherwise leak
        // into this one.
        g_strCommandLine.clear();
        g_bLogging = 0;
    }
    void TearDown() override {
        // The frame goes while m_env still redirects the environment, so anything it does on the
        // way out stays inside the private folders. The events that follow run the deferred
        // deletions before the next test begins.
        m_frame.reset();
        ProcessEvents();
        g_bLogging = 0;
    }

    // One run of the program up to its shown window.
    CMainFrame& Start() {
        // The factory makes the object and Create makes its widget. Events are run once the window
        // is exposed, so messages posted during startup are already delivered when a test starts
        // counting. The returned reference is good until Exit or TearDown resets m_frame.
        m_frame = CreateWindowObject(kMainFrameWindowId, nullptr);
        EXPECT_NE(m_frame, nullptr);
        EXPECT_NE(m_frame->Create(nullptr, nullptr), nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Window()));
        ProcessEvents();
        return *dynamic_cast<CMainFrame*>(m_frame.get());
    }
    // The user closes the window; the program ends and saves.
    void Exit() {
        // Closing destroys the widget but not the frame object, which is why GetHwnd can still be
        // asked and must answer null. After this m_frame is empty, and Window, Frame and List may
        // not be used until the next Start.
        Window()->close();
        ProcessEvents();
        EXPECT_EQ(m_frame->GetHwnd(), nullptr) << "closing destroys the window";
        m_frame.reset();
    }
    // Null once the window has been closed, so it needs a running frame.
    QMainWindow* Window() const { return static_cast<QMainWindow*>(m_frame->GetHwnd()); }
    CMainFrame& Frame() const { return *dynamic_cast<CMainFrame*>(m_frame.get()); }
    // Goes from the frame through its view to the right pane. The cast to a reference throws if
    // that pane is not the placeholder, which stops a test at once when the real list is linked in
    // its place.
    CListPlaceholder& List() const {
        auto* view = dynamic_cast<CTavleroView*>(Frame().View());
        return *dynamic_cast<CListPlaceholder*>(view->List());
    }
    // Tests post notices here, to the view rather than the frame, so that the view's forwarding is
    // exercised too.
    QWidget* ViewWidget() const { return Frame().View()->GetHwnd(); }
    std::vector<int> ListMessages() const {
        std::vector<int> ids;
        for (const auto& r : List().ReceivedMessages()) ids.push_back(r.message);
        return ids;
    }

    // Declared before m_frame, so it is destroyed after it and the folders outlast the frame.
    CTestHome m_env;
    std::unique_ptr<CFrameWindowStuff> m_frame;
};

// No settings file exists yet, so everything checked here is a built-in default. The window is 990
// by 550 at 10, 50, which the settings file stores as edges: right 10 + 990 = 1000 and bottom 50 +
// 550 = 600.
TEST_F(MainFrameTest, FirstStartOpensAtTheDefaultPlaceWithReady) {
    CMainFrame& frame = Start();
    EXPECT_EQ(Window()->geometry(), QRect(10, 50, 990, 550));
    EXPECT_FALSE(Window()->isMaximized());
    EXPECT_EQ(Window()->windowTitle().toStdString(), "Tavlero");
    EXPECT_EQ(frame.StatusPane(0)->text().toStdString(), "Prêt");
    EXPECT_EQ(frame.StatusPane(1)->text().toStdString(), "");
    EXPECT_EQ(frame.StatusPane(0)->width(), 200);
    EXPECT_EQ(Window()->centralWidget(), ViewWidget());
    EXPECT_FALSE(frame.BusyIndicator()->IsPlaying());
}

// The starting file holds an unknown group, the global group twice and a line without a tab. None
// of it may survive the run: the file is written anew with five groups, each once and in a fixed
// order.
TEST_F(MainFrameTest, ClosingWritesTheFiveGroupsInOrderWhateverTheFileHeld) {
    m_env.WriteSettings(
        "old_group\r\nkey\tvalue\r\n\r\nglobal\r\nlogging\t0\r\nno tab "
        "here\r\n\r\nglobal\r\nx\t1\r\n\r\n");
    Start();
    Exit();
    const std::string text = m_env.ReadSettings();
    EXPECT_EQ(SettingsGroups(text),
              (std::vector<std::string>{"list_settings", "tree_settings", "view_settings",
                                        "mainframe", "global"}));
    // The untouched default rectangle, written as edges and not as width and height.
    EXPECT_NE(text.find("mainframe\r\nbottom\t600\r\ntop\t50\r\nleft\t10\r\nright\t1000\r\nmaximize"
                        "\t0\r\n\r\n"),
              std::string::npos)
        << text;
    // Home is the private folder, so the expected path differs from run to run and is put together
    // here.
    EXPECT_NE(
        text.find("tree_settings\r\ninitdir\t" + m_env.Home() + "/Desktop\r\nuserecent\t0\r\n\r\n"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("view_settings\r\nsplitter_pos\t140\r\n\r\n"), std::string::npos) << text;
    // The leading line ends close the group before it, so the match shows that global starts a
    // group of its own and that nothing follows it.
    const std::string last = "\r\n\r\nglobal\r\nlogging\t0\r\n\r\n";
    // Without this check a shorter text would make the subtraction below wrap around, and substr
    // would throw.
    ASSERT_GT(text.size(), last.size());
    EXPECT_EQ(text.substr(text.size() - last.size()), last)
        << "the file ends with the global group";
}

// The normal rectangle has to be saved beside the maximized flag, not replaced by the
// screen-filling one. With 120, 90, 800, 500 the edges are right 120 + 800 = 920 and bottom 90 +
// 500 = 590, and they must come through two runs unchanged.
TEST_F(MainFrameTest, MaximizedComesBackMaximizedAndRestoresTheOldRectangle) {
    Start();
    Window()->setGeometry(120, 90, 800, 500);
    ProcessEvents();
    Window()->showMaximized();
    ProcessEvents();
    ASSERT_TRUE(Window()->isMaximized());
    Exit();

    Start();
    EXPECT_TRUE(Window()->isMaximized());
    // Leaving the maximized state reveals the rectangle the frame restored underneath it. The
    // second exit then happens from the normal state, so maximize is written as 0.
    Window()->showNormal();
    ProcessEvents();
    EXPECT_EQ(Window()->geometry(), QRect(120, 90, 800, 500));
    Exit();
    EXPECT_NE(
        m_env.ReadSettings().find(
            "mainframe\r\nbottom\t590\r\ntop\t90\r\nleft\t120\r\nright\t920\r\nmaximize\t0\r\n"),
        std::string::npos)
        << m_env.ReadSettings();
}

// Each run starts from what the last one saved. A small error in saving or restoring, such as
// counting the window border on one side only, would add up over the three runs and show as a
// drift.
TEST_F(MainFrameTest, RepeatedStartsKeepTheSizeTheUserGaveIt) {
    Start();
    Window()->setGeometry(200, 150, 640, 480);
    ProcessEvents();
    Exit();
    for (int run = 0; run < 3; ++run) {
        Start();
        EXPECT_EQ(Window()->geometry(), QRect(200, 150, 640, 480)) << "run " << run;
        Exit();
    }
}

// A minimized window has no useful place of its own, so the frame must save the last normal one.
// Qt keeps the maximized flag when a maximized window is minimized, and the next start has to come
// up maximized in that case.
TEST_F(MainFrameTest, ExitWhileMinimizedKeepsTheLastNormalPlaceAndMaximizedState) {
    for (const bool maximized : {false, true}) {
        // Clears what the pass before saved, so the second pass does not start from the first
        // one's state.
        m_env.WriteSettings("");
        Start();
        Window()->setGeometry(60, 70, 700, 400);
        ProcessEvents();
        if (maximized) {
            Window()->showMaximized();
            ProcessEvents();
        }
        Window()->showMinimized();
        ProcessEvents();
        Exit();

        Start();
        EXPECT_EQ(Window()->isMaximized(), maximized);
        // The normal rectangle can be compared only after the window has left the maximized state.
        if (maximized) {
            Window()->showNormal();
            ProcessEvents();
        }
        EXPECT_EQ(Window()->geometry(), QRect(60, 70, 700, 400)) << "maximized " << maximized;
        Exit();
    }
}

// Each case feeds edges that cannot be used as they stand. A rectangle without height (50 - 50 =
// 0) falls back to the default size, as do edges whose difference, 4294967295, does not fit an
// int. The off-screen one has a sound size, -29200 + 30000 = 800 by -29400 + 30000 = 600, so it
// keeps that size and only has to move.
TEST_F(MainFrameTest, ABrokenOrLostRectangleStillGivesAUsableWindow) {
    struct Case {
        const char* mainframe;
        QSize size;
    } cases[] = {
        {"bottom\t50\r\ntop\t50\r\nleft\t10\r\nright\t1000\r\n",
         QSize(990, 550)},  // no height: the default
        {"bottom\tx\r\ntop\t\r\nleft\t-\r\nright\t0\r\n", QSize(990, 550)},  // all read as 0
        {"bottom\t-29400\r\ntop\t-30000\r\nleft\t-30000\r\nright\t-29200\r\n",
         QSize(800, 600)},  // off screen
        {"bottom\t2147483647\r\ntop\t-2147483648\r\nleft\t-2147483648\r\nright\t2147483647\r\n",
         QSize(990, 550)},  // edges so far apart that no int holds the size
    };
    for (const Case& c : cases) {
        m_env.WriteSettings(std::string("mainframe\r\n") + c.mainframe + "\r\n");
        Start();
        EXPECT_EQ(Window()->size(), c.size) << c.mainframe;
        // The exact place is left open; some part of the window must lie on the usable area of its
        // screen.
        EXPECT_TRUE(Window()->screen()->availableGeometry().intersects(Window()->geometry()))
            << c.mainframe;
        Exit();
    }
}

// Flattens the real menu bar into lines and compares it with the same flattening of the command
// table, so a missing, extra or misplaced entry shows up in one comparison. Titles stand in
// brackets, and a table entry with id 0 is a separator. Toolbar buttons are compared by tooltip
// against a list written out here.
TEST_F(MainFrameTest, MenusToolbarAndKeysAreTheProgramsOwn) {
    CMainFrame& frame = Start();
    std::vector<std::string> listing;
    for (QAction* menuAction : Window()->menuBar()->actions()) {
        listing.push_back("[" + menuAction->text().toStdString() + "]");
        for (QAction* item : menuAction->menu()->actions()) {
            listing.push_back(item->isSeparator() ? std::string("---")
                                                  : item->text().toStdString());
            if (!item->isSeparator()) {
                EXPECT_FALSE(item->isIconVisibleInMenu()) << "menu items carry no images";
            }
        }
    }
    std::vector<std::string> expected;
    for (const MenuDesc& menu : MainMenu()) {
        expected.push_back(std::string("[") + menu.title + "]");
        for (const MenuEntry& entry : menu.entries)
            expected.push_back(entry.id ? entry.text : "---");
    }
    EXPECT_EQ(listing, expected);

    QToolBar* toolbar = Window()->findChild<QToolBar*>(QStringLiteral("toolBar"));
    ASSERT_NE(toolbar, nullptr);
    std::vector<std::string> buttons;
    for (QAction* action : toolbar->actions()) {
        if (action->isSeparator()) {
            buttons.push_back("---");
            continue;
        }
        EXPECT_FALSE(action->icon().isNull()) << action->toolTip().toStdString();
        buttons.push_back(action->toolTip().toStdString());
    }
    EXPECT_EQ(buttons,
              (std::vector<std::string>{"Exporter", "---", "Couper", "Copier", "Coller", "---",
                                        "Raffraîchir", "Arrêt", "Inclure les sous-dossiers", "---",
                                        "Options", "---", "A propos de"}));

    // An empty string means that the action must have no shortcut at all.
    struct Key {
        int id;
        const char* keys;
    } keys[] = {{ID_EDIT_CUT, "Ctrl+X"},
                {ID_EDIT_RENAME, "F2"},
                {ID_STOP_SCAN, "Esc"},
                {ID_SWITCH_PANE, "Tab"},
                {ID_SWITCH_PANE_BACK, "Shift+Tab"},
                {ID_EDIT_DELETE, ""},
                {ID_FILE_EXPORT, ""},
                {ID_OPTIONS, "Ctrl+P"}};
    for (const Key& key : keys)
        EXPECT_EQ(frame.Action(key.id)->shortcut().toString().toStdString(), key.keys) << key.id;
    EXPECT_EQ(frame.Action(ID_EDIT_COPY)->statusTip().toStdString(),
              "Copie le document actif vers le presse-papier");
    EXPECT_FALSE(frame.Action(ID_HELP_DONATE)->isEnabled()) << "this build names no donation page";
    EXPECT_FALSE(frame.Action(ID_HELP_DONATE)->isVisible()) << "hidden, not greyed";
}

// The fake services catch the address that would go to the desktop, so no browser opens. They are
// set up before Start, ready for the first key press.
TEST_F(MainFrameTest, CtrlQQuitsAndF1OpensTheHelpBesideTheOtherKeys) {
    tavlero_test::CFakePlatformServices services;
    std::vector<std::string> opened;
    services.openUrl = [&](const std::string& url) { opened.push_back(url); };
    CMainFrame& frame = Start();
    EXPECT_EQ(frame.Action(ID_APP_EXIT)->shortcut().toString().toStdString(), "Ctrl+Q");
    EXPECT_EQ(frame.Action(ID_HELP_DOCUMENTS)->shortcut().toString().toStdString(), "F1");
    // Qt delivers shortcuts to the active window only, so the key presses below depend on this.
    Window()->activateWindow();
    ProcessEvents();
    QTest::keyClick(Window(), Qt::Key_F1);
    ProcessEvents();
    // Must stop the test on failure, since the next lines index the first element.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].substr(0, 8), "file:///");
    // The last ten characters are exactly the slash and the file name; the folder before them
    // depends on where the program is installed.
    EXPECT_EQ(opened[0].substr(opened[0].size() - 10), "/help.html");
    // F1 must leave the window open, otherwise the Ctrl+Q check below would prove nothing.
    EXPECT_NE(m_frame->GetHwnd(), nullptr);
    QTest::keyClick(Window(), Qt::Key_Q, Qt::ControlModifier);
    ProcessEvents();
    EXPECT_EQ(m_frame->GetHwnd(), nullptr) << "Ctrl+Q closed the program's window";
}

// The desktop's own opener with no xdg-open to call: the user is told where the help is and
// what was tried, through the door's error box.
TEST_F(MainFrameTest, WhenNothingOpensTheHelpABoxSaysWhereItIsAndWhatWasTried) {
    // Only the error box is replaced. The search for an opener is inherited from the real desktop
    // services, so its own failure path produces the text.
    class CRecordingDesktop : public CDesktopServices {
    public:
        std::vector<std::string> errors;
        void ShowError(QWidget*, const std::string& text) override { errors.push_back(text); }
    } desktop;
    // The previous services are kept to be put back, because this object is local and the global
    // pointer would dangle after the test.
    CPlatformServices* previous = SetPlatformServices(&desktop);
    const TempFolder emptyPath;
    const char* const path = std::getenv("PATH");
    // Copied into a string, because setenv may invalidate the pointer that getenv returned.
    const std::string savedPath = path ? path : "";
    ::setenv("PATH", emptyPath.Path().c_str(), 1);
    CMainFrame& frame = Start();
    frame.Action(ID_HELP_DOCUMENTS)->trigger();
    ProcessEvents();
    ::setenv("PATH", savedPath.c_str(), 1);
    // Services and PATH are both restored before the first ASSERT, which returns early on failure
    // and would otherwise leave later tests with an empty PATH.
    SetPlatformServices(previous);
    ASSERT_EQ(desktop.errors.size(), 1u);
    // The two bytes are the UTF-8 form of the closing French quotation mark, so the path is
    // checked to be quoted right up to its end.
    EXPECT_NE(desktop.errors[0].find("help.html \xC2\xBB"), std::string::npos) << desktop.errors[0];
    EXPECT_NE(desktop.errors[0].find("xdg-open, introuvable dans le PATH"), std::string::npos)
        << desktop.errors[0];
}

// Triggers each action and reads what the placeholder logged. Commands that share a message differ
// in the argument: cut, copy and paste all arrive as UWM_CLIPBOARD with their own command number,
// and select all and deselect arrive as UWM_SELECTALL with 1 and 0. The other messages carry
// nothing, so their argument stays 0.
TEST_F(MainFrameTest, CommandsReachTheListThroughTheView) {
    CMainFrame& frame = Start();
    QCursor::setPos(Window()->geometry().bottomRight() + QPoint(50, 50));  // over nothing: the list
    struct Case {
        int command;
        int message;
        int argument;
    } cases[] = {
        {ID_FILE_EXPORT, UWM_EXPORT, 0},
        {ID_EDIT_CUT, UWM_CLIPBOARD, 57635},
        {ID_EDIT_COPY, UWM_CLIPBOARD, 57634},
        {ID_EDIT_PASTE, UWM_CLIPBOARD, 57637},
        {ID_EDIT_DELETE, UWM_DELETE, 0},
        {ID_EDIT_RENAME, UWM_RENAME, 0},
        {ID_EDIT_SELECT_ALL, UWM_SELECTALL, 1},
        {ID_EDIT_DESELECT, UWM_SELECTALL, 0},
        {ID_VIEW_REFRESH, UWM_REFRESH, 0},
        {ID_STOP_SCAN, UWM_STOPSCAN, 0},
        {ID_EDIT_SPECTRUM, UWM_ANALYSESPECTRUM, 0},
    };
    for (const Case& c : cases) {
        // Startup may already have sent messages, so the count is compared with its value just
        // before the trigger. Exactly one more is allowed, which also catches a command delivered
        // twice.
        const size_t before = List().ReceivedMessages().size();
        frame.Action(c.command)->trigger();
        ProcessEvents();
        ASSERT_EQ(List().ReceivedMessages().size(), before + 1) << c.command;
        const auto& got = List().ReceivedMessages().back();
        EXPECT_EQ(got.message, c.message) << c.command;
        EXPECT_EQ(got.argument, c.argument) << c.command;
    }
}

// The rows build on each other: each gives the text of both panes after all rows so far. Only the
// low byte of the pane number counts, so 0x101 writes to pane 1. Pane 7 does not exist and changes
// nothing, and an empty text clears pane 0 without bringing the ready text back.
TEST_F(MainFrameTest, StatusTextsAndAnimationFromTheListShowInTheFrame) {
    CMainFrame& frame = Start();
    struct Case {
        unsigned pane;
        const char* text;
        const char* pane0;
        const char* pane1;
    } cases[] = {
        {1, "12 read, 3 to go", "Prêt", "12 read, 3 to go"},
        {0, "40 files, 183.2 MB, 192.0 kbps", "40 files, 183.2 MB, 192.0 kbps", "12 read, 3 to go"},
        {0x101, "flags above the pane index", "40 files, 183.2 MB, 192.0 kbps",
         "flags above the pane index"},
        {7, "no such pane", "40 files, 183.2 MB, 192.0 kbps", "flags above the pane index"},
        {0, "", "", "flags above the pane index"},
    };
    for (const Case& c : cases) {
        PostMessage(ViewWidget(), StatusTextNotice{c.pane, c.text});
        ProcessEvents();
        EXPECT_EQ(frame.StatusPane(0)->text().toStdString(), c.pane0) << c.text;
        EXPECT_EQ(frame.StatusPane(1)->text().toStdString(), c.pane1) << c.text;
    }

    PostMessage(ViewWidget(), AnimateRequest{true});
    ProcessEvents();
    EXPECT_TRUE(frame.BusyIndicator()->IsPlaying());
    // Waits in real time with events running, so the animation's timer can move it off frame 0.
    QTest::qWait(250);
    EXPECT_NE(frame.BusyIndicator()->Frame(), 0) << "the animation runs";
    PostMessage(ViewWidget(), AnimateRequest{false});
    ProcessEvents();
    EXPECT_FALSE(frame.BusyIndicator()->IsPlaying());
    EXPECT_EQ(frame.BusyIndicator()->Frame(), 0) << "stopped on the first frame";
}

// The sub-folder toggle asks the list and shows what the list says it shows; the progress bar
// follows the notices of a job and goes when one says the job is over.
TEST_F(MainFrameTest, TheSubfolderToggleAndTheProgressBarFollowTheList) {
    CMainFrame& frame = Start();
    QAction* toggle = frame.Action(ID_VIEW_SUBFOLDERS);
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->isCheckable());
    EXPECT_FALSE(toggle->isChecked());
    // The toggle starts unchecked, so the first trigger asks for sub-folders (1) and the second
    // asks for none (0). The placeholder never answers with a state of its own, so only the
    // requests are checked in this loop.
    for (const int include : {1, 0}) {
        const size_t before = List().ReceivedMessages().size();
        toggle->trigger();
        ProcessEvents();
        ASSERT_EQ(List().ReceivedMessages().size(), before + 1);
        EXPECT_EQ(List().ReceivedMessages().back().message, UWM_SUBFOLDERS);
        EXPECT_EQ(List().ReceivedMessages().back().argument, include);
    }
    // Here the state comes from the list's side without a click, and the check mark has to follow
    // it.
    PostMessage(ViewWidget(), SubfoldersState{true});
    ProcessEvents();
    EXPECT_TRUE(toggle->isChecked()) << "the settings the list loaded";

    auto* bar = Window()->findChild<QProgressBar*>(QStringLiteral("scanProgress"));
    auto* file = Window()->findChild<QLabel*>(QStringLiteral("scanProgressFile"));
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(bar->isHidden()) << "no job at start";
    // 250 of 1000 is shown as 25 %. The full path goes into the label's tooltip.
    PostMessage(ViewWidget(), ProgressNotice{250, 1000, "/music/a/b.mp3"});
    ProcessEvents();
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(bar->value(), 250);
    EXPECT_EQ(bar->maximum(), 1000);
    EXPECT_EQ(bar->text(), QStringLiteral("250 / 1000 (25 %)"));
    EXPECT_EQ(file->toolTip(), QStringLiteral("/music/a/b.mp3"));
    // A total of 0 marks the end of the job, and both the bar and the file label disappear.
    PostMessage(ViewWidget(), ProgressNotice{0, 0, {}});
    ProcessEvents();
    EXPECT_TRUE(bar->isHidden());
    EXPECT_TRUE(file->isHidden());
}

// The animation sits in a tool bar of its own, busyBar, so hiding the one with the buttons must
// not take it away. The check mark has to match what is visible after each trigger, in both
// directions, for the tool bar and the status bar alike.
TEST_F(MainFrameTest, HidingTheToolbarKeepsTheMenuAndTheAnimation) {
    CMainFrame& frame = Start();
    QToolBar* toolbar = Window()->findChild<QToolBar*>(QStringLiteral("toolBar"));
    QToolBar* busy = Window()->findChild<QToolBar*>(QStringLiteral("busyBar"));
    QAction* toggle = frame.Action(ID_VIEW_TOOLBAR);
    ASSERT_TRUE(toggle->isChecked());
    toggle->trigger();
    ProcessEvents();
    EXPECT_FALSE(toolbar->isVisible());
    EXPECT_TRUE(busy->isVisible());
    EXPECT_TRUE(frame.BusyIndicator()->isVisible());
    EXPECT_TRUE(Window()->menuBar()->isVisible());
    EXPECT_FALSE(toggle->isChecked());
    toggle->trigger();
    ProcessEvents();
    EXPECT_TRUE(toolbar->isVisible());
    EXPECT_TRUE(toggle->isChecked());

    QAction* status = frame.Action(ID_VIEW_STATUS_BAR);
    status->trigger();
    ProcessEvents();
    EXPECT_FALSE(Window()->statusBar()->isVisible());
    EXPECT_FALSE(status->isChecked());
    status->trigger();
    ProcessEvents();
    EXPECT_TRUE(Window()->statusBar()->isVisible());
    EXPECT_TRUE(status->isChecked());
}

// SetUp switched logging off, so a value of 1 after Start can only come from the settings file.
// The log already holds a line from an old run; if the new run appended to it, that line would
// still be first and the comparison with the title would fail.
TEST_F(MainFrameTest, LoggingFromTheSettingsStartsAFreshLogWithTheVersionTitle) {
    // Set before Start, because the log's first line is written during startup.
    g_strVersionTitle = VersionTitle();
    const std::string log = m_env.ConfigDir() + "/tavlero.log";
    CTestHome::MakeFile(log, "an old run\n");
    m_env.WriteSettings("global\r\nlogging\t1\r\n\r\n");
    CMainFrame& frame = Start();
    EXPECT_EQ(g_bLogging, 1);
    EXPECT_TRUE(frame.Action(ID_LOGGING)->isChecked());
    std::ifstream in(log);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, g_strVersionTitle);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(first.rfind("Tavlero ", 0), 0u);

    // The switch flips for this run and is saved for the next.
    frame.Action(ID_LOGGING)->trigger();
    EXPECT_EQ(g_bLogging, 0);
    EXPECT_FALSE(frame.Action(ID_LOGGING)->isChecked());
    // The changed switch reaches the settings file only on exit, so the file is read after it.
    Exit();
    EXPECT_NE(m_env.ReadSettings().find("global\r\nlogging\t0\r\n"), std::string::npos);
}

// With no settings file logging stays off. The old log has to come through a whole run byte for
// byte: a removed or emptied file would read as an empty string, and an appended line would make
// the content longer.
TEST_F(MainFrameTest, WithLoggingOffNoLogIsWrittenOrRemoved) {
    const std::string log = m_env.ConfigDir() + "/tavlero.log";
    CTestHome::MakeFile(log, "kept\n");
    Start();
    Exit();
    std::ifstream in(log);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "kept\n");
}

}  // namespace
