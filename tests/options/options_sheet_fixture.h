/*
 * Gives the sheet tests a parent window holding a real list, a folder tree beside it, and fake
 * platform services. SetUp fills the list from a temporary folder and notes how many scans that
 * took. A test then calls Run, which builds a sheet, lets the test edit it, ends it with OK or
 * Cancel and returns what the list reported. Afterwards the test reads the settings of the list
 * and tree, and Rescanned compares the scan counter with the noted one.
 */
#pragma once
// The options sheet over a real file list and folder tree on the offscreen platform: a list over
// a folder of one accepted file whose scans the test counts, and one run of the sheet at a time.

#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <set>

#include "filelist/window/tavlero_list.h"
#include "options/columns_page.h"
#include "options/insert_mark.h"
#include "options/option_pages.h"
#include "platform/message_payloads.h"
#include "platform/options_sheet.h"
#include "platform/tree_item_data.h"
#include "platform/window_widget.h"
#include "tests/support/fake_platform_services.h"
#include "tests/support/list_window_support.h"
#include "tests/support/temp_folder.h"
#include "tree/folder_tree.h"

namespace tavlero_test {

template <class Widget>
Widget* Find(COptionsSheet& sheet, const char* name) {
    Widget* found = sheet.findChild<Widget*>(QString::fromLatin1(name));
    // A non-fatal check, because the fatal kind can't be used in a function that returns a value.
    // The caller still receives the null pointer.
    EXPECT_NE(found, nullptr) << name;
    return found;
}

class OptionsSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = m_temp.Path();
        std::ofstream(m_dir + "/a.mp3") << "x";
        // The default file types leave this one out, which is why SetUp waits for one shown item
        // and not two.
        std::ofstream(m_dir + "/b.mp2") << "x";
        m_parent = new CWindowWidget<QWidget>();
        m_parent->resize(900, 500);
        // Takes the place of the main window: it consumes each message event and keeps just the
        // texts meant for status pane 1.
        m_parent->onEvent = [this](QEvent* e) {
            if (e->type() != CMessageEvent::eventType()) return false;
            auto& m = *static_cast<CMessageEvent*>(e);
            if (const StatusTextNotice* s = m.Peek<StatusTextNotice>(); s && s->pane == 1)
                m_frameTexts.push_back(s->text);
            return true;
        };
        m_parentHandle = m_parent;
        // The stub counts its calls and reports the same 128 bitrate for any file, so "x" is
        // enough content. The list and the tree receive the address of m_parentHandle, so that
        // member must stay alive as long as they do.
        m_list = std::make_unique<CTavleroList>(
            &m_parentHandle, [this](const std::string&, int, bool, bool, CMp3File::sink*,
                                    Mp3Result& result, Mp3Texts& texts) {
                ++m_scans;
                result.avgBitrate = 128;
                MakeTexts(texts, result, false);
                return ScanOutcome::Scanned;
            });
        m_list->Create(m_parent, nullptr)->resize(880, 480);
        m_tree = std::make_unique<CTavleroTree>(&m_parentHandle);
        m_parent->show();
        TVItemData record;
        record.strPath = m_dir;
        SendMessage(m_list->GetHwnd(), FillFolderRequest{record});
        ASSERT_TRUE(WaitFor([&] { return m_list->Model().ShownItems().size() == 1; }));
        // The first fill has scanned already; later scans are measured from here.
        m_scansBefore = m_scans.load();
    }
    // The list's window was created under m_parent, and a Qt parent deletes its children, so the
    // panes go before it.
    void TearDown() override {
        m_services.reset();
        m_tree.reset();
        m_list.reset();
        delete m_parent;
    }

    // One run of the sheet: `edit` works on the shown sheet; returns whether the list rescanned.
    int Run(const std::function<bool(COptionsSheet&)>& edit) {
        COptionsSheet sheet(m_parent);
        // The sheet is shown without a modal loop, so `edit` runs in plain sequence. The answer
        // comes from the sheet's own result, which a key press inside `edit` may already have set.
        const int result = RunOptionPages(m_list.get(), m_tree.get(), sheet, [&](COptionsSheet& s) {
            s.show();
            QCoreApplication::processEvents();
            if (edit(s))
                s.accept();
            else
                s.reject();
            return s.result() == QDialog::Accepted ? 1 : 0;
        });
        QCoreApplication::processEvents();
        return result;
    }
    // Shows a page as the user would by its tab.
    static void ShowTab(COptionsSheet& sheet, int index) {
        sheet.Tabs()->setCurrentIndex(index);
        QCoreApplication::processEvents();
    }
    bool Rescanned() {
        // Gives a scan time to start, since without the wait an absent scan and a late one would
        // look alike. The noted count is not moved on, so a test with several runs must do that
        // itself.
        QTest::qWait(200);
        return WaitFor([&] { return m_list->Model().ShownItems().size() >= 1; }) &&
               m_scans.load() > m_scansBefore;
    }
    std::vector<int> ShownColumns() const { return m_list->Model().Columns(); }

    TempFolder m_temp;
    std::string m_dir;
    CWindowWidget<QWidget>* m_parent = nullptr;
    QWidget* m_parentHandle = nullptr;
    std::unique_ptr<CTavleroList> m_list;
    std::unique_ptr<CTavleroTree> m_tree;
    // Atomic, so that a scan may count on another thread while the test reads.
    std::atomic<int> m_scans{0};
    int m_scansBefore = 0;
    std::unique_ptr<tavlero_test::CFakePlatformServices> m_services =
        std::make_unique<tavlero_test::CFakePlatformServices>();
    std::vector<std::string> m_frameTexts;
};

}  // namespace tavlero_test
