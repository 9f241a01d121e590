/*
 * Runs a real list window against scripted replies, so a test can perform an operation and then
 * compare what was asked with what is on disk. SetUp builds the folders and hooks callbacks into
 * the fake services; these log questions in vectors and read their answers from members when they
 * are called, so a test may change an answer between two operations. The usual path is
 * StartInMusic, then Select, then a message sent to the list's window. The list refills some time
 * after an operation, so its generation has to be read before the operation and passed to
 * WaitForRefill afterwards.
 */
#pragma once
// The list over a folder of three files on the offscreen platform, with the questions, the
// progress, the drag and the opener answered by the test. Temporary folders only; the trash
// lives under a temporary XDG_DATA_HOME.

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
#include "tests/support/temp_folder.h"
#include "transfer/drop_target.h"
#include "transfer/file_list_data.h"

namespace tavlero_test {

using ListFileOpsTest = CListWindowFixture;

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
        std::filesystem::create_directory(m_music);
        std::filesystem::create_directory(m_other);
        const char* dataHome = std::getenv("XDG_DATA_HOME");
        // An unset variable and an empty one are both kept as an empty string; TearDown unsets the
        // variable in either case.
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
        // The inner lambda looks m_goOn up at each update instead of copying it, so replacing
        // m_goOn also changes the answers of a progress that already exists.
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
        // Taking ownership keeps the drag data alive after the drag has ended, so a test can still
        // read it.
        services.runDrag = [this](QWidget*, std::unique_ptr<QMimeData> data) {
            m_dragged = std::move(data);
            return m_dragDropped;
        };
        services.openUrl = [this](const std::string& url) { m_opened.push_back(url); };
        // Each file holds its own name as content, which lets a test recognise it after a rename
        // or a move: Chanson.old still reads "Titre.mp3".
        for (const char* name : {"Titre.mp3", "Autre.mp3", "Trois.mp3"}) {
            WriteBytes(m_music + "/" + name, name);
            m_scan.Set(name, {128, 10, 2});
        }
    }
    // The base teardown runs while the callbacks are still installed; the services go next, before
    // the members their lambdas reach through this.
    void TearDown() override {
        ListFileOpsTest::TearDown();
        m_services.reset();
        if (m_previousDataHome.empty())
            ::unsetenv("XDG_DATA_HOME");
        else
            ::setenv("XDG_DATA_HOME", m_previousDataHome.c_str(), 1);
    }
    // The count is checked only after the totals have come, and 3 is the number of names SetUp
    // both wrote to the folder and gave to m_scan.
    void StartInMusic() {
        Start();
        Fill(m_music);
        ASSERT_TRUE(WaitForTotals());
        ASSERT_EQ(m_list->Model().Shown(), 3);
    }
    // Searches the shown rows in their present order, so a row number should be looked up again
    // after a rename or a refill. Gives -1 when no row has the name.
    int RowOf(const std::string& name) const {
        for (int row = 0; row < m_list->Model().Shown(); ++row)
            if (m_list->Model().ShownItems()[size_t(row)]->strName == name) return row;
        return -1;
    }
    // The flags carry no Clear, so the rows add up after the initial clearSelection and the last
    // name ends as the current row. The names must be shown, as a -1 from RowOf is not caught
    // here.
    void Select(const std::vector<std::string>& names) {
        QTableView* view = m_list->View();
        view->clearSelection();
        for (const std::string& name : names) {
            const QModelIndex index = m_list->Model().index(RowOf(name), 0);
            view->selectionModel()->setCurrentIndex(
                index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    // Null while no rename is being edited, so callers check it before typing.
    QLineEdit* RenameEditor() const {
        return m_list->View()->viewport()->findChild<QLineEdit*>(QStringLiteral("renameEdit"));
    }
    void Clipboard(int command) { SendMessage(m_list->GetHwnd(), ClipboardRequest{command}); }
    // Waits for the refill that follows an operation, and for its scan to end.
    bool WaitForRefill(unsigned generation) {
        // The order matters: Waiting() can still be 0 from the previous fill, so the generation
        // has to change first. That first wait gets 5000 ms because the refill does not start at
        // once.
        return WaitFor([&] { return m_list->Generation() != generation; }, 5000) &&
               WaitFor([&] { return m_list->Model().Waiting() == 0; });
    }

    std::string m_music, m_other, m_previousDataHome;
    std::unique_ptr<CFakePlatformServices> m_services;
    // By default the first delete question gets a yes, and the permanent one and the overwrite one
    // a no, so a test must opt in to anything that destroys a file for good.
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

}  // namespace tavlero_test
