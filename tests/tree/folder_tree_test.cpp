// The folder tree as a window: start-up from the arguments or the start folder, finding paths,
// lazy expansion, refresh, and what it keeps at exit.

#include "tree/folder_tree.h"

#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTreeWidget>
#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/messages.h"
#include "platform/startup_globals.h"
#include "platform/tree_item_data.h"
#include "settings/ini_file.h"
#include "tests/app/gui_test_support.h"

namespace {

// Each test gets a fresh home with folders on the desktop, in the home folder and outside both,
// because a path is shown under a different top item in each place. The tree sends its messages to
// m_view, and the tests compare what the widget shows with what m_view was told.
class FolderTreeTest : public testing::Test {
protected:
    void SetUp() override {
        m_desktop = m_env.Home() + "/Desktop";
        CTestHome::MakeFolder(m_desktop + "/Albums/Rock/Live");
        CTestHome::MakeFolder(m_desktop + "/Albums/Jazz");
        CTestHome::MakeFolder(m_env.Home() + "/Music/Artist");
        m_outside = m_env.Root() + "/outside";
        CTestHome::MakeFolder(m_outside + "/Collection");
        // The arguments are a global that the tree reads when it starts. They are emptied before
        // and after each test so that one test's arguments cannot steer the next.
        g_strCommandLine.clear();
    }
    void TearDown() override {
        // The tree goes first, while its parent window and the test's folders still exist.
        m_tree.reset();
        g_strCommandLine.clear();
    }

    // A tree whose parent is the recorder, loaded from the given settings text, then created.
    CTavleroTree& Start(const std::string& settings = std::string()) {
        // The settings go through a file and the real reader, so the tests use the same text form
        // as the program. The empty default gives a start without any stored values.
        m_env.WriteSettings(settings);
        CIniFile ini(m_env.SettingsFile());
        std::ifstream in(m_env.SettingsFile(), std::ios::binary);
        ini.ReadFrom(in);
        // The tree receives the address of this pointer, not the window itself, so the pointer
        // must be set before the tree is created and must outlive it. It is declared before m_tree
        // for that reason.
        m_parentHandle = &m_view;
        m_tree = std::make_unique<CTavleroTree>(&m_parentHandle);
        m_tree->LoadSettings(ini);
        // LoadSettings has to come before Create, since Create already selects the start folder
        // and reports it: tests read the report straight after Start. The check is an EXPECT
        // because an ASSERT cannot be used in a function that returns a value.
        EXPECT_NE(m_tree->Create(&m_view, nullptr), nullptr);
        return *m_tree;
    }

    QTreeWidget* Widget() const { return m_tree->Tree(); }
    QTreeWidgetItem* Current() const { return Widget()->currentItem(); }
    std::string CurrentPath() const {
        // An item without a record, or no current item, gives a text that no real path equals, so
        // a comparison fails readably instead of reading through a null pointer.
        TVItemData* data = CTavleroTree::ItemData(Current());
        return data ? data->strPath : std::string("(none)");
    }
    // The texts from the root down to the current item.
    std::vector<std::string> CurrentChain() const {
        std::vector<std::string> chain;
        for (QTreeWidgetItem* item = Current(); item; item = item->parent())
            chain.insert(chain.begin(), item->text(0).toStdString());
        return chain;
    }
    static std::vector<std::string> ChildTexts(QTreeWidgetItem* item) {
        std::vector<std::string> texts;
        for (int i = 0; i < item->childCount(); ++i)
            texts.push_back(item->child(i)->text(0).toStdString());
        return texts;
    }
    // The search fills the folders it passes and the one it finds, but it does not select anything
    // or send a report. Tests therefore also call it just to open a folder. The result is null
    // when the path cannot be parsed or has no item.
    QTreeWidgetItem* Find(const std::string& path) {
        const auto ids = ParseDisplayName(path);
        return ids ? m_tree->FindItemByIdList(Widget()->topLevelItem(0), &*ids) : nullptr;
    }
    // The records of the UWM_FOLDERSELECTED messages the parent received, as paths ("" for none).
    std::vector<std::string> SelectionsReported() const {
        std::vector<std::string> paths;
        // Other messages are passed over. An empty string stands for a report without a record,
        // which the tree sends when the selected folder's record is about to go.
        for (const auto& r : m_view.received)
            if (r.message == UWM_FOLDERSELECTED)
                paths.push_back(r.folder ? r.folder->strPath : std::string());
        return paths;
    }

    CTestHome m_env;
    std::string m_desktop, m_outside;
    CMessageRecorder m_view;
    QWidget* m_parentHandle = nullptr;
    std::unique_ptr<CTavleroTree> m_tree;
};

TEST_F(FolderTreeTest, StartsOnTheStartFolderWithTheDesktopAtTheRoot) {
    // The text form is a section name, then lines of key, tab and value, then an empty line. With
    // userecent at 0 the start folder is a fixed choice.
    Start("tree_settings\r\ninitdir\t" + m_desktop + "/Albums/Rock\r\nuserecent\t0\r\n\r\n");
    ASSERT_EQ(Widget()->topLevelItemCount(), 1);
    QTreeWidgetItem* root = Widget()->topLevelItem(0);
    EXPECT_EQ(root->text(0).toStdString(), "Bureau");
    EXPECT_EQ(CTavleroTree::ItemData(root)->bRoot, 1);
    // Only Albums is a real folder on the desktop; the other two items are the entries to the home
    // folder and the file system.
    EXPECT_EQ(ChildTexts(root),
              (std::vector<std::string>{"Albums", "Dossier personnel", "Système de fichiers"}));
    EXPECT_EQ(CurrentChain(), (std::vector<std::string>{"Bureau", "Albums", "Rock"}));
    // Albums is opened on the way to Rock but is not reported, so the list is filled once and not
    // once for each level.
    EXPECT_EQ(SelectionsReported(), (std::vector<std::string>{m_desktop + "/Albums/Rock"}));
    TVItemData* data = CTavleroTree::ItemData(Current());
    EXPECT_EQ(data->bRoot, 0);
    EXPECT_EQ(data->strFolder, m_desktop + "/Albums");
    EXPECT_EQ(data->strItemId, "Rock");
    // The ids run from the desktop down and leave the root out: Desktop/Albums/Rock gives Albums
    // and Rock. strFolder is the parent's path and strItemId the last id.
    EXPECT_EQ(data->fullItemIds, (ItemIdList{"Albums", "Rock"}));
}

TEST_F(FolderTreeTest, WithoutSettingsTheStartFolderIsTheDesktop) {
    CTavleroTree& tree = Start();
    EXPECT_EQ(tree.InitDir(), m_desktop);
    EXPECT_EQ(tree.UseRecent(), 0);
    EXPECT_EQ(CurrentChain(), (std::vector<std::string>{"Bureau"}));
    // The root is reported like any other folder here, in contrast to a start with mp3 arguments.
    EXPECT_EQ(SelectionsReported(), (std::vector<std::string>{m_desktop}));
}

TEST_F(FolderTreeTest, OneFolderArgumentIsSelected) {
    g_strCommandLine = {m_outside + "/Collection"};
    Start();
    EXPECT_EQ(CurrentPath(), m_outside + "/Collection");
    EXPECT_EQ(CurrentChain().front(), "Bureau");
    // The folder lies under neither the desktop nor the home folder, so its way down begins at the
    // file system entry.
    EXPECT_EQ(CurrentChain()[1], "Système de fichiers");
    EXPECT_EQ(SelectionsReported(), (std::vector<std::string>{m_outside + "/Collection"}));
}

// The word ROOT in an argument is replaced by the test's root folder, which is known only when the
// test runs.
struct FilesCase {
    const char* name;
    std::vector<std::string> args;    // relative to the test's root folder
    std::vector<std::string> handed;  // what the list must receive, relative as well
};
// Without this function GoogleTest would describe a failing case by the raw bytes of the struct.
void PrintTo(const FilesCase& c, std::ostream* os) { *os << c.name; }

class FolderTreeFilesTest : public FolderTreeTest, public testing::WithParamInterface<FilesCase> {};

TEST_P(FolderTreeFilesTest, Mp3ArgumentsGoToTheListAndTheRootIsSelectedQuietly) {
    const std::string root = m_env.Root();
    for (const std::string& arg : GetParam().args) {
        std::string value = arg;
        // One argument can hold several marks, as the case with three quoted paths does, so the
        // search goes on until none is left.
        for (size_t at = 0; (at = value.find("ROOT", at)) != std::string::npos;)
            value.replace(at, 4, root);
        g_strCommandLine.push_back(value);
    }
    Start();
    EXPECT_EQ(CurrentChain(), (std::vector<std::string>{"Bureau"}));
    // The root is the current item, yet no report was sent. A report would make the list show the
    // desktop's content in place of the files from the command line.
    EXPECT_TRUE(SelectionsReported().empty()) << "the list is not filled from the desktop";
    ProcessEvents();
    // The whole message list is compared, so exactly one message may come. It comes for two
    // folders as well, with no paths in it.
    ASSERT_EQ(m_view.Messages(), (std::vector<int>{UWM_ADDFILES}));
    std::vector<std::string> expected;
    // The order of the arguments is kept and folders are left out: b.mp3, outside, a.mp3 gives
    // b.mp3, a.mp3 and is not sorted.
    for (const std::string& file : GetParam().handed) expected.push_back(root + "/" + file);
    EXPECT_EQ(m_view.received[0].paths, expected);
    EXPECT_EQ(m_view.received[0].keyState, 0u);

    // The quiet selection was used up: the user's next choice reaches the list.
    Widget()->setCurrentItem(Widget()->topLevelItem(0)->child(0));
    EXPECT_EQ(SelectionsReported(), (std::vector<std::string>{m_desktop + "/Albums"}));
}

// The extension is matched in any case. A single folder argument is selected instead, as
// OneFolderArgumentIsSelected shows; two folders are treated like a file list and leave it empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, FolderTreeFilesTest,
    testing::Values(FilesCase{"OneMp3AnyCase", {"ROOT/a.MP3"}, {"a.MP3"}},
                    FilesCase{"SeveralArguments",
                              {"ROOT/b.mp3", "ROOT/outside", "ROOT/a.mp3"},
                              {"b.mp3", "a.mp3"}},
                    FilesCase{"ThreeQuotedPathsInOneArgument",
                              {"\"ROOT/x.mp3\" \"ROOT/outside\" \"ROOT/y.Mp3\""},
                              {"x.mp3", "y.Mp3"}},
                    FilesCase{"TwoFoldersHandAnEmptyList", {"ROOT/outside", "ROOT/home"}, {}}),
    [](const testing::TestParamInfo<FilesCase>& info) { return std::string(info.param.name); });

TEST_F(FolderTreeTest, SelectPathWalksFromTheDesktop) {
    // The name begins with the desktop's own name, so comparing the paths as plain text without
    // looking for the slash would place this folder under the desktop.
    CTestHome::MakeFolder(m_env.Home() + "/Desktop2/Live");
    CTavleroTree& tree = Start();
    std::vector<std::string> outsideChain = {"Bureau", "Système de fichiers"};
    // Every part of the path is one item below the file system entry, so /tmp/t/outside would add
    // tmp, t and outside. Skipping empty parts drops the one before the leading slash.
    for (const QString& part : QString::fromStdString(m_outside).split('/', Qt::SkipEmptyParts))
        outsideChain.push_back(part.toStdString());
    // A closing slash and ".." make no difference to the item found. A path that does not exist
    // ends at the root.
    struct Case {
        std::string path;
        std::vector<std::string> chain;
    } cases[] = {
        {m_desktop + "/Albums/Jazz", {"Bureau", "Albums", "Jazz"}},
        {m_desktop, {"Bureau"}},
        {m_desktop + "/Albums/Rock/Live/", {"Bureau", "Albums", "Rock", "Live"}},
        {m_env.Home() + "/Music/Artist", {"Bureau", "Dossier personnel", "Music", "Artist"}},
        // A folder whose path merely begins like the desktop's is not under it.
        {m_env.Home() + "/Desktop2/Live", {"Bureau", "Dossier personnel", "Desktop2", "Live"}},
        {m_env.Home() + "/Desktop/Albums/../Albums/Jazz", {"Bureau", "Albums", "Jazz"}},
        {m_outside, outsideChain},
        {m_env.Root() + "/does/not/exist", {"Bureau"}},
    };
    for (const Case& c : cases) {
        // Several cases expect the root, which is also where the tree starts. Without this move
        // they would pass even if SelectPath did nothing.
        tree.SelectPath(m_desktop + "/Albums/Rock");  // somewhere else first
        tree.SelectPath(c.path);
        EXPECT_EQ(CurrentChain(), c.chain) << c.path;
    }
}

// These paths exist on disk but have no item, because the tree lists neither hidden folders nor
// files. The selection then stays where it is, whereas a path that does not exist goes to the
// root.
TEST_F(FolderTreeTest, APathToNoFolderItemLeavesTheSelectionAlone) {
    CTestHome::MakeFolder(m_desktop + "/.hidden/inside");
    CTestHome::MakeFile(m_desktop + "/Albums/song.mp3");
    CTavleroTree& tree = Start();
    tree.SelectPath(m_desktop + "/Albums/Jazz");
    for (const std::string& path :
         {m_desktop + "/.hidden/inside", m_desktop + "/Albums/song.mp3"}) {
        tree.SelectPath(path);
        EXPECT_EQ(CurrentPath(), m_desktop + "/Albums/Jazz") << path;
    }
}

TEST_F(FolderTreeTest, ChildrenComeInFileManagerOrder) {
    // A plain byte comparison would put the capitals first and "CD 10" before "cd 2". The tree
    // ignores case and compares the digits as numbers, so 2 comes before 10. The hidden folder and
    // the text file must not appear.
    for (const char* name : {"CD 10", "cd 2", "Bonus", "album", ".hidden"})
        CTestHome::MakeFolder(m_outside + "/Box/" + name);
    CTestHome::MakeFile(m_outside + "/Box/notes.txt");
    CTavleroTree& tree = Start();
    tree.SelectPath(m_outside + "/Box");
    // Selecting a folder also fills it, so its children can be read without expanding it first.
    EXPECT_EQ(ChildTexts(Current()), (std::vector<std::string>{"album", "Bonus", "cd 2", "CD 10"}));
}

TEST_F(FolderTreeTest, ExpandingTwiceEnumeratesOnce) {
    Start();
    QTreeWidgetItem* albums = Find(m_desktop + "/Albums");
    ASSERT_NE(albums, nullptr);
    ASSERT_EQ(ChildTexts(albums), (std::vector<std::string>{"Jazz", "Rock"}));
    // The new folder is made after Albums was read. Closing and opening must not read the disk
    // again, so it stays out of sight until a refresh.
    CTestHome::MakeFolder(m_desktop + "/Albums/Blues");
    albums->setExpanded(false);
    albums->setExpanded(true);
    EXPECT_EQ(ChildTexts(albums), (std::vector<std::string>{"Jazz", "Rock"}));
}

TEST_F(FolderTreeTest, AFolderWithoutSubFoldersLosesItsExpandButtonWhenOpened) {
    Start();
    QTreeWidgetItem* albums = Find(m_desktop + "/Albums");
    ASSERT_NE(albums, nullptr);
    // The children are sorted by name, which makes Jazz number 0 and Rock number 1.
    QTreeWidgetItem* rock = albums->child(1);
    QTreeWidgetItem* jazz = albums->child(0);
    // Rock shows a button because it holds Live, which nobody has opened yet. Jazz has no folder
    // in it and gets none.
    EXPECT_EQ(rock->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    EXPECT_EQ(jazz->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);
    CTestHome::MakeFolder(m_desktop + "/Albums/Rock/Live/.only-hidden");
    // Called for its effect: it fills Rock, so that child 0 exists on the next line, and it opens
    // Live.
    Find(m_desktop + "/Albums/Rock/Live");
    QTreeWidgetItem* live = rock->child(0);
    EXPECT_EQ(live->childCount(), 0);
    // Opening Live finds only a hidden folder, which is not listed, so the button is taken away
    // for good instead of staying there with nothing behind it.
    EXPECT_EQ(live->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
}

TEST_F(FolderTreeTest, RefreshRebuildsAndKeepsTheSelection) {
    CTavleroTree& tree = Start();
    tree.SelectPath(m_desktop + "/Albums/Rock/Live");
    // Kept only to compare addresses: the refresh replaces the items, so the pointer must not be
    // followed afterwards.
    QTreeWidgetItem* before = Current();
    CTestHome::MakeFolder(m_desktop + "/Albums/Blues");
    // The start and the SelectPath call have already sent reports; they are dropped so that the
    // list below holds those of the refresh alone.
    m_view.received.clear();

    // The request is posted to the widget, so nothing happens until the events are processed.
    PostMessage(Widget(), RefreshRequest{});
    ProcessEvents();

    EXPECT_EQ(CurrentChain(), (std::vector<std::string>{"Bureau", "Albums", "Rock", "Live"}));
    EXPECT_NE(Current(), before);
    // Blues was made after Albums had been read and shows up now, which closing and opening the
    // item would not achieve.
    EXPECT_EQ(ChildTexts(Find(m_desktop + "/Albums")),
              (std::vector<std::string>{"Blues", "Jazz", "Rock"}));
    // The list hears that its folder's record goes before the new one comes.
    EXPECT_EQ(SelectionsReported(),
              (std::vector<std::string>{"", m_desktop + "/Albums/Rock/Live"}));
}

// The root is the one item that has no parent to be found under, so coming back to it is checked
// apart from the ordinary folders.
TEST_F(FolderTreeTest, RefreshWithTheRootSelectedComesBackToTheRoot) {
    Start();
    PostMessage(Widget(), RefreshRequest{});
    ProcessEvents();
    EXPECT_EQ(CurrentChain(), (std::vector<std::string>{"Bureau"}));
}

TEST_F(FolderTreeTest, TheScanMenuSelectsTheFolderUnderTheMouse) {
    CTavleroTree& tree = Start();
    // The window gets a fixed size and is really shown, because item positions are needed below,
    // and the point at height 390 must lie inside the tree but under its last item.
    m_view.resize(300, 400);
    Widget()->setGeometry(0, 0, 300, 400);
    m_view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));
    tree.SelectPath(m_desktop + "/Albums/Rock");
    QTreeWidgetItem* jazz = Find(m_desktop + "/Albums/Jazz");
    ASSERT_NE(jazz, nullptr);

    // Opens the menu over item (or over nothing) and answers it: Enter on "&Scanner", or Escape.
    std::vector<std::string> menus;
    auto rightClick = [&](QTreeWidgetItem* item, bool choose) {
        // The timer is set before the signal is emitted, so it can still answer the menu if the
        // handler waits for the menu to close. choose is copied because the function runs later
        // than this line.
        QTimer::singleShot(0, [&, choose] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // Without a menu nothing is recorded, which is what the last check of the test relies
            // on.
            if (!menu) return;
            // Every entry is recorded, so the comparison at the end also shows that the menu holds
            // a single action and that it is the default one.
            for (QAction* action : menu->actions())
                menus.push_back(action->text().toStdString() +
                                (action == menu->defaultAction() ? " (default)" : ""));
            if (choose) {
                // Return triggers the active action, so the default one is made active first.
                menu->setActiveAction(menu->defaultAction());
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                QTest::keyClick(menu, Qt::Key_Escape);
            }
        });
        const QPoint at = item ? Widget()->visualItemRect(item).center() : QPoint(150, 390);
        // The signal is sent directly, without a mouse press, so this test covers the menu alone.
        // The real right button is tried in the next test.
        emit Widget()->customContextMenuRequested(at);
        ProcessEvents();
    };

    // From here on the reports can come only from the menu.
    m_view.received.clear();
    rightClick(jazz, false);
    EXPECT_EQ(CurrentPath(), m_desktop + "/Albums/Rock") << "a dismissed menu changes nothing";
    rightClick(jazz, true);
    EXPECT_EQ(CurrentPath(), m_desktop + "/Albums/Jazz");
    EXPECT_EQ(SelectionsReported(), (std::vector<std::string>{m_desktop + "/Albums/Jazz"}));
    rightClick(jazz, true);
    // Jazz is already the current item, so choosing it again adds no second report to the one
    // counted above.
    EXPECT_EQ(SelectionsReported().size(), 1u)
        << "scanning the folder already shown fills nothing again";
    EXPECT_EQ(menus, (std::vector<std::string>{"&Scanner (default)", "&Scanner (default)",
                                               "&Scanner (default)"}));
    rightClick(nullptr, true);
    EXPECT_EQ(menus.size(), 3u) << "no menu over empty space";
}

// Qt's item views normally make the pressed item current for any button, so the tree has to keep
// the right button from doing that.
TEST_F(FolderTreeTest, ARightClickOpensTheMenuWithoutSelectingTheFolder) {
    CTavleroTree& tree = Start();
    m_view.resize(300, 400);
    Widget()->setGeometry(0, 0, 300, 400);
    m_view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));
    tree.SelectPath(m_desktop + "/Albums/Rock");
    QTreeWidgetItem* jazz = Find(m_desktop + "/Albums/Jazz");
    ASSERT_NE(jazz, nullptr);
    m_view.received.clear();

    // The real mouse, both buttons' worth of clicks; whatever menu opens is dismissed.
    const QPoint at = Widget()->visualItemRect(jazz).center();
    // The first pass is a single click and the second a double click, since the two reach the view
    // as different events.
    for (int i = 0; i < 2; ++i) {
        // A menu left open could hold up the test, so the timer closes whatever popup it finds. If
        // there is none, it does nothing.
        QTimer::singleShot(0, [] {
            if (QWidget* popup = QApplication::activePopupWidget())
                QTest::keyClick(popup, Qt::Key_Escape);
        });
        if (i == 0)
            QTest::mouseClick(Widget()->viewport(), Qt::RightButton, Qt::NoModifier, at);
        else
            QTest::mouseDClick(Widget()->viewport(), Qt::RightButton, Qt::NoModifier, at);
        ProcessEvents();
        EXPECT_EQ(CurrentPath(), m_desktop + "/Albums/Rock") << "only \"&Scanner\" selects";
        EXPECT_TRUE(SelectionsReported().empty());
    }
    // The left button still selects.
    QTest::mouseClick(Widget()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    ProcessEvents();
    // The left click uses the same point, which also proves that the right clicks did land on the
    // folder's row and did not simply miss it.
    EXPECT_EQ(CurrentPath(), m_desktop + "/Albums/Jazz");
}

TEST_F(FolderTreeTest, ADeepFolderSelectedInANarrowTreeShowsItsName) {
    // With this many levels the indentation alone can be wider than the 140 pixel pane, so the
    // folder is visible only if the tree scrolls sideways.
    const std::string deep = m_outside + "/Collection/Artist/Album/Disc/Bonus/Extra";
    CTestHome::MakeFolder(deep);
    CTavleroTree& tree = Start();
    m_view.resize(140, 400);
    Widget()->setGeometry(0, 0, 140, 400);
    m_view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));
    // The order matters: after the deep folder the view is scrolled to the right, and the shallow
    // one must bring it back to the left.
    for (const std::string& path : {deep, m_desktop + "/Albums"}) {
        tree.SelectPath(path);
        ProcessEvents();
        ASSERT_EQ(CurrentPath(), path);
        const QRect rect = Widget()->visualItemRect(Current());
        // The rectangle is given in viewport coordinates, so a negative left edge means that the
        // item begins outside the pane on the left.
        EXPECT_GE(rect.left(), 0) << path;
        EXPECT_LT(rect.left() + Widget()->iconSize().width(), Widget()->viewport()->width())
            << path << ": the folder's icon and name begin inside the pane";
    }
}

// The name shows also when the folder was chosen before the pane had its width (the start-up
// folder) and when the user moves to it with the keys rather than through SelectPath.
TEST_F(FolderTreeTest, ADeepFolderShowsItsNameAtStartAndWhenReachedByKeys) {
    const std::string deep = m_outside + "/Collection/Artist/Album/Disc/Bonus/Extra";
    CTestHome::MakeFolder(deep + "/Deeper");
    // The start folder is selected here, before the window has its size, so any scrolling done at
    // this moment is worked out for the wrong width.
    Start("tree_settings\r\ninitdir\t" + deep + "\r\nuserecent\t0\r\n\r\n");
    // Stricter than the check in the test before: the width of the text is added, so the whole
    // name has to fit and not only its beginning.
    auto nameInView = [&](const std::string& what) {
        const QRect rect = Widget()->visualItemRect(Current());
        EXPECT_GE(rect.left(), 0) << what;
        EXPECT_LT(rect.left() + Widget()->iconSize().width() +
                      Widget()->fontMetrics().horizontalAdvance(Current()->text(0)),
                  Widget()->viewport()->width())
            << what << ": the folder's short name is wholly inside the pane";
    };
    m_view.resize(140, 400);
    Widget()->setGeometry(0, 0, 140, 400);
    m_view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));
    // Scrolling put off until the pane has its final size gets its turn here.
    ProcessEvents();
    ASSERT_EQ(CurrentPath(), deep);
    nameInView("the start-up folder");

    // The view goes back to the far left so that the move by key has to bring the name into view
    // itself and cannot profit from the earlier position.
    Widget()->horizontalScrollBar()->setValue(0);
    // The item is fetched before the key is pressed so that the start folder is certain to have
    // its child.
    QTreeWidgetItem* deeper = Find(deep + "/Deeper");
    ASSERT_NE(deeper, nullptr);
    Widget()->setFocus();
    QTest::keyClick(Widget(), Qt::Key_Down);  // from the open folder to its first child
    ProcessEvents();
    ASSERT_EQ(CurrentPath(), deep + "/Deeper");
    nameInView("a folder reached with the keys");

    // A click: the view brings the clicked item into view once more, a moment later.
    QTest::keyClick(Widget(), Qt::Key_Up);
    ProcessEvents();
    ASSERT_EQ(CurrentPath(), deep);
    // Taken after the move up, because the view may have scrolled and an older rectangle would
    // point to the wrong place. The click goes 30 pixels right of the visible edge: a left edge of
    // -12 gives x = 30, one of 20 gives x = 50.
    const QRect target = Widget()->visualItemRect(deeper);
    QTest::mouseClick(Widget()->viewport(), Qt::LeftButton, {},
                      QPoint(std::max(target.left(), 0) + 30, target.center().y()));
    // Qt's views scroll to a clicked item only after the double-click interval. The wait is 300 ms
    // longer, so the position is checked after that second scroll, which could otherwise undo the
    // first.
    QTest::qWait(QApplication::doubleClickInterval() + 300);
    ProcessEvents();
    ASSERT_EQ(CurrentPath(), deep + "/Deeper");
    nameInView("a folder chosen with the mouse");
}

TEST_F(FolderTreeTest, SelectFolderMessageTakesAPath) {
    Start();
    // The message carries a plain path, and handling it ends in the same place as SelectPath. No
    // answer comes back, so the result is read from the current item.
    PostMessage(Widget(), SelectFolderRequest{m_env.Home() + "/Music"});
    ProcessEvents();
    EXPECT_EQ(CurrentPath(), m_env.Home() + "/Music");
}

// Paths are joined to the desktop's path as plain text, so a value must be empty or begin with a
// slash.
struct RecentCase {
    const char* name;
    int useRecent;
    const char* select;    // relative to the desktop; "" for the root
    const char* expected;  // the start folder afterwards, relative to the desktop
};
void PrintTo(const RecentCase& c, std::ostream* os) { *os << c.name; }

class FolderTreeRecentTest : public FolderTreeTest,
                             public testing::WithParamInterface<RecentCase> {};

TEST_P(FolderTreeRecentTest, TheStartFolderFollowsTheSelectionOnlyWithUseRecent) {
    const RecentCase& c = GetParam();
    // The start folder is one that no case selects afterwards, so a value that followed the
    // selection can be told from one that stayed.
    CTavleroTree& tree =
        Start("tree_settings\r\ninitdir\t" + m_desktop + "/Albums/Jazz\r\nuserecent\t" +
              std::to_string(c.useRecent) + "\r\n\r\n");
    tree.SelectPath(m_desktop + c.select);
    // Only the window is deleted, as happens at exit; the tree object lives on and must notice
    // that its window is gone. The selection has to be taken over before the items disappear, and
    // Widget() must not be used from here on.
    delete tree.GetHwnd();
    EXPECT_EQ(tree.GetHwnd(), nullptr);
    EXPECT_EQ(tree.InitDir(), m_desktop + c.expected);

    CIniFile ini("unused");
    // Saving comes after the window is gone, so the values must come from the tree object and not
    // from the widget.
    tree.SaveSettings(ini);
    // The fallback values "?" and -1 match no case, so a key that was not saved makes the test
    // fail.
    EXPECT_EQ(ini.ReadString("tree_settings", "initdir", "?"), m_desktop + c.expected);
    EXPECT_EQ(ini.ReadInt("tree_settings", "userecent", -1), c.useRecent);
}

// In the case Off, Live is selected but Jazz stays the start folder. In DesktopRoot the empty
// string stands for the desktop's own path, which must be stored in full.
INSTANTIATE_TEST_SUITE_P(
    Cases, FolderTreeRecentTest,
    testing::Values(RecentCase{"DeepFolder", 1, "/Albums/Rock/Live", "/Albums/Rock/Live"},
                    RecentCase{"DesktopRoot", 1, "", ""},
                    RecentCase{"Off", 0, "/Albums/Rock/Live", "/Albums/Jazz"}),
    [](const testing::TestParamInfo<RecentCase>& info) { return std::string(info.param.name); });

}  // namespace
