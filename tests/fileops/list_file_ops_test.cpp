// The list's file operations on the offscreen platform: rename in place, delete to a fake trash,
// copy/cut/paste through the clipboard, drops with Ctrl or Shift, drag out, and the own entries.
// Temporary folders only; the trash lives under a temporary XDG_DATA_HOME.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QMimeData>
#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QProgressDialog>
#include <QtWidgets/QTableView>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "filelist/window/tavlero_list.h"
#include "platform/command_ids.h"
#include "platform/message_payloads.h"
#include "platform/tree_item_data.h"
#include "platform/window_widget.h"
#include "settings/ini_file.h"
#include "tests/support/fake_platform_services.h"
#include "tests/support/list_window_support.h"
#include "transfer/drop_target.h"
#include "transfer/file_list_data.h"

namespace {

namespace fs = std::filesystem;

using namespace tavlero_test;

using ListFileOpsTest = CListWindowFixture;

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// A progress that asks the test whether to go on.
class CFakeProgress : public CTransferProgress {
public:
    explicit CFakeProgress(std::function<bool(std::uint64_t, std::uint64_t)> goOn)
        : m_goOn(std::move(goOn)) {}
    bool Update(std::uint64_t done, std::uint64_t total) override { return m_goOn(done, total); }

private:
    std::function<bool(std::uint64_t, std::uint64_t)> m_goOn;
};

// The list over a folder of files, with the boxes, the drag and the opener replaced.
class FileOpsWindowTest : public ListFileOpsTest {
protected:
    void SetUp() override {
        ListFileOpsTest::SetUp();
        m_music = m_dir + "/music";
        m_other = m_dir + "/other";
        fs::create_directory(m_music);
        fs::create_directory(m_other);
        const char* dataHome = std::getenv("XDG_DATA_HOME");
        m_previousDataHome = dataHome ? dataHome : "";
        ::setenv("XDG_DATA_HOME", (m_dir + "/data").c_str(), 1);
        m_services = std::make_unique<CFakePlatformServices>();
        CFakePlatformServices& services = *m_services;
        services.confirmDelete = [this](QWidget*, const std::vector<std::string>& paths) {
            m_deleteAsked.push_back(paths);
            return m_confirm;
        };
        services.confirmPermanentDelete = [this](QWidget*, const std::vector<std::string>& paths) {
            m_permanentAsked.push_back(paths);
            return m_confirmPermanent;
        };
        services.makeProgress = [this](QWidget*, bool) {
            return std::make_unique<CFakeProgress>(
                [this](std::uint64_t done, std::uint64_t total) { return m_goOn(done, total); });
        };
        services.askOverwrite = [this](QWidget*, const std::string& target) {
            m_overwriteAsked.push_back(target);
            return m_overwrite;
        };
        services.showError = [this](QWidget*, const std::string& text) {
            m_errors.push_back(text);
        };
        services.runDrag = [this](QWidget*, std::unique_ptr<QMimeData> data) {
            m_dragged = std::move(data);
            return m_dragDropped;
        };
        services.openUrl = [this](const std::string& url) { m_opened.push_back(url); };
        for (const char* name : {"Titre.mp3", "Autre.mp3", "Trois.mp3"}) {
            WriteBytes(m_music + "/" + name, name);
            m_scan.Set(name, {128, 10, 2});
        }
    }
    void TearDown() override {
        ListFileOpsTest::TearDown();
        m_services.reset();
        if (m_previousDataHome.empty())
            ::unsetenv("XDG_DATA_HOME");
        else
            ::setenv("XDG_DATA_HOME", m_previousDataHome.c_str(), 1);
    }
    void StartInMusic() {
        Start();
        Fill(m_music);
        ASSERT_TRUE(WaitForTotals());
        ASSERT_EQ(m_list->Model().Shown(), 3);
    }
    int RowOf(const std::string& name) const {
        for (int row = 0; row < m_list->Model().Shown(); ++row)
            if (m_list->Model().ShownItems()[size_t(row)]->strName == name) return row;
        return -1;
    }
    void Select(const std::vector<std::string>& names) {
        QTableView* view = m_list->View();
        view->clearSelection();
        for (const std::string& name : names) {
            const QModelIndex index = m_list->Model().index(RowOf(name), 0);
            view->selectionModel()->setCurrentIndex(
                index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    QLineEdit* RenameEditor() const {
        return m_list->View()->viewport()->findChild<QLineEdit*>(QStringLiteral("renameEdit"));
    }
    void Clipboard(int command) { SendMessage(m_list->GetHwnd(), ClipboardRequest{command}); }
    // Waits for the refill that follows an operation, and for its scan to end.
    bool WaitForRefill(unsigned generation) {
        return WaitFor([&] { return m_list->Generation() != generation; }, 5000) &&
               WaitFor([&] { return m_list->Model().Waiting() == 0; });
    }

    std::string m_music, m_other, m_previousDataHome;
    std::unique_ptr<CFakePlatformServices> m_services;
    bool m_confirm = true;
    bool m_confirmPermanent = false;
    std::function<bool(std::uint64_t, std::uint64_t)> m_goOn = [](std::uint64_t, std::uint64_t) {
        return true;
    };
    std::vector<std::vector<std::string>> m_permanentAsked;
    OverwriteAnswer m_overwrite = OverwriteAnswer::No;
    bool m_dragDropped = true;
    std::vector<std::vector<std::string>> m_deleteAsked;
    std::vector<std::string> m_overwriteAsked, m_errors, m_opened;
    std::unique_ptr<QMimeData> m_dragged;
};

TEST_F(FileOpsWindowTest, RenamingInPlaceKeepsTheExtensionUnlessOneIsTyped) {
    WriteBytes(m_music + "/Pris.mp3", "taken");
    const struct {
        const char* from;
        const char* typed;  // nullptr: Esc
        const char* shown;
        const char* onDisk;
        bool error;
    } cases[] = {
        {"Titre.mp3", "Chanson", "Chanson", "Chanson.mp3", false},
        {"Chanson", "Chanson.old", "Chanson.old", "Chanson.old", false},
        {"Autre.mp3", "Pris", "Autre.mp3", "Autre.mp3", true},  // taken: refused
        {"Autre.mp3", "a/b", "Autre.mp3", "Autre.mp3", true},
        {"Autre.mp3", "  ", "Autre.mp3", "Autre.mp3", true},  // blank
        {"Autre.mp3", "..", "Autre.mp3", "Autre.mp3", true},
        {"Autre.mp3", nullptr, "Autre.mp3", "Autre.mp3", false},
        {"Trois.mp3", "\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9.mp3", false},
    };
    StartInMusic();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "Esc");
        m_errors.clear();
        Select({c.from});
        SendMessage(m_list->GetHwnd(), RenameRequest{});
        QLineEdit* edit = RenameEditor();
        ASSERT_NE(edit, nullptr);
        // The field starts from the name the row shows (the whole file name).
        EXPECT_EQ(edit->text(),
                  m_list->Model().data(m_list->Model().index(RowOf(c.from), 0), Qt::DisplayRole));
        if (c.typed) {
            edit->setText(QString::fromUtf8(c.typed));
            QTest::keyClick(edit, Qt::Key_Return);
        } else {
            edit->setText(QStringLiteral("ignored"));
            QTest::keyClick(edit, Qt::Key_Escape);
        }
        QCoreApplication::processEvents();
        const int row = RowOf(c.shown);
        ASSERT_GE(row, 0);
        EXPECT_EQ(m_list->Model().ShownItems()[size_t(row)]->strPath, m_music + "/" + c.onDisk);
        EXPECT_TRUE(Exists(m_music + "/" + c.onDisk));
        EXPECT_EQ(m_errors.size(), c.error ? 1u : 0u);
    }
    EXPECT_EQ(ReadBytes(m_music + "/Pris.mp3"), "taken");
    EXPECT_EQ(ReadBytes(m_music + "/Chanson.old"), "Titre.mp3");
}

// The field starts from the name the row shows, whatever the file's bytes: a Latin-1 name reads
// "café" in the row and in the field, and Enter on it unchanged leaves the file alone.
TEST_F(FileOpsWindowTest, TheRenameFieldStartsFromTheNameTheRowShows) {
    const std::string latin = "caf\xE9.mp3";  // not UTF-8
    WriteBytes(m_music + "/" + latin, "latin");
    m_scan.Set(latin, {128, 10, 2});
    Start();
    Fill(m_music);
    ASSERT_TRUE(WaitForTotals());
    ASSERT_EQ(m_list->Model().Shown(), 4);
    const struct {
        const char* from;   // the item's name
        const char* typed;  // nullptr: Enter on the text as it starts
        const char* shownBefore;
        const char* onDisk;
    } cases[] = {
        {"caf\xEF\xBF\xBD.mp3", nullptr, "caf\xC3\xA9.mp3", "caf\xE9.mp3"},
        {"Titre.mp3", "Chanson", "Titre.mp3", "Chanson.mp3"},
        {"Chanson", nullptr, "Chanson.mp3", "Chanson.mp3"},
        {"caf\xEF\xBF\xBD.mp3", "caf\xC3\xA9 bis", "caf\xC3\xA9.mp3", "caf\xC3\xA9 bis.mp3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shownBefore);
        const int row = RowOf(c.from);
        ASSERT_GE(row, 0);
        const QModelIndex name = m_list->Model().index(row, 0);
        EXPECT_EQ(m_list->Model().data(name, Qt::DisplayRole).toString().toStdString(),
                  c.shownBefore);
        Select({c.from});
        SendMessage(m_list->GetHwnd(), RenameRequest{});
        QLineEdit* edit = RenameEditor();
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text().toStdString(), c.shownBefore);
        if (c.typed) edit->setText(QString::fromUtf8(c.typed));
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_TRUE(Exists(m_music + "/" + c.onDisk));
        EXPECT_TRUE(m_errors.empty());
    }
    EXPECT_FALSE(Exists(m_music + "/caf\xE9.mp3"));
    EXPECT_EQ(ReadBytes(m_music + "/caf\xC3\xA9 bis.mp3"), "latin");
}

TEST_F(FileOpsWindowTest, DeletingAsksOnceForTheSelectionAndTrashesIt) {
    StartInMusic();
    m_confirm = false;
    Select({"Titre.mp3", "Trois.mp3"});
    SendMessage(m_list->GetHwnd(), DeleteRequest{});
    ASSERT_EQ(m_deleteAsked.size(), 1u);
    EXPECT_EQ(m_deleteAsked[0],
              (std::vector<std::string>{m_music + "/Titre.mp3", m_music + "/Trois.mp3"}));
    EXPECT_TRUE(Exists(m_music + "/Titre.mp3")) << "a refused delete deletes nothing";

    m_confirm = true;
    const unsigned generation = m_list->Generation();
    SendMessage(m_list->GetHwnd(), DeleteRequest{});
    EXPECT_FALSE(Exists(m_music + "/Titre.mp3"));
    EXPECT_FALSE(Exists(m_music + "/Trois.mp3"));
    EXPECT_EQ(ReadBytes(m_dir + "/data/Trash/files/Titre.mp3"), "Titre.mp3");
    EXPECT_TRUE(Exists(m_dir + "/data/Trash/info/Trois.mp3.trashinfo"));
    // The rows go with the refill half a second later.
    EXPECT_EQ(m_list->Generation(), generation);
    ASSERT_TRUE(WaitFor([&] { return m_list->Generation() != generation; }, 5000));
    // The totals of the fill before stay the last status text until the new scan ends, so wait
    // for the refilled item to be shown.
    ASSERT_TRUE(WaitFor([&] {
        return m_list->Model().Items().size() == 1 && m_list->Model().ShownItems().size() == 1 &&
               Totals();
    }));
    EXPECT_EQ(Rows(), std::vector<std::string>{"Autre.mp3"});

    m_list->View()->clearSelection();
    SendMessage(m_list->GetHwnd(), DeleteRequest{});
    EXPECT_EQ(m_deleteAsked.size(), 2u) << "nothing selected: nothing asked";
}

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
        EXPECT_EQ(expected.size(), 2u);
        EXPECT_EQ(FileListPaths(*data), expected) << "the selected rows in row order";
    }
    EXPECT_TRUE(Exists(m_music + "/Autre.mp3")) << "a cut removes nothing";
    m_list->View()->clearSelection();
    Clipboard(ID_EDIT_COPY);
    ASSERT_NE(QGuiApplication::clipboard()->mimeData(), nullptr);
    EXPECT_TRUE(FileListPaths(*QGuiApplication::clipboard()->mimeData()).empty());
}

TEST_F(FileOpsWindowTest, PasteCopiesOrMovesTheAcceptedFilesIntoTheShownFolder) {
    StartInMusic();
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
            fs::remove(m_music + "/" + std::string(name));
            WriteBytes(m_other + "/" + name, name);
        }
        QGuiApplication::clipboard()->setMimeData(
            MakeFileListData({m_other + "/x.mp3", m_other + "/y.MP3", m_other + "/z.txt"}, c.effect)
                .release());
        Clipboard(ID_EDIT_PASTE);
        EXPECT_EQ(Exists(m_music + "/x.mp3"), c.copied);
        EXPECT_EQ(Exists(m_music + "/y.MP3"), c.copied);
        EXPECT_FALSE(Exists(m_music + "/z.txt")) << "not one of the file types";
        EXPECT_EQ(Exists(m_other + "/x.mp3"), c.sourcesStay);
        EXPECT_TRUE(Exists(m_other + "/z.txt"));
    }
    // Text on the clipboard: nothing happens.
    QGuiApplication::clipboard()->setText(QString::fromStdString(m_other + "/x.mp3"));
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
    m_overwrite = OverwriteAnswer::No;
    SendMessage(m_list->GetHwnd(), AddFilesRequest{std::vector<std::string>{m_other + "/Titre.mp3",
                                                                            m_other + "/new.mp3"},
                                                   kKeyControl});
    EXPECT_EQ(m_overwriteAsked, std::vector<std::string>{m_music + "/Titre.mp3"});
    EXPECT_EQ(ReadBytes(m_music + "/Titre.mp3"), "Titre.mp3");
    EXPECT_EQ(ReadBytes(m_music + "/new.mp3"), "new");
    EXPECT_TRUE(Exists(m_other + "/new.mp3"));
    EXPECT_FALSE(m_list->Dropped()) << "the shown folder stays";
    EXPECT_EQ(m_list->Generation(), generation);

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
    const unsigned generation = m_list->Generation();
    m_dragDropped = true;
    // A press on the selected row and a move past the drag distance start the drag.
    QWidget* viewport = m_list->View()->viewport();
    const QRect rect = m_list->View()->visualRect(m_list->Model().index(RowOf("Autre.mp3"), 0));
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, rect.center());
    QMouseEvent move(QEvent::MouseMove, QPointF(rect.center() + QPoint(40, 0)),
                     viewport->mapToGlobal(QPointF(rect.center() + QPoint(40, 0))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
    ASSERT_NE(m_dragged, nullptr);
    std::vector<std::string> selected;
    for (const LVItemData* item : m_list->SelectedItems()) selected.push_back(item->strPath);
    EXPECT_EQ(selected.size(), 2u) << "a press on a selected row keeps the selection";
    EXPECT_EQ(FileListPaths(*m_dragged), selected);
    EXPECT_EQ(PreferredEffect(*m_dragged), DropEffect::None);
    // The files moved away by the drop show half a second later.
    fs::remove(m_music + "/Autre.mp3");
    ASSERT_TRUE(WaitFor([&] { return m_list->Generation() != generation; }, 5000));
}

TEST_F(FileOpsWindowTest, ARenameEndsOnTheRowItBeganOnAndOnlyWhenTheUserEndsIt) {
    StartInMusic();
    // The selection moves while the name is edited: the edited file is renamed all the same.
    Select({"Titre.mp3"});
    SendMessage(m_list->GetHwnd(), RenameRequest{});
    QLineEdit* edit = RenameEditor();
    ASSERT_NE(edit, nullptr);
    Select({"Trois.mp3"});
    edit->setText(QStringLiteral("Nouveau"));
    // Another window taking the focus for a while does not end the edit.
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(edit, &away);
    EXPECT_TRUE(Exists(m_music + "/Titre.mp3"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(Exists(m_music + "/Nouveau.mp3"));
    EXPECT_TRUE(Exists(m_music + "/Trois.mp3"));
    EXPECT_GE(RowOf("Nouveau"), 0);

    // The edited item went with a refill: the edit is rejected and nothing is renamed.
    Select({"Autre.mp3"});
    SendMessage(m_list->GetHwnd(), RenameRequest{});
    edit = RenameEditor();
    ASSERT_NE(edit, nullptr);
    Fill(m_music);
    edit->setText(QStringLiteral("Perdu"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(Exists(m_music + "/Autre.mp3"));
    EXPECT_FALSE(Exists(m_music + "/Perdu.mp3"));

    // The list closing while a name is half typed renames nothing.
    ASSERT_TRUE(WaitFor([&] { return m_list->Model().Waiting() == 0; }));
    Select({"Trois.mp3"});
    SendMessage(m_list->GetHwnd(), RenameRequest{});
    edit = RenameEditor();
    ASSERT_NE(edit, nullptr);
    edit->setText(QStringLiteral("Moiti"));
    m_list.reset();
    EXPECT_TRUE(Exists(m_music + "/Trois.mp3"));
    EXPECT_FALSE(Exists(m_music + "/Moiti.mp3"));
    EXPECT_TRUE(m_errors.empty());
}

TEST_F(FileOpsWindowTest, AFileNoTrashTakesIsDeletedOnlyAfterASecondYes) {
    StartInMusic();
    // No trash can be made: its place lies under a plain file.
    WriteBytes(m_dir + "/plain", "not a folder");
    ::setenv("XDG_DATA_HOME", (m_dir + "/plain/data").c_str(), 1);
    Select({"Titre.mp3", "Trois.mp3"});
    m_confirmPermanent = false;
    SendMessage(m_list->GetHwnd(), DeleteRequest{});
    ASSERT_EQ(m_permanentAsked.size(), 1u);
    EXPECT_EQ(m_permanentAsked[0],
              (std::vector<std::string>{m_music + "/Titre.mp3", m_music + "/Trois.mp3"}));
    EXPECT_TRUE(Exists(m_music + "/Titre.mp3"));
    EXPECT_TRUE(Exists(m_music + "/Trois.mp3"));
    EXPECT_TRUE(m_errors.empty());

    const unsigned generation = m_list->Generation();
    m_confirmPermanent = true;
    SendMessage(m_list->GetHwnd(), DeleteRequest{});
    EXPECT_EQ(m_deleteAsked.size(), 2u) << "the first question comes first every time";
    EXPECT_EQ(m_permanentAsked.size(), 2u);
    EXPECT_FALSE(Exists(m_music + "/Titre.mp3"));
    EXPECT_FALSE(Exists(m_music + "/Trois.mp3"));
    ASSERT_TRUE(WaitForRefill(generation));
    EXPECT_EQ(Rows(), std::vector<std::string>{"Autre.mp3"});

    // A trash that works asks no second question.
    ::setenv("XDG_DATA_HOME", (m_dir + "/data").c_str(), 1);
    Select({"Autre.mp3"});
    SendMessage(m_list->GetHwnd(), DeleteRequest{});
    EXPECT_EQ(m_permanentAsked.size(), 2u);
    EXPECT_TRUE(Exists(m_dir + "/data/Trash/files/Autre.mp3"));
}

TEST_F(FileOpsWindowTest, APastedCutLeavesTheClipboardSoASecondPasteMovesNothing) {
    StartInMusic();
    WriteBytes(m_other + "/x.mp3", "x");
    WriteBytes(m_other + "/Titre.mp3", "other");
    WriteBytes(m_other + "/y.mp3", "y");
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
    Clipboard(ID_EDIT_PASTE);
    EXPECT_EQ(ReadBytes(m_music + "/Titre.mp3"), "other");
    EXPECT_FALSE(Exists(m_other + "/Titre.mp3"));
    data = QGuiApplication::clipboard()->mimeData();
    EXPECT_TRUE(!data || !HasFileList(*data)) << "everything moved: the cut is used up";
    const size_t asked = m_overwriteAsked.size();
    Clipboard(ID_EDIT_PASTE);
    EXPECT_EQ(m_overwriteAsked.size(), asked);
    EXPECT_TRUE(m_errors.empty());

    // A copy stays on the clipboard for more pastes.
    fs::remove(m_music + "/x.mp3");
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
    for (const int command : {ID_EDIT_COPY, ID_EDIT_CUT}) {
        Clipboard(command);
        Clipboard(ID_EDIT_PASTE);
        EXPECT_EQ(ReadBytes(m_music + "/Titre.mp3"), "Titre.mp3");
        EXPECT_EQ(ReadBytes(m_music + "/Autre.mp3"), "Autre.mp3");
    }
    // Dropped back with Shift, through another spelling of the folder.
    fs::create_directory_symlink(m_music, m_dir + "/linked");
    SendMessage(m_list->GetHwnd(),
                AddFilesRequest{std::vector<std::string>{m_dir + "/linked/Trois.mp3"}, kKeyShift});
    EXPECT_EQ(ReadBytes(m_music + "/Trois.mp3"), "Trois.mp3");
    EXPECT_TRUE(m_overwriteAsked.empty());
    EXPECT_TRUE(m_errors.empty());
    EXPECT_EQ(std::distance(fs::directory_iterator(m_music), fs::directory_iterator()), 3);
}

TEST_F(FileOpsWindowTest, ACancelledCopyKeepsWhatIsDoneAndLeavesNoHalfFile) {
    StartInMusic();
    WriteBytes(m_other + "/first.mp3", "first");
    WriteBytes(m_other + "/big.mp3", std::string(3 << 20, 'b'));
    std::vector<std::uint64_t> seen;
    m_goOn = [&](std::uint64_t done, std::uint64_t total) {
        EXPECT_EQ(total, 5u + (3u << 20));
        seen.push_back(done);
        return done <= 5;  // the user cancels during the big file
    };
    const unsigned generation = m_list->Generation();
    SendMessage(m_list->GetHwnd(), AddFilesRequest{std::vector<std::string>{m_other + "/first.mp3",
                                                                            m_other + "/big.mp3"},
                                                   kKeyControl});
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(ReadBytes(m_music + "/first.mp3"), "first");
    EXPECT_FALSE(Exists(m_music + "/big.mp3"));
    for (const auto& entry : fs::directory_iterator(m_music))
        EXPECT_EQ(entry.path().filename().string().find(".part-"), std::string::npos)
            << entry.path();
    EXPECT_TRUE(Exists(m_other + "/big.mp3"));
    EXPECT_TRUE(m_errors.empty()) << "a cancel is no failure to report";
    // What was copied shows.
    m_scan.Set("first.mp3", {128, 10, 2});
    ASSERT_TRUE(WaitForRefill(generation));
    EXPECT_GE(RowOf("first.mp3"), 0);
}

TEST_F(FileOpsWindowTest, PathsLongerThanTheOldLimitArePastedWhole) {
    StartInMusic();
    std::string deep = m_other;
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
        m_scan.Set(name, {128, 10, 2});
    }
    SendMessage(m_list->GetHwnd(),
                AddFilesRequest{std::vector<std::string>{m_other + "/x.mp3", m_other + "/y.mp3",
                                                         m_other + "/z.mp3"},
                                0});
    ASSERT_TRUE(m_list->Dropped());
    ASSERT_TRUE(WaitFor([&] { return m_list->Model().Shown() == 3; }));
    Select({"y.mp3"});
    SendMessage(m_list->GetHwnd(), DeleteRequest{});
    EXPECT_FALSE(Exists(m_other + "/y.mp3"));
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
    fs::rename(m_other + "/z.mp3", m_music + "/z.mp3");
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
        m_received.clear();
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
        SendMessage(m_list->GetHwnd(),
                    AddFilesRequest{std::vector<std::string>{m_other + "/" + c.file}, r->keyState});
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
    const std::string previousHome = oldHome ? oldHome : "";
    const std::string previousConfig = oldConfig ? oldConfig : "";
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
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
    if (previousConfig.empty())
        ::unsetenv("XDG_CONFIG_HOME");
    else
        ::setenv("XDG_CONFIG_HOME", previousConfig.c_str(), 1);
}

TEST_F(FileOpsWindowTest, APartFailureNamesWhatWasNotDoneWhileTheListShowsWhatWas) {
    StartInMusic();
    fs::create_directory(m_other + "/Dossier.mp3");
    WriteBytes(m_other + "/new.mp3", "new");
    m_scan.Set("new.mp3", {128, 10, 2});
    const unsigned generation = m_list->Generation();
    bool refilledBehindTheBox = false;
    m_services->showError = [&](QWidget*, const std::string& text) {
        m_errors.push_back(text);
        refilledBehindTheBox = WaitFor([&] { return m_list->Generation() != generation; }, 5000);
    };
    SendMessage(
        m_list->GetHwnd(),
        AddFilesRequest{std::vector<std::string>{m_other + "/Dossier.mp3", m_other + "/missing.mp3",
                                                 m_other + "/new.mp3"},
                        kKeyControl});
    ASSERT_EQ(m_errors.size(), 1u);
    EXPECT_EQ(m_errors[0].rfind("Impossible de copier :\n", 0), 0u) << m_errors[0];
    EXPECT_NE(m_errors[0].find(m_other + "/Dossier.mp3: dossier"), std::string::npos);
    EXPECT_NE(m_errors[0].find(m_other + "/missing.mp3: "), std::string::npos);
    EXPECT_EQ(m_errors[0].find("new.mp3"), std::string::npos) << "what was done is not named";
    EXPECT_EQ(ReadBytes(m_music + "/new.mp3"), "new");
    EXPECT_TRUE(refilledBehindTheBox);
}

TEST_F(FileOpsWindowTest, TheOwnMenuEntriesOpenTheFileItsFolderAndCopyThePath) {
    StartInMusic();
    Select({"Titre.mp3"});
    const struct {
        const char* entry;
        std::vector<std::string> opened;
        std::string clipboard;
    } cases[] = {
        {"&Ouvrir", {"file://" + m_music + "/Titre.mp3"}, ""},
        {"Ouvrir le &dossier contenant", {"file://" + m_music}, ""},
        {"Copier le c&hemin", {}, m_music + "/Titre.mp3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        m_opened.clear();
        QGuiApplication::clipboard()->clear();
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* action : menu->actions())
                if (action->text() == QString::fromUtf8(c.entry)) action->trigger();
            menu->close();
        });
        const QRect rect = m_list->View()->visualRect(m_list->Model().index(RowOf("Titre.mp3"), 0));
        emit m_list->View()->customContextMenuRequested(rect.center());
        EXPECT_EQ(m_opened, c.opened);
        if (!c.clipboard.empty()) {
            EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), c.clipboard);
        }
    }
}

}  // namespace
