// The splitter view inside the real main frame: where commands go by the mouse, the pane switch,
// the bar's position and share, the folder road to the list, and the details dialogs.

#include "app/splitter_view.h"

#include <gtest/gtest.h>

#include <QtGui/QCursor>
#include <QtTest/QTest>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QSplitterHandle>
#include <QtWidgets/QTreeWidget>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/main_frame.h"
#include "platform/command_ids.h"
#include "platform/details_dialogs.h"
#include "platform/message_payloads.h"
#include "platform/options_sheet.h"
#include "platform/startup_globals.h"
#include "platform/tree_item_data.h"
#include "tests/app/gui_test_support.h"
#include "tests/app/list_placeholder.h"
#include "tree/folder_tree.h"

namespace {

// Each test gets a home folder of its own with a small Desktop tree, and no window until it calls
// Start, so a test can first fill g_strCommandLine or put in its own dialog maker. The accessors
// go through m_frame on every call, so they follow a second Start within one test, but they must
// not be used before Start or after Exit.
class SplitterViewTest : public testing::Test {
protected:
    void SetUp() override {
        m_desktop = m_env.Home() + "/Desktop";
        CTestHome::MakeFolder(m_desktop + "/Albums/Rock");
        CTestHome::MakeFile(m_desktop + "/Albums/Rock/b.mp3");
        // The files are made out of alphabetical order, one with an upper-case extension and one
        // that is no mp3, so that a filled list shows both the filter and the sorting.
        CTestHome::MakeFile(m_desktop + "/Albums/Rock/a.MP3");
        CTestHome::MakeFile(m_desktop + "/Albums/Rock/cover.jpg");
        // The command line is a global, so it is cleared before and after each test; otherwise one
        // test's arguments would reach the next test's window.
        g_strCommandLine.clear();
    }
    void TearDown() override {
        // The frame goes first and its leftover events run while the home folder still exists,
        // since m_env is only destroyed after TearDown.
        m_frame.reset();
        ProcessEvents();
        g_strCommandLine.clear();
    }

    // The settings must be on disk before the frame is created, as the frame starts from them. A
    // failed ASSERT leaves only this function, not the test that called it. The events run at the
    // end, so messages posted during creation have arrived when a test makes its first check.
    void Start(const std::string& settings = std::string()) {
        m_env.WriteSettings(settings);
        m_frame = CreateWindowObject(kMainFrameWindowId, nullptr);
        ASSERT_NE(m_frame, nullptr);
        ASSERT_NE(m_frame->Create(nullptr, nullptr), nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window()));
        ProcessEvents();
    }
    // Closes the window as a user would, then deletes the frame. The settings file can be read for
    // what the session saved once this returns.
    void Exit() {
        Window()->close();
        ProcessEvents();
        m_frame.reset();
    }
    QMainWindow* Window() const { return static_cast<QMainWindow*>(m_frame->GetHwnd()); }
    CMainFrame& Frame() const { return *dynamic_cast<CMainFrame*>(m_frame.get()); }
    CTavleroView& View() const { return *dynamic_cast<CTavleroView*>(Frame().View()); }
    CListPlaceholder& List() const { return *dynamic_cast<CListPlaceholder*>(View().List()); }
    CTavleroTree& Tree() const { return *dynamic_cast<CTavleroTree*>(View().Tree()); }
    QWidget* ViewWidget() const { return View().GetHwnd(); }
    QWidget* ListWidget() const { return View().List()->GetHwnd(); }
    QTreeWidget* TreeWidget() const { return Tree().Tree(); }
    QSplitter* Splitter() const { return static_cast<QSplitter*>(ViewWidget()); }

    // `from` is the number of messages noted before an action, so the result holds just what came
    // after it: with 3 noted and 5 received, the ids at indexes 3 and 4. Passing 0 gives the whole
    // history.
    std::vector<int> ListMessagesSince(size_t from) const {
        std::vector<int> ids;
        const auto& all = List().ReceivedMessages();
        for (size_t i = from; i < all.size(); ++i) ids.push_back(all[i].message);
        return ids;
    }
    // In screen coordinates, which is what QCursor::setPos takes.
    QPoint CentreOf(QWidget* widget) const { return widget->mapToGlobal(widget->rect().center()); }

    CTestHome m_env;
    std::string m_desktop;
    // Declared last and so destroyed first, ahead of the home folder in m_env.
    std::unique_ptr<CFrameWindowStuff> m_frame;
};

TEST_F(SplitterViewTest, TheTreeIsLeftTheListRightAndTheSelectedFolderFillsTheList) {
    // The settings text is a section name, one line for each key with a tab before its value, and
    // an empty line to end the section, all with CRLF.
    Start("tree_settings\r\ninitdir\t" + m_desktop + "/Albums/Rock\r\nuserecent\t0\r\n\r\n");
    ASSERT_EQ(Splitter()->count(), 2);
    EXPECT_EQ(Splitter()->widget(0), TreeWidget());
    EXPECT_EQ(Splitter()->widget(1), ListWidget());
    EXPECT_EQ(List().Folder(), m_desktop + "/Albums/Rock");
    // cover.jpg is missing and a.MP3 comes before b.mp3, although b.mp3 was made first.
    EXPECT_EQ(List().Files(), (std::vector<std::string>{m_desktop + "/Albums/Rock/a.MP3",
                                                        m_desktop + "/Albums/Rock/b.mp3"}));
    ASSERT_FALSE(List().ReceivedMessages().empty());
    EXPECT_EQ(List().ReceivedMessages().front().message, UWM_FILLFOLDER);
}

TEST_F(SplitterViewTest, Mp3ArgumentsReachTheListThroughTheView) {
    // A folder stands between the two files. It is passed over, and the files keep the order of
    // the command line, b before a, where a filled folder would show a before b.
    g_strCommandLine = {m_desktop + "/Albums/Rock/b.mp3", m_desktop + "/Albums",
                        m_desktop + "/Albums/Rock/a.MP3"};
    Start();
    EXPECT_EQ(List().Files(), (std::vector<std::string>{m_desktop + "/Albums/Rock/b.mp3",
                                                        m_desktop + "/Albums/Rock/a.MP3"}));
    EXPECT_EQ(ListMessagesSince(0), (std::vector<int>{UWM_ADDFILES}))
        << "the desktop was selected without a fill";
}

TEST_F(SplitterViewTest, RefreshAndClipboardGoToThePaneUnderTheMouse) {
    Start("tree_settings\r\ninitdir\t" + m_desktop + "/Albums\r\nuserecent\t0\r\n\r\n");
    // Only a refresh over the tree goes to the tree. Over the list, the toolbar or a spot outside
    // the window, it goes to the list. A clipboard command over the tree reaches neither pane's
    // list of messages.
    struct Case {
        const char* where;
        int message;
        int command;  // of a clipboard message
        bool toTree;
    } cases[] = {
        {"tree", UWM_REFRESH, 0, true},       {"list", UWM_REFRESH, 0, false},
        {"outside", UWM_REFRESH, 0, false},   {"toolbar", UWM_REFRESH, 0, false},
        {"tree", UWM_CLIPBOARD, 57634, true}, {"list", UWM_CLIPBOARD, 57637, false},
    };
    for (const Case& c : cases) {
        const std::string where = c.where;
        QPoint cursor;
        if (where == "tree") cursor = CentreOf(TreeWidget());
        if (where == "list") cursor = CentreOf(ListWidget());
        // 40 pixels beyond the corner in both directions, clear of the window frame.
        if (where == "outside") cursor = Window()->frameGeometry().bottomRight() + QPoint(40, 40);
        if (where == "toolbar")
            cursor = CentreOf(Window()->findChild<QWidget*>(QStringLiteral("toolBar")));
        QCursor::setPos(cursor);
        // A platform may refuse or limit a move of the pointer; without this check the case would
        // test whichever pane the pointer was left over.
        ASSERT_EQ(QCursor::pos(), cursor);

        // Kept only to compare addresses: a rebuild replaces the items, so this one must not be
        // read afterwards.
        QTreeWidgetItem* rootBefore = TreeWidget()->topLevelItem(0);
        const size_t before = List().ReceivedMessages().size();
        if (c.message == UWM_REFRESH)
            PostMessage(ViewWidget(), RefreshRequest{});
        else
            PostMessage(ViewWidget(), ClipboardRequest{c.command});
        // The requests are posted, so nothing has happened until the events run. The root item and
        // the message count therefore had to be noted before this point.
        ProcessEvents();

        const std::vector<int> got = ListMessagesSince(before);
        if (c.toTree) {
            if (c.message == UWM_REFRESH) {
                EXPECT_NE(TreeWidget()->topLevelItem(0), rootBefore)
                    << where << ": the tree was rebuilt";
                // The rebuilt tree has the same folder selected as before.
                EXPECT_EQ(Tree().Tree()->currentItem()->text(0).toStdString(), "Albums");
                // The list only hears of the rebuilt tree's selection, never the refresh itself.
                EXPECT_EQ(got, (std::vector<int>{UWM_FILLFOLDER, UWM_FILLFOLDER})) << where;
            } else {
                EXPECT_TRUE(got.empty()) << where << ": only the list answers the clipboard";
            }
        } else {
            EXPECT_EQ(TreeWidget()->topLevelItem(0), rootBefore)
                << where << ": the tree is left alone";
            // Exactly one message, so the list is neither skipped nor told twice.
            ASSERT_EQ(got, (std::vector<int>{c.message})) << where;
            // A refresh carries no command, and its cases hold 0 to match the argument the list
            // records.
            EXPECT_EQ(List().ReceivedMessages().back().argument, c.command) << where;
        }
    }
}

TEST_F(SplitterViewTest, F5OverTheTreeRebuildsTheTree) {
    Start();
    QCursor::setPos(CentreOf(TreeWidget()));
    QTreeWidgetItem* rootBefore = TreeWidget()->topLevelItem(0);
    const size_t before = List().ReceivedMessages().size();
    QTest::keyClick(Window(), Qt::Key_F5);
    ProcessEvents();
    EXPECT_NE(TreeWidget()->topLevelItem(0), rootBefore);
    // The rebuilt tree may send the list new fills, so the check rules out the refresh alone and
    // does not ask for silence.
    for (int message : ListMessagesSince(before)) EXPECT_NE(message, UWM_REFRESH);
}

TEST_F(SplitterViewTest, TabAndShiftTabSwitchBetweenTreeAndList) {
    Start();
    // Qt gives a widget the focus only in an active window, so every hasFocus check below would
    // fail without this wait.
    Window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window()));
    ProcessEvents();
    ASSERT_TRUE(TreeWidget()->hasFocus())
        << "the window opens with the focus in the tree, not in "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                        : "nothing");
    // The steps build on each other: Tab goes from tree to list and back, then Shift+Tab does the
    // same. Qt reports Shift+Tab as Key_Backtab with the Shift modifier, not as Key_Tab.
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool treeAfter;
    } steps[] = {{Qt::Key_Tab, Qt::NoModifier, false},
                 {Qt::Key_Tab, Qt::NoModifier, true},
                 {Qt::Key_Backtab, Qt::ShiftModifier, false},
                 {Qt::Key_Backtab, Qt::ShiftModifier, true}};
    for (const Step& step : steps) {
        // The key goes to whichever widget has the focus now, as a real key press would, so each
        // step starts from the pane the last one reached.
        QTest::keyClick(QApplication::focusWidget(), step.key, step.modifiers);
        ProcessEvents();
        EXPECT_EQ(TreeWidget()->hasFocus(), step.treeAfter);
        EXPECT_EQ(ListWidget()->hasFocus(), !step.treeAfter);
    }
}

TEST_F(SplitterViewTest, TheBarStartsAt140AndKeepsItsShareOnResize) {
    Start();
    EXPECT_EQ(View().SplitterPos(), 140);
    const int width = ViewWidget()->width();
    Window()->resize(Window()->width() + 400, Window()->height());
    ProcessEvents();
    const int wider = ViewWidget()->width();
    // The share below is only a fair test if the view took all of the extra width, which a small
    // screen could prevent.
    ASSERT_EQ(wider, width + 400);
    // The bar keeps its proportion, not its pixels: at 140 of 700, a view grown to 1100 puts it at
    // 220. One pixel is allowed for rounding.
    EXPECT_NEAR(View().SplitterPos(), 140.0 * wider / width, 1.0);
    Window()->resize(Window()->width() - 400, Window()->height());
    ProcessEvents();
    EXPECT_NEAR(View().SplitterPos(), 140, 1);

    // A double-click on the bar puts it in the middle.
    QSplitterHandle* bar = Splitter()->handle(1);
    // Handle 1 lies between the two panes; handle 0 belongs to the first widget and is always
    // hidden in a QSplitter.
    QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, bar->rect().center());
    ProcessEvents();
    EXPECT_NEAR(View().SplitterPos(), ViewWidget()->width() / 2, 1);
}

TEST_F(SplitterViewTest, ANarrowViewPutsTheBarAsFarRightAsItMayGo) {
    // A view on its own in a parent narrower than the bar's start position.
    QWidget parent;
    // 120 is less than the usual start of 140, so the bar cannot stand where it normally would.
    parent.resize(120, 300);
    // The factory takes the address of a parent handle, hence a named pointer.
    QWidget* parentHandle = &parent;
    std::unique_ptr<CFrameWindowStuff> view = CreateWindowObject(kViewWindowId, &parentHandle);
    ASSERT_NE(view, nullptr);
    const QRect rect(0, 0, 120, 300);
    QWidget* widget = view->Create(&parent, &rect);
    ASSERT_NE(widget, nullptr);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    ProcessEvents();
    auto* splitter = static_cast<QSplitter*>(widget);
    // The bar ends flush with the right edge: with a handle 5 wide, it stands at 115.
    EXPECT_EQ(dynamic_cast<CTavleroView*>(view.get())->SplitterPos(),
              120 - splitter->handleWidth());
    // The view object goes while its parent widget still stands.
    view.reset();
}

TEST_F(SplitterViewTest, TheBarComesBackWhereTheUserLeftIt) {
    Start();
    View().SetSplitterPos(260);
    ProcessEvents();
    Exit();
    // The search text spans the section name and the key, so splitter_pos must be the first line
    // of its section.
    EXPECT_NE(m_env.ReadSettings().find("view_settings\r\nsplitter_pos\t260\r\n"),
              std::string::npos);
    // The second session starts from exactly what the first one wrote.
    Start(m_env.ReadSettings());
    EXPECT_EQ(View().SplitterPos(), 260);
}

// A request for a file's details, with a record when `withResult`.
DetailsRequest RequestFor(const std::string& path, bool withResult = false) {
    DetailsRequest request;
    request.path = path;
    // The request owns the record, so whoever takes the request over also takes over freeing it.
    if (withResult) request.result = std::make_unique<Mp3Result>();
    return request;
}

TEST_F(SplitterViewTest, DetailsDialogsAreListedUntilEachClosesItself) {
    // A stand-in details dialog: shows what it was made from and deletes nothing itself.
    int made = 0;
    // The maker holds a reference to `made`, so the previous one is put back before this test
    // returns.
    const DetailsDialogMaker previous =
        SetDetailsDialogMaker([&made](QWidget* owner, DetailsRequest request) {
            ++made;
            auto* dialog = new QDialog(owner);
            // The object name carries the path, so the test can tell which request each dialog
            // came from.
            dialog->setObjectName(QString::fromStdString(request.path));
            dialog->show();
            return dialog;
        });
    Start();
    PostMessage(ViewWidget(), RequestFor("first.mp3", true));
    PostMessage(ViewWidget(), RequestFor("second.mp3"));
    ProcessEvents();
    ASSERT_EQ(View().DetailsDialogs().size(), 2u);
    EXPECT_EQ(made, 2) << "the requests were handed over";
    // A QPointer turns null when its widget is deleted, which is how the checks below see who
    // deleted what.
    QPointer<QWidget> first = View().DetailsDialogs()[0];
    QPointer<QWidget> second = View().DetailsDialogs()[1];
    EXPECT_EQ(first->objectName().toStdString(), "first.mp3");
    EXPECT_EQ(second->objectName().toStdString(), "second.mp3");

    SendMessage(ViewWidget(), DetailsClosedNotice{first.data()});
    ProcessEvents();
    EXPECT_TRUE(first.isNull());
    ASSERT_FALSE(second.isNull());
    ASSERT_EQ(View().DetailsDialogs().size(), 1u);
    EXPECT_EQ(View().DetailsDialogs()[0], second);

    // A dialog the view does not know is left alone.
    QDialog stranger;
    // This dialog lives on the stack, so deleting it here would break the program rather than
    // merely fail a check.
    SendMessage(ViewWidget(), DetailsClosedNotice{&stranger});
    ProcessEvents();
    EXPECT_EQ(View().DetailsDialogs().size(), 1u);

    SetDetailsDialogMaker(previous);
    Exit();
    EXPECT_TRUE(second.isNull()) << "an open dialog goes with the view";
}

TEST_F(SplitterViewTest, WithoutADetailsDialogThePayloadIsStillFreed) {
    // With a null maker, no dialog can take the request over.
    const DetailsDialogMaker previous = SetDetailsDialogMaker(nullptr);
    Start();
    // The suite runs under the leak checker, which reports the record if the view kept it.
    PostMessage(ViewWidget(), RequestFor("x.mp3", true));
    ProcessEvents();
    EXPECT_TRUE(View().DetailsDialogs().empty());
    SetDetailsDialogMaker(previous);
}

TEST_F(SplitterViewTest, TheOptionsCommandRunsTheSheetOverBothPanes) {
    // One entry for each run, with the owner, the list and the tree in the order the runner
    // receives them.
    std::vector<std::tuple<QWidget*, CWindowWithSettings*, CWindowWithSettings*>> runs;
    const OptionsSheetRunner previous = SetOptionsSheetRunner(
        [&](QWidget* owner, CWindowWithSettings* list, CWindowWithSettings* tree) {
            runs.emplace_back(owner, list, tree);
        });
    Start();
    Frame().Action(ID_OPTIONS)->trigger();
    ProcessEvents();
    // The menu action and Ctrl+P are two roads to the same command, and each must run the sheet
    // once.
    QTest::keyClick(Window(), Qt::Key_P, Qt::ControlModifier);
    ProcessEvents();
    ASSERT_EQ(runs.size(), 2u);
    for (const auto& [owner, list, tree] : runs) {
        EXPECT_EQ(owner, ViewWidget());
        EXPECT_EQ(list, dynamic_cast<CWindowWithSettings*>(View().List()));
        EXPECT_EQ(tree, dynamic_cast<CWindowWithSettings*>(View().Tree()));
        // Two failed casts would both be null and so compare equal above; these checks rule that
        // out.
        EXPECT_NE(list, nullptr);
        EXPECT_NE(tree, nullptr);
    }
    SetOptionsSheetRunner(previous);
}

TEST_F(SplitterViewTest, ADroppedFolderIsSelectedInTheTree) {
    Start();
    // The request goes to the view, which has the tree select the folder; the tree's selection
    // then fills the list. The checks look at both ends of that road.
    PostMessage(ViewWidget(), SelectFolderRequest{m_desktop + "/Albums/Rock"});
    ProcessEvents();
    EXPECT_EQ(List().Folder(), m_desktop + "/Albums/Rock");
    EXPECT_EQ(CTavleroTree::ItemData(TreeWidget()->currentItem())->strPath,
              m_desktop + "/Albums/Rock");
}

}  // namespace
