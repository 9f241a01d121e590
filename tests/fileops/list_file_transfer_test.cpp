// The list's copies and moves on the offscreen platform: copy/cut/paste through the clipboard,
// the row menu's edit entries, drops with Ctrl or Shift, drags out, their progress and their
// partial failures.

#include <gtest/gtest.h>

#include "tests/fileops/file_ops_window_fixture.h"

namespace {

namespace fs = std::filesystem;

using namespace tavlero_test;

// The names are picked in the order Trois, Autre, while the expected paths come from
// SelectedItems, so the comparison checks the list's own order and not the order of picking. The
// copy runs before the cut, and each must replace what the clipboard held.
TEST_F(FileOpsWindowTest, CopyAndCutPutTheSelectionOnTheClipboard) {
    StartInMusic();
    const struct {
        int command;
        DropEffect effect;
    } cases[] = {{ID_EDIT_COPY, DropEffect::Copy}, {ID_EDIT_CUT, DropEffect::Move}};
    for (const auto& c : cases) {
        Select({"Trois.mp3", "Autre.mp3"});
        Clipboard(c.command);
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(PreferredEffect(*data), c.effect);
        std::vector<std::string> expected;
        for (const LVItemData* item : m_list->SelectedItems()) expected.push_back(item->strPath);
        // Two empty lists would compare equal on the next line, so the size is pinned first.
        EXPECT_EQ(expected.size(), 2u);
        EXPECT_EQ(FileListPaths(*data), expected) << "the selected rows in row order";
    }
    EXPECT_TRUE(Exists(m_music + "/Autre.mp3")) << "a cut removes nothing";
    // The clipboard still holds the two cut paths here. An empty path list afterwards shows that a
    // copy with nothing selected does not leave the earlier cut ready to be pasted.
    m_list->View()->clearSelection();
    Clipboard(ID_EDIT_COPY);
    ASSERT_NE(QGuiApplication::clipboard()->mimeData(), nullptr);
    EXPECT_TRUE(FileListPaths(*QGuiApplication::clipboard()->mimeData()).empty());
}

// The row menu's "Couper", "Copier", "Coller" and "Supprimer" do what the Edit menu's commands
// do: the clipboard ends up as Edit's command leaves it, and the delete asks for the selection.
TEST_F(FileOpsWindowTest, TheRowMenuRunsTheEditCommands) {
    StartInMusic();
    // Opens the row menu on Titre.mp3, picks the entry with the given text and returns the end of
    // the menu as text. The timer is armed before the request because a menu that runs its own
    // event loop would not return until something answers it. A menu that opens without blocking
    // is served by processEvents below.
    const auto chooseInRowMenu = [&](const char* entry) {
        QStringList tail;  // the menu's last five entries, separators as "-"
        QTimer::singleShot(0, [&, entry] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // Without a popup the tail stays empty, and the comparison with the five expected
            // entries fails.
            if (!menu) return;
            for (QAction* action : menu->actions())
                tail << (action->isSeparator() ? QStringLiteral("-") : action->text());
            while (tail.size() > 5) tail.removeFirst();
            for (QAction* action : menu->actions()) {
                if (action->text() != QString::fromUtf8(entry)) continue;
                // The entry is chosen as from the keyboard, with the action made active and then
                // Return. The loop stops right after, because the menu has been answered and must
                // not be walked further.
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
            // Reached when no entry has the wanted text. Closing the menu keeps a blocking one
            // from hanging the test.
            menu->close();
        });
        // For a scroll area such as this view the signal carries viewport coordinates, which is
        // also what visualRect returns, so no mapping is needed.
        const QRect rect = m_list->View()->visualRect(m_list->Model().index(RowOf("Titre.mp3"), 0));
        emit m_list->View()->customContextMenuRequested(rect.center());
        QCoreApplication::processEvents();
        return tail;
    };
    // Paths and effect are taken as one pair, so a single comparison notices a wrong file, a wrong
    // order or a copy marked as a cut.
    const auto clipboardState = [] {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data ? std::make_pair(FileListPaths(*data), int(PreferredEffect(*data)))
                    : std::make_pair(std::vector<std::string>{}, -1);
    };

    const struct {
        const char* entry;
        int command;
    } clipboardCases[] = {{"Copier", ID_EDIT_COPY}, {"Couper", ID_EDIT_CUT}};
    for (const auto& c : clipboardCases) {
        SCOPED_TRACE(c.entry);
        Select({"Trois.mp3", "Titre.mp3"});
        Clipboard(c.command);
        const auto byEdit = clipboardState();
        // Were Edit's command to leave nothing, the row menu could match it by doing nothing too.
        ASSERT_FALSE(byEdit.first.empty());
        // Cleared so that the row menu has to fill the clipboard itself. Otherwise the data from
        // Edit's command would still be there and satisfy the comparison.
        QGuiApplication::clipboard()->clear();
        EXPECT_EQ(chooseInRowMenu(c.entry),
                  (QStringList{QStringLiteral("-"), "Couper", "Copier", "Coller", "Supprimer"}));
        EXPECT_EQ(clipboardState(), byEdit);
    }

    WriteBytes(m_other + "/x.mp3", "x");
    // The clipboard takes ownership of the data it is given, hence the release from the smart
    // pointer.
    QGuiApplication::clipboard()->setMimeData(
        MakeFileListData({m_other + "/x.mp3"}, DropEffect::Copy).release());
    Select({"Titre.mp3"});
    chooseInRowMenu("Coller");
    EXPECT_EQ(ReadBytes(m_music + "/x.mp3"), "x") << "pasted into the shown folder";

    // With the answer set to no, the delete stops after asking. The recorded question then shows
    // which files it was about, and the file itself must still exist.
    m_confirm = false;
    Select({"Titre.mp3"});
    chooseInRowMenu("Supprimer");
    ASSERT_EQ(m_deleteAsked.size(), 1u);
    EXPECT_EQ(m_deleteAsked[0], std::vector<std::string>{m_music + "/Titre.mp3"});
    EXPECT_TRUE(Exists(m_music + "/Titre.mp3")) << "the user said no";
}

TEST_F(FileOpsWindowTest, PasteCopiesOrMovesTheAcceptedFilesIntoTheShownFolder) {
    StartInMusic();
    // The effect stored with the file list decides the outcome: Copy leaves the sources, Move
    // takes them away, and a list with no mark is not pasted at all.
    const struct {
        const char* what;
        DropEffect effect;
        bool copied, sourcesStay;
    } cases[] = {{"copy", DropEffect::Copy, true, true},
                 {"cut", DropEffect::Move, true, false},
                 {"no mark", DropEffect::None, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {"x.mp3", "y.MP3", "z.txt"}) {
            // Each case starts from the same state: the targets left by the case before are
            // removed, and the sources are written again because a cut takes them away. Removing a
            // file that is not there is no error for fs::remove.
            fs::remove(m_music + "/" + std::string(name));
            WriteBytes(m_other + "/" + name, name);
        }
        QGuiApplication::clipboard()->setMimeData(
            MakeFileListData({m_other + "/x.mp3", m_other + "/y.MP3", m_other + "/z.txt"}, c.effect)
                .release());
        Clipboard(ID_EDIT_PASTE);
        EXPECT_EQ(Exists(m_music + "/x.mp3"), c.copied);
        // The upper-case extension must be accepted just like the lower-case one.
        EXPECT_EQ(Exists(m_music + "/y.MP3"), c.copied);
        EXPECT_FALSE(Exists(m_music + "/z.txt")) << "not one of the file types";
        EXPECT_EQ(Exists(m_other + "/x.mp3"), c.sourcesStay);
        // A file that is refused must also survive at its source, even when the paste is a cut.
        EXPECT_TRUE(Exists(m_other + "/z.txt"));
    }
    // Text on the clipboard: nothing happens.
    QGuiApplication::clipboard()->setText(QString::fromStdString(m_other + "/x.mp3"));
    // Makes sure the name is free, so that its absence after the paste can only mean that the text
    // was ignored.
    fs::remove(m_music + "/x.mp3");
    Clipboard(ID_EDIT_PASTE);
    EXPECT_FALSE(Exists(m_music + "/x.mp3"));
    EXPECT_TRUE(m_errors.empty());
}

TEST_F(FileOpsWindowTest, DropsWithCtrlCopyAndWithShiftMoveAskingBeforeOverwriting) {
    StartInMusic();
    WriteBytes(m_other + "/Titre.mp3", "dropped");
    WriteBytes(m_other + "/new.mp3", "new");
    const unsigned generation = m_list->Generation();
    // The refusal concerns Titre.mp3, whose name is taken. It must not stop new.mp3, which comes
    // after it in the same drop.
    m_overwrite = OverwriteAnswer::No;
    SendMessage(m_list->GetHwnd(), AddFilesRequest{std::vector<std::string>{m_other + "/Titre.mp3",
                                                                            m_other + "/new.mp3"},
                                                   kKeyControl});
    // Only the taken name leads to a question; new.mp3 has no counterpart in the folder and is
    // copied without one.
    EXPECT_EQ(m_overwriteAsked, std::vector<std::string>{m_music + "/Titre.mp3"});
    // The folder's files hold their own names as content, so reading "Titre.mp3" back means the
    // file was not overwritten, while "dropped" would be the other file's content.
    EXPECT_EQ(ReadBytes(m_music + "/Titre.mp3"), "Titre.mp3");
    EXPECT_EQ(ReadBytes(m_music + "/new.mp3"), "new");
    EXPECT_TRUE(Exists(m_other + "/new.mp3"));
    EXPECT_FALSE(m_list->Dropped()) << "the shown folder stays";
    // Compared directly after the message returns: the drop neither switches the list to other
    // contents nor refills it on the spot.
    EXPECT_EQ(m_list->Generation(), generation);

    // The same file is dropped again, now with Shift and a yes: the target takes the new content
    // and the source disappears.
    m_overwrite = OverwriteAnswer::Yes;
    SendMessage(m_list->GetHwnd(),
                AddFilesRequest{std::vector<std::string>{m_other + "/Titre.mp3"}, kKeyShift});
    EXPECT_EQ(ReadBytes(m_music + "/Titre.mp3"), "dropped");
    EXPECT_FALSE(Exists(m_other + "/Titre.mp3"));
    EXPECT_TRUE(m_errors.empty());
}

TEST_F(FileOpsWindowTest, DraggingOutOffersTheSelectionWithoutAMarkAndRefreshesAfterADrop) {
    StartInMusic();
    Select({"Autre.mp3", "Trois.mp3"});
    // Taken before the drag, since the refresh is recognised by the generation moving away from
    // this value.
    const unsigned generation = m_list->Generation();
    m_dragDropped = true;
    // A press on the selected row and a move past the drag distance start the drag.
    QWidget* viewport = m_list->View()->viewport();
    const QRect rect = m_list->View()->visualRect(m_list->Model().index(RowOf("Autre.mp3"), 0));
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, rect.center());
    // The move is built by hand so that it says the left button is still held. Its own button is
    // NoButton, as for any move, and the 40 pixels are well past Qt's default drag distance of 10.
    QMouseEvent move(QEvent::MouseMove, QPointF(rect.center() + QPoint(40, 0)),
                     viewport->mapToGlobal(QPointF(rect.center() + QPoint(40, 0))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
    ASSERT_NE(m_dragged, nullptr);
    std::vector<std::string> selected;
    for (const LVItemData* item : m_list->SelectedItems()) selected.push_back(item->strPath);
    EXPECT_EQ(selected.size(), 2u) << "a press on a selected row keeps the selection";
    EXPECT_EQ(FileListPaths(*m_dragged), selected);
    // No mark is offered, so the data itself does not tell the receiver whether to copy or to
    // move.
    EXPECT_EQ(PreferredEffect(*m_dragged), DropEffect::None);
    // The files moved away by the drop show half a second later.
    fs::remove(m_music + "/Autre.mp3");
    // The refresh is delayed, so the test waits for it; five seconds leaves a slow machine ample
    // room beyond the half second.
    ASSERT_TRUE(WaitFor([&] { return m_list->Generation() != generation; }, 5000));
}

TEST_F(FileOpsWindowTest, APastedCutLeavesTheClipboardSoASecondPasteMovesNothing) {
    StartInMusic();
    WriteBytes(m_other + "/x.mp3", "x");
    WriteBytes(m_other + "/Titre.mp3", "other");
    WriteBytes(m_other + "/y.mp3", "y");
    // The file that will be refused stands between two that can move, so the paste has to carry on
    // past it and then shorten the list from the middle.
    const std::vector<std::string> cut = {m_other + "/x.mp3", m_other + "/Titre.mp3",
                                          m_other + "/y.mp3"};
    QGuiApplication::clipboard()->setMimeData(MakeFileListData(cut, DropEffect::Move).release());
    m_overwrite = OverwriteAnswer::No;  // Titre.mp3 is taken here and stays where it was
    Clipboard(ID_EDIT_PASTE);
    EXPECT_EQ(ReadBytes(m_music + "/x.mp3"), "x");
    EXPECT_EQ(ReadBytes(m_music + "/y.mp3"), "y");
    EXPECT_EQ(ReadBytes(m_music + "/Titre.mp3"), "Titre.mp3");
    // What did not move is still cut, and only that.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(FileListPaths(*data), std::vector<std::string>{m_other + "/Titre.mp3"});
    EXPECT_EQ(PreferredEffect(*data), DropEffect::Move);

    m_overwrite = OverwriteAnswer::Yes;
    // This paste works from the shortened list. Titre.mp3 is the one file left on it, and with the
    // answer now yes it moves and empties the cut.
    Clipboard(ID_EDIT_PASTE);
    EXPECT_EQ(ReadBytes(m_music + "/Titre.mp3"), "other");
    EXPECT_FALSE(Exists(m_other + "/Titre.mp3"));
    data = QGuiApplication::clipboard()->mimeData();
    // Both a clipboard without data and one whose data has no file list count as used up.
    EXPECT_TRUE(!data || !HasFileList(*data)) << "everything moved: the cut is used up";
    // A third paste must not ask again. Nor may it report an error, which a cut still listing the
    // moved files would risk, since their sources are gone.
    const size_t asked = m_overwriteAsked.size();
    Clipboard(ID_EDIT_PASTE);
    EXPECT_EQ(m_overwriteAsked.size(), asked);
    EXPECT_TRUE(m_errors.empty());

    // A copy stays on the clipboard for more pastes.
    fs::remove(m_music + "/x.mp3");
    // The first paste moved x.mp3 out of the other folder, so it is written there again to serve
    // as the source of a copy.
    WriteBytes(m_other + "/x.mp3", "x");
    QGuiApplication::clipboard()->setMimeData(
        MakeFileListData({m_other + "/x.mp3"}, DropEffect::Copy).release());
    Clipboard(ID_EDIT_PASTE);
    ASSERT_NE(QGuiApplication::clipboard()->mimeData(), nullptr);
    EXPECT_EQ(PreferredEffect(*QGuiApplication::clipboard()->mimeData()), DropEffect::Copy);
}

TEST_F(FileOpsWindowTest, PastingFilesIntoTheirOwnFolderLeavesThemWhole) {
    StartInMusic();
    Select({"Titre.mp3", "Autre.mp3"});
    // Source and target are the same file here. Replacing the target first, or deleting the source
    // after a cut, would destroy the only copy, so the contents are read back after both commands.
    for (const int command : {ID_EDIT_COPY, ID_EDIT_CUT}) {
        Clipboard(command);
        Clipboard(ID_EDIT_PASTE);
        EXPECT_EQ(ReadBytes(m_music + "/Titre.mp3"), "Titre.mp3");
        EXPECT_EQ(ReadBytes(m_music + "/Autre.mp3"), "Autre.mp3");
    }
    // Dropped back with Shift, through another spelling of the folder.
    fs::create_directory_symlink(m_music, m_dir + "/linked");
    // The path runs through a symbolic link, so its text differs from the folder's own path
    // although both lead to the same file. Comparing the strings alone would take this for a move
    // between two folders.
    SendMessage(m_list->GetHwnd(),
                AddFilesRequest{std::vector<std::string>{m_dir + "/linked/Trois.mp3"}, kKeyShift});
    EXPECT_EQ(ReadBytes(m_music + "/Trois.mp3"), "Trois.mp3");
    // The targets exist in every one of these transfers, yet no question may come up, because
    // nothing would really be overwritten.
    EXPECT_TRUE(m_overwriteAsked.empty());
    EXPECT_TRUE(m_errors.empty());
    // Exactly the three original files remain, so no second copy and no temporary file was left
    // beside them.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_music), fs::directory_iterator()), 3);
}

TEST_F(FileOpsWindowTest, ACancelledCopyKeepsWhatIsDoneAndLeavesNoHalfFile) {
    StartInMusic();
    WriteBytes(m_other + "/first.mp3", "first");
    // 3 << 20 is 3,145,728 bytes, large enough for the copy to report progress in the middle of
    // this file.
    WriteBytes(m_other + "/big.mp3", std::string(3 << 20, 'b'));
    std::vector<std::uint64_t> seen;
    // Stands in for the progress dialog and decides whether the copy goes on. The total covers
    // both files: 5 bytes of "first" plus 3,145,728 make 3,145,733. Reports up to 5 bytes are
    // answered with yes, the first one beyond that with no.
    m_goOn = [&](std::uint64_t done, std::uint64_t total) {
        EXPECT_EQ(total, 5u + (3u << 20));
        seen.push_back(done);
        return done <= 5;  // the user cancels during the big file
    };
    const unsigned generation = m_list->Generation();
    SendMessage(m_list->GetHwnd(), AddFilesRequest{std::vector<std::string>{m_other + "/first.mp3",
                                                                            m_other + "/big.mp3"},
                                                   kKeyControl});
    // With fewer than two reports the cancel might never have fallen inside the big file, and the
    // checks below would prove little.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(ReadBytes(m_music + "/first.mp3"), "first");
    EXPECT_FALSE(Exists(m_music + "/big.mp3"));
    // A name containing ".part-" would be an unfinished copy left behind by the cancel.
    for (const auto& entry : fs::directory_iterator(m_music))
        EXPECT_EQ(entry.path().filename().string().find(".part-"), std::string::npos)
            << entry.path();
    EXPECT_TRUE(Exists(m_other + "/big.mp3"));
    EXPECT_TRUE(m_errors.empty()) << "a cancel is no failure to report";
    // What was copied shows.
    m_scan.Set("first.mp3", {128, 10, 2});
    // The generation was read before the drop, so a refill counts even if it begins while the
    // message is still being handled.
    ASSERT_TRUE(WaitForRefill(generation));
    EXPECT_GE(RowOf("first.mp3"), 0);
}

TEST_F(FileOpsWindowTest, PathsLongerThanTheOldLimitArePastedWhole) {
    StartInMusic();
    std::string deep = m_other;
    // Three folder names of 100 letters and their slashes give 303 characters, and the file name
    // with its slash adds 105. That makes 408 before the base folder is counted, while each single
    // name stays below the usual limit of 255 bytes.
    for (int level = 0; level < 3; ++level) deep += "/" + std::string(100, char('a' + level));
    fs::create_directories(deep);
    const std::string name = std::string(100, 'n') + ".mp3";
    WriteBytes(deep + "/" + name, "deep");
    ASSERT_GT((deep + "/" + name).size(), 400u);
    QGuiApplication::clipboard()->setMimeData(
        MakeFileListData({deep + "/" + name}, DropEffect::Copy).release());
    Clipboard(ID_EDIT_PASTE);
    EXPECT_EQ(ReadBytes(m_music + "/" + name), "deep");
    EXPECT_TRUE(m_errors.empty());
}

TEST_F(FileOpsWindowTest, InAListOfDroppedFilesWhatTheListDeletesOrMovesAwayLeavesIt) {
    StartInMusic();
    for (const char* name : {"x.mp3", "y.mp3", "z.mp3"}) {
        WriteBytes(m_other + "/" + name, name);
        // The dropped files get their scan results in advance, so that they can appear as rows.
        m_scan.Set(name, {128, 10, 2});
    }
    SendMessage(m_list->GetHwnd(),
                AddFilesRequest{std::vector<std::string>{m_other + "/x.mp3", m_other + "/y.mp3",
                                                         m_other + "/z.mp3"},
                                0});
    // A drop without Ctrl or Shift copies nothing; the list switches to showing the dropped files
    // themselves, wherever they lie.
    ASSERT_TRUE(m_list->Dropped());
    ASSERT_TRUE(WaitFor([&] { return m_list->Model().Shown() == 3; }));
    Select({"y.mp3"});
    SendMessage(m_list->GetHwnd(), DeleteRequest{});
    EXPECT_FALSE(Exists(m_other + "/y.mp3"));
    // Read without waiting: the deleted row must be gone by the time the message returns.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"x.mp3", "z.mp3"})) << "at once";
    EXPECT_TRUE(Totals());

    // Dragged out and moved by the program it was dropped on: gone half a second later.
    Select({"z.mp3"});
    m_dragDropped = true;
    QWidget* viewport = m_list->View()->viewport();
    const QRect rect = m_list->View()->visualRect(m_list->Model().index(RowOf("z.mp3"), 0));
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, rect.center());
    QMouseEvent move(QEvent::MouseMove, QPointF(rect.center() + QPoint(40, 0)),
                     viewport->mapToGlobal(QPointF(rect.center() + QPoint(40, 0))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
    ASSERT_NE(m_dragged, nullptr);
    // The rename plays the part of the receiving program, which moves the file without telling the
    // list.
    fs::rename(m_other + "/z.mp3", m_music + "/z.mp3");
    // The list has to notice by itself that z.mp3 is gone, and x.mp3, which was not touched, must
    // stay.
    ASSERT_TRUE(WaitFor([&] { return Rows() == std::vector<std::string>{"x.mp3"}; }, 5000));
    EXPECT_TRUE(m_list->Dropped());
}

TEST_F(FileOpsWindowTest, FilesDraggedOverAndDroppedOnTheListWithCtrlOrShift) {
    StartInMusic();
    WriteBytes(m_other + "/c.mp3", "c");
    WriteBytes(m_other + "/m.mp3", "m");
    QWidget* viewport = m_list->View()->viewport();
    const QPoint at = viewport->rect().center();
    const struct {
        const char* file;
        Qt::KeyboardModifiers keys;
        Qt::DropAction over;  // what the drag over offers
        bool sourceStays;
    } cases[] = {{"c.mp3", Qt::ControlModifier, Qt::CopyAction, true},
                 {"m.mp3", Qt::ShiftModifier, Qt::MoveAction, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Otherwise the wait below would be satisfied by the message from the case before.
        m_received.clear();
        // The drag events only point to this data and do not own it, so it has to outlive all
        // three. It carries no mark, which leaves the keys alone to choose between copy and move.
        const auto data = MakeFileListData({m_other + "/" + c.file}, DropEffect::None);
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton,
                              c.keys);
        QCoreApplication::sendEvent(viewport, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDragMoveEvent over(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton,
                            c.keys);
        QCoreApplication::sendEvent(viewport, &over);
        EXPECT_EQ(over.dropAction(), c.over);
        QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::NoButton,
                        c.keys);
        QCoreApplication::sendEvent(viewport, &drop);
        // Even with Shift the drop is answered as a copy. A source that is told "move" may delete
        // its files itself, while here the list does the moving.
        EXPECT_EQ(drop.dropAction(), Qt::CopyAction) << "the source never deletes its files";
        // The drop goes to the view, which hands it to the list.
        ASSERT_TRUE(WaitFor(
            [&] {
                return std::any_of(m_received.begin(), m_received.end(),
                                   [](const Received& r) { return r.message == UWM_ADDFILES; });
            },
            5000));
        const auto r = std::find_if(m_received.begin(), m_received.end(),
                                    [](const Received& r) { return r.message == UWM_ADDFILES; });
        // The key state the view recorded is sent on in a new request, so the copy or move checked
        // below depends on how the view translated the modifier.
        SendMessage(m_list->GetHwnd(),
                    AddFilesRequest{std::vector<std::string>{m_other + "/" + c.file}, r->keyState});
        // Each file holds the first letter of its name, so "c.mp3" must read back as "c".
        EXPECT_EQ(ReadBytes(m_music + "/" + c.file), std::string(c.file, 1));
        EXPECT_EQ(Exists(m_other + "/" + c.file), c.sourceStays);
        EXPECT_FALSE(m_list->Dropped());
    }
    // Text from an editor is refused on entry.
    QMimeData text;
    text.setText(QString::fromStdString(m_other + "/c.mp3"));
    QDragEnterEvent refused(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::ControlModifier);
    QCoreApplication::sendEvent(viewport, &refused);
    EXPECT_FALSE(refused.isAccepted());
}

TEST_F(FileOpsWindowTest, TheProgressShowsOnlyForLongOperationsAndNeverOverAQuestion) {
    StartInMusic();
    bool overQuestion = false;
    {
        CFakePlatformServices& services = *m_services;
        services.makeProgress = nullptr;  // the program's own progress dialog
        // Keeps events running for 800 ms while the question is open, so that a progress dialog
        // started by a timer would get its chance to appear and be caught.
        services.askOverwrite = [this, &overQuestion](QWidget*, const std::string& target) {
            // The user thinks it over for a while.
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < 800) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (qobject_cast<QProgressDialog*>(w) && w->isVisible()) overQuestion = true;
            }
            m_overwriteAsked.push_back(target);
            return OverwriteAnswer::Yes;
        };
    }
    WriteBytes(m_other + "/Titre.mp3", "dropped");
    SendMessage(m_list->GetHwnd(),
                AddFilesRequest{std::vector<std::string>{m_other + "/Titre.mp3"}, kKeyControl});
    EXPECT_EQ(m_overwriteAsked.size(), 1u);
    EXPECT_FALSE(overQuestion) << "a progress dialog over the question";
    EXPECT_EQ(ReadBytes(m_music + "/Titre.mp3"), "dropped");
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<QProgressDialog*>(w) && w->isVisible())
            << "a short copy shows none";
}

TEST_F(FileOpsWindowTest, PastingIntoTheDesktopRootCopiesIntoTheDesktopDirectory) {
    const std::string home = m_dir + "/home";
    fs::create_directories(home + "/Desktop");
    const char* oldHome = std::getenv("HOME");
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    // Copied into strings at once, because the pointers from getenv may no longer be valid after
    // setenv changes the environment.
    const std::string previousHome = oldHome ? oldHome : "";
    const std::string previousConfig = oldConfig ? oldConfig : "";
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    // Started only after the environment points into the temporary folder, so that the real
    // desktop is not the one pasted into.
    Start();
    TVItemData root;
    root.bRoot = 1;
    SendMessage(m_list->GetHwnd(), FillFolderRequest{root});
    WriteBytes(m_other + "/x.mp3", "x");
    QGuiApplication::clipboard()->setMimeData(
        MakeFileListData({m_other + "/x.mp3"}, DropEffect::Copy).release());
    Clipboard(ID_EDIT_PASTE);
    EXPECT_EQ(ReadBytes(home + "/Desktop/x.mp3"), "x");
    ::setenv("HOME", previousHome.c_str(), 1);
    // An empty value stands for a variable that was not set, and it is unset again instead of
    // being left behind as an empty string.
    if (previousConfig.empty())
        ::unsetenv("XDG_CONFIG_HOME");
    else
        ::setenv("XDG_CONFIG_HOME", previousConfig.c_str(), 1);
}

TEST_F(FileOpsWindowTest, APartFailureNamesWhatWasNotDoneWhileTheListShowsWhatWas) {
    StartInMusic();
    // A folder whose name ends like a music file: the name alone would let it through, so the
    // refusal has to come from its being a folder.
    fs::create_directory(m_other + "/Dossier.mp3");
    WriteBytes(m_other + "/new.mp3", "new");
    m_scan.Set("new.mp3", {128, 10, 2});
    const unsigned generation = m_list->Generation();
    bool refilledBehindTheBox = false;
    // The callback stays open like a message box until the list's generation changes. The refill
    // must therefore happen while the error is still showing, and not wait for it to be closed.
    m_services->showError = [&](QWidget*, const std::string& text) {
        m_errors.push_back(text);
        refilledBehindTheBox = WaitFor([&] { return m_list->Generation() != generation; }, 5000);
    };
    SendMessage(
        m_list->GetHwnd(),
        AddFilesRequest{std::vector<std::string>{m_other + "/Dossier.mp3", m_other + "/missing.mp3",
                                                 m_other + "/new.mp3"},
                        kKeyControl});
    // Two of the three files fail, but they are reported together in one message.
    ASSERT_EQ(m_errors.size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this checks how the
    // message begins.
    EXPECT_EQ(m_errors[0].rfind("Impossible de copier :\n", 0), 0u) << m_errors[0];
    EXPECT_NE(m_errors[0].find(m_other + "/Dossier.mp3: dossier"), std::string::npos);
    EXPECT_NE(m_errors[0].find(m_other + "/missing.mp3: "), std::string::npos);
    EXPECT_EQ(m_errors[0].find("new.mp3"), std::string::npos) << "what was done is not named";
    EXPECT_EQ(ReadBytes(m_music + "/new.mp3"), "new");
    EXPECT_TRUE(refilledBehindTheBox);
}

}  // namespace
