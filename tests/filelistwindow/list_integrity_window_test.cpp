// The integrity report in the file list window, over files lame makes at test time and damaged
// copies of them: each item keeps the report of its real scan, the "Problèmes" column shows the
// worst problem and sorts errors first, the column chooser offers it, and a details request for
// a file read in full carries the report to the dialog.

#include <gtest/gtest.h>

#include <QtGui/QKeyEvent>
#include <QtWidgets/QTableView>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "filelist/column_catalogue.h"
#include "filelist/window/tavlero_list.h"
#include "settings/ini_file.h"
#include "tests/support/list_window_support.h"

namespace {

using namespace tavlero_test;

class ListIntegrityWindowTest : public CListWindowFixture {
protected:
    // good.mp3 as lame wrote it; changed.mp3 with one audio byte altered; cut.mp3 its first
    // half. False when sox is missing.
    bool MakeFiles() {
        const std::string wav = m_dir + "/../integrity.wav";
        if (std::system(
                ("sox -R -D -n -r 44100 -c 2 -b 16 '" + wav + "' synth 3 sine 440 2>/dev/null")
                    .c_str()) != 0)
            return false;
        const std::string good = m_dir + "/good.mp3";
        EXPECT_EQ(std::system(("lame --quiet -b 128 '" + wav + "' '" + good + "'").c_str()), 0);
        const std::string bytes = ReadBytes(good);
        std::string changed = bytes;
        changed[changed.size() / 2] = char(changed[changed.size() / 2] ^ 0x5A);
        WriteBytes(m_dir + "/changed.mp3", changed);
        WriteBytes(m_dir + "/cut.mp3", bytes.substr(0, bytes.size() / 2));
        return true;
    }
    std::map<std::string, const LVItemData*> ItemsByName() const {
        std::map<std::string, const LVItemData*> items;
        for (const LVItemData* item : m_list->Model().ShownItems()) items[item->strName] = item;
        return items;
    }
    std::string Cell(int row, int columnId) const {
        return m_list->Model()
            .data(m_list->Model().index(row, Section(columnId)), Qt::DisplayRole)
            .toString()
            .toStdString();
    }
};

TEST_F(ListIntegrityWindowTest, EachItemKeepsTheReportOfItsRealScan) {
    if (!MakeFiles()) GTEST_SKIP() << "sox is missing";
    Start({}, /*realScan=*/true);
    Fill(m_dir);
    ASSERT_TRUE(WaitForTotals());
    const auto items = ItemsByName();
    ASSERT_EQ(items.size(), 3u);
    // Under 1000 frames each: the first pass reads every frame, so the music CRC is checked.
    const struct {
        const char* name;
        MusicCrcState state;
    } cases[] = {{"good.mp3", MusicCrcState::Intact},
                 {"changed.mp3", MusicCrcState::Changed},
                 {"cut.mp3", MusicCrcState::Truncated}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LVItemData& item = *items.at(c.name);
        EXPECT_TRUE(item.result.allFramesRead);
        ASSERT_TRUE(item.integrity.lameTag.has_value());
        EXPECT_EQ(item.integrity.lameTag->version, "LAME3.100");
        EXPECT_EQ(item.integrity.musicCrc, c.state) << item.integrity.musicCrcVerdict;
        EXPECT_GT(item.integrity.exact.audioFrames, 0);
    }
    EXPECT_EQ(items.at("good.mp3")->integrity.WorstProblem(), nullptr);
    const Problem* changed = items.at("changed.mp3")->integrity.WorstProblem();
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->severity, ProblemSeverity::Error);
}

TEST_F(ListIntegrityWindowTest, TheProblemsColumnShowsTheWorstAndSortsErrorsFirst) {
    if (!MakeFiles()) GTEST_SKIP() << "sox is missing";
    Start({{"num_columns2", 2},
           {"colid0", kColumnName},
           {"colwidth0", 0},
           {"colid1", kColumnProblems},
           {"colwidth1", 0}},
          /*realScan=*/true);
    Fill(m_dir);
    ASSERT_TRUE(WaitForTotals());
    ClickHeader(kColumnProblems);
    const std::vector<std::string> rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows.back(), "good.mp3") << "no problem sorts after every error";
    EXPECT_EQ(Cell(2, kColumnProblems), "");
    const auto items = ItemsByName();
    for (int row = 0; row < 2; ++row) {
        const LVItemData& item = *items.at(rows[size_t(row)]);
        ASSERT_NE(item.integrity.WorstProblem(), nullptr) << rows[size_t(row)];
        EXPECT_EQ(Cell(row, kColumnProblems), item.integrity.WorstProblem()->text);
        EXPECT_EQ(item.integrity.WorstProblem()->severity, ProblemSeverity::Error);
    }
}

TEST_F(ListIntegrityWindowTest, AFileReadInFullSendsItsReportWithTheDetailsRequest) {
    if (!MakeFiles()) GTEST_SKIP() << "sox is missing";
    Start({}, /*realScan=*/true);
    Fill(m_dir);
    ASSERT_TRUE(WaitForTotals());
    QTableView* view = m_list->View();
    const std::vector<std::string> rows = Rows();
    const int row = int(std::find(rows.begin(), rows.end(), "changed.mp3") - rows.begin());
    ASSERT_LT(row, int(rows.size()));
    view->setCurrentIndex(m_list->Model().index(row, 0));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &enter);
    QCoreApplication::processEvents();
    std::vector<Received> details;
    for (const Received& r : m_received)
        if (r.message == UWM_SHOWDETAILS) details.push_back(r);
    ASSERT_EQ(details.size(), 1u);
    EXPECT_TRUE(details[0].withResult);
    ASSERT_TRUE(details[0].integrity.has_value());
    EXPECT_EQ(details[0].integrity->musicCrc, MusicCrcState::Changed);
}

}  // namespace
