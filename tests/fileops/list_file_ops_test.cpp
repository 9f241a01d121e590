// The list's file operations on the offscreen platform: rename in place, delete to a fake trash,
// and the own menu entries. Copies, moves, drops and drags are in list_file_transfer_test.cpp.

#include <gtest/gtest.h>

#include "tests/fileops/file_ops_window_fixture.h"

namespace {

namespace fs = std::filesystem;

using namespace tavlero_test;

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
