// "Analyser le spectre" in the file list window, over files of the labelled set: the pass fills
// "Coupure (kHz)" and "Source" with the figures the library gives for the same files, on the
// selected rows (the row menu) or on every row (the Edit menu with none selected), counts in the
// status bar, stops on Esc and on a refill without a late answer filling anything, and the rows
// sort by the two columns.

#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTableView>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "filelist/column_catalogue.h"
#include "filelist/window/tavlero_list.h"
#include "spectrum/cutoff_verdict.h"
#include "spectrum/spectrum_analysis.h"
#include "tests/spectrum/encoder_facts.h"
#include "tests/support/list_window_support.h"

namespace {

using namespace tavlero_test;

// Genuine encodes and transcodes, each with a LAME tag that gives the expected cut-off.
const std::vector<std::string> kFiles = {"tones441-cbr320.mp3", "pluck480-96-to-V0.mp3",
                                         "cymbal441-v2.mp3", "tones441-128-to-320.mp3"};

// The shown columns: the name and the two of the pass.
const std::vector<std::pair<std::string, int>> kSpectrumColumns = {{"num_columns2", 3},
                                                                   {"colid0", kColumnName},
                                                                   {"colid1", kColumnCutoff},
                                                                   {"colid2", kColumnSource}};

// The cut-off cell as the French list writes it, with one decimal.
std::string KhzCell(double hz) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", hz / 1000.0);
    std::string s = text;
    s[s.find('.')] = ',';
    return s;
}

class ListSpectrumWindowTest : public CListWindowFixture {
protected:
    void CopySet() {
        for (const std::string& name : kFiles)
            std::filesystem::copy_file(SpectrumSetDir() + "/" + name, m_dir + "/" + name);
    }
    // A list over the real scan with the pass's columns shown, filled from the folder.
    void StartFilled(CSpectrumPool::Measure measure = {}) {
        m_spectrumMeasure = std::move(measure);
        Start(kSpectrumColumns, /*realScan=*/true);
        Fill(m_dir);
        ASSERT_TRUE(WaitForTotals());
    }
    std::string Cell(const LVItemData& item, int columnId, int role = Qt::DisplayRole) const {
        const int row = m_list->Model().IndexOf(item.nId);
        return m_list->Model()
            .data(m_list->Model().index(row, Section(columnId)), role)
            .toString()
            .toStdString();
    }
    std::map<std::string, const LVItemData*> ItemsByName() const {
        std::map<std::string, const LVItemData*> items;
        for (const LVItemData* item : m_list->Model().ShownItems()) items[item->strName] = item;
        return items;
    }
    int Analysed() const {
        int n = 0;
        for (const LVItemData* item : m_list->Model().ShownItems()) n += item->spectrum ? 1 : 0;
        return n;
    }
    bool WaitForStatus(const std::string& text) {
        return WaitFor([&] {
            const auto texts = StatusTexts();
            return !texts.empty() && texts.back() == text;
        });
    }
    // The progress bar's figures since `from` received messages: "done/total", "-" once hidden.
    std::vector<std::string> Bar(std::size_t from) const {
        std::vector<std::string> bar;
        for (std::size_t i = from; i < m_received.size(); ++i) {
            const Received& r = m_received[i];
            if (r.message != UWM_PROGRESS) continue;
            bar.push_back(r.total == 0 ? "-"
                                       : std::to_string(r.done) + "/" + std::to_string(r.total));
        }
        return bar;
    }
    void Select(const std::vector<std::string>& names) {
        QTableView* view = m_list->View();
        view->clearSelection();
        for (const std::string& name : names) {
            const int row = m_list->Model().IndexOf(ItemsByName().at(name)->nId);
            view->selectionModel()->select(m_list->Model().index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    // Opens the row menu and chooses "Analyser le spectre" in it.
    void AnalyseFromTheMenu() {
        QTimer::singleShot(0, [] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            for (QAction* action : menu->actions()) {
                if (action->text() != QStringLiteral("&Analyser le spectre")) continue;
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
            menu->close();
        });
        emit m_list->View()->customContextMenuRequested(QPoint(5, 5));
    }
};

TEST_F(ListSpectrumWindowTest, ThePassFillsBothColumnsWithTheLibrarysFiguresAndCounts) {
    CopySet();
    StartFilled();
    const std::string total = std::to_string(kFiles.size());
    const std::size_t before = m_received.size();
    // The Edit menu's command with no row selected: every row.
    SendMessage(m_list->GetHwnd(), AnalyseSpectrumRequest{});
    ASSERT_TRUE(WaitForStatus("Analyse du spectre : " + total + " sur " + total));
    EXPECT_FALSE(m_list->SpectrumPassRunning());
    const auto items = ItemsByName();
    ASSERT_EQ(items.size(), kFiles.size());
    for (const std::string& name : kFiles) {
        SCOPED_TRACE(name);
        const LVItemData& item = *items.at(name);
        ASSERT_TRUE(item.spectrum.has_value());
        const std::string path = m_dir + "/" + name;
        const SpectrumAnalysis analysis = AnalyseSpectrumFile(path);
        const SpectrumJudgement direct =
            JudgeSpectrum(analysis, ExpectedCutoffForFile(path, analysis));
        ASSERT_TRUE(analysis.cliff.found);
        EXPECT_EQ(item.spectrum->cutoffHz, analysis.cliff.cutoffHz);
        EXPECT_EQ(item.spectrum->verdict, direct.verdict);
        EXPECT_EQ(item.spectrum->sourceKbps, direct.sourceKbps);
        EXPECT_EQ(item.spectrum->expectedCutoffHz, direct.expectedCutoffHz);
        EXPECT_EQ(Cell(item, kColumnCutoff), KhzCell(analysis.cliff.cutoffHz));
        const bool transcode = name.find("-to-") != std::string::npos;
        if (transcode) {
            ASSERT_TRUE(direct.sourceKbps.has_value());
            EXPECT_EQ(
                Cell(item, kColumnSource),
                "source avec pertes probable (~" + std::to_string(*direct.sourceKbps) + " kbit/s)");
        } else {
            EXPECT_EQ(Cell(item, kColumnSource), "cohérent");
        }
    }
    // Every count once, from none to all.
    std::vector<std::string> counts;
    for (const std::string& text : StatusTexts())
        if (text.rfind("Analyse du spectre", 0) == 0) counts.push_back(text);
    ASSERT_EQ(counts.size(), kFiles.size() + 1);
    for (std::size_t i = 0; i < counts.size(); ++i)
        EXPECT_EQ(counts[i], "Analyse du spectre : " + std::to_string(i) + " sur " + total);
    // The bar follows the pass from none to all, then goes.
    ASSERT_TRUE(WaitFor([&] { return !Bar(before).empty() && Bar(before).back() == "-"; }));
    EXPECT_EQ(Bar(before), (std::vector<std::string>{"0/" + total, "1/" + total, "2/" + total,
                                                     "3/" + total, "4/" + total, "-"}));
}

TEST_F(ListSpectrumWindowTest, TheSelectedRowsOnlyWhenSomeAreSelected) {
    CopySet();
    StartFilled();
    Select({kFiles[0], kFiles[2]});
    AnalyseFromTheMenu();
    ASSERT_TRUE(WaitForStatus("Analyse du spectre : 2 sur 2"));
    const auto items = ItemsByName();
    for (const std::string& name : kFiles) {
        const bool chosen = name == kFiles[0] || name == kFiles[2];
        EXPECT_EQ(items.at(name)->spectrum.has_value(), chosen) << name;
        if (!chosen) {
            EXPECT_EQ(Cell(*items.at(name), kColumnSource), "") << name;
        }
    }
    // The Edit menu's command takes the selection as well.
    Select({kFiles[1]});
    SendMessage(m_list->GetHwnd(), AnalyseSpectrumRequest{});
    ASSERT_TRUE(WaitForStatus("Analyse du spectre : 1 sur 1"));
    EXPECT_TRUE(items.at(kFiles[1])->spectrum.has_value());
    EXPECT_FALSE(items.at(kFiles[3])->spectrum.has_value());
}

TEST_F(ListSpectrumWindowTest, AFileThatNoLongerDecodesIsNotConclusiveWithTheReasonInTheTooltip) {
    CopySet();
    StartFilled();
    // Listed as a good file, gone by the time the pass reads it.
    const LVItemData& gone = *ItemsByName().at(kFiles[1]);
    std::filesystem::remove(m_dir + "/" + kFiles[1]);
    m_list->AnalyseSpectrum({&gone});
    ASSERT_TRUE(WaitForStatus("Analyse du spectre : 1 sur 1"));
    EXPECT_EQ(Cell(gone, kColumnCutoff), "");
    EXPECT_EQ(Cell(gone, kColumnSource), "non concluant");
    const std::string tip = Cell(gone, kColumnSource, Qt::ToolTipRole);
    EXPECT_EQ(tip.rfind("not decoded: ", 0), 0u) << tip;
}

// A stand-in for the analysis that holds every file until the list stops the pass or the test
// lets them all end, except the number of files it lets through at once; it counts the files
// still being "decoded".
class HeldAnalysis {
public:
    explicit HeldAnalysis(int letThrough) : m_letThrough(letThrough) {}
    CSpectrumPool::Measure Function() {
        return [this](const SpectrumJob& job, const std::function<bool()>& goOn) {
            ++m_running;
            if (m_letThrough.fetch_sub(1) <= 0)
                while (goOn() && !m_letAll)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            SpectrumDone done;
            done.nId = job.nId;
            done.cutoffHz = 16000.0;
            done.judgement.verdict = SpectrumVerdict::Consistent;
            --m_running;
            return done;
        };
    }
    int Running() const { return m_running; }
    void LetAllEnd() { m_letAll = true; }

private:
    std::atomic<int> m_letThrough;
    std::atomic<bool> m_letAll{false};
    std::atomic<int> m_running{0};
};

TEST_F(ListSpectrumWindowTest, EscStopsThePassAndNothingArrivesAfter) {
    CopySet();
    HeldAnalysis analysis(2);
    StartFilled(analysis.Function());
    m_list->AnalyseSpectrum({});
    const std::string total = std::to_string(kFiles.size());
    ASSERT_TRUE(WaitForStatus("Analyse du spectre : 2 sur " + total));
    ASSERT_TRUE(WaitFor([&] { return analysis.Running() == int(kFiles.size()) - 2; }));
    SendMessage(m_list->GetHwnd(), StopScanRequest{});  // what Esc sends
    EXPECT_FALSE(m_list->SpectrumPassRunning());
    ASSERT_TRUE(WaitForStatus("Analyse du spectre arrêtée : 2 sur " + total));
    EXPECT_EQ(Bar(0).back(), "-") << "the bar goes with the pass";
    ASSERT_TRUE(WaitFor([&] { return analysis.Running() == 0; })) << "the held files end at once";
    QTest::qWait(100);
    EXPECT_EQ(Analysed(), 2);
    EXPECT_EQ(StatusTexts().back(), "Analyse du spectre arrêtée : 2 sur " + total);
}

TEST_F(ListSpectrumWindowTest, EscRightAfterTheStartOfARealPassLeavesEveryCellEmpty) {
    CopySet();
    StartFilled();
    m_list->AnalyseSpectrum({});
    SendMessage(m_list->GetHwnd(), StopScanRequest{});
    QTest::qWait(300);  // answers of files decoded meanwhile are posted and dropped
    EXPECT_EQ(Analysed(), 0);
}

TEST_F(ListSpectrumWindowTest, ARefillDuringThePassDropsItsAnswers) {
    CopySet();
    HeldAnalysis analysis(0);
    StartFilled(analysis.Function());
    m_list->AnalyseSpectrum({});
    ASSERT_TRUE(WaitFor([&] { return analysis.Running() == int(kFiles.size()); }));
    SendMessage(m_list->GetHwnd(), RefreshRequest{});  // F5: the same folder again
    ASSERT_TRUE(WaitFor([&] { return analysis.Running() == 0; }));
    ASSERT_TRUE(WaitForTotals());
    QTest::qWait(100);
    EXPECT_EQ(m_list->Model().Shown(), int(kFiles.size()));
    EXPECT_EQ(Analysed(), 0);
    EXPECT_FALSE(m_list->SpectrumPassRunning());
}

// A rescan finds one file gone while the pass holds it: its row goes, its answer still counts
// and fills nothing, and the others fill as they come.
TEST_F(ListSpectrumWindowTest, AnAnswerForARowGoneMeanwhileCountsAndFillsNothing) {
    CopySet();
    HeldAnalysis analysis(0);
    StartFilled(analysis.Function());
    const std::uint64_t goneId = ItemsByName().at(kFiles[2])->nId;
    m_list->AnalyseSpectrum({});
    ASSERT_TRUE(WaitFor([&] { return analysis.Running() == int(kFiles.size()); }));
    std::filesystem::remove(m_dir + "/" + kFiles[2]);
    m_list->ScanItems({m_list->Model().Find(goneId)});
    ASSERT_TRUE(WaitFor([&] { return m_list->Model().Find(goneId) == nullptr; }));
    analysis.LetAllEnd();
    const std::string total = std::to_string(kFiles.size());
    ASSERT_TRUE(WaitForStatus("Analyse du spectre : " + total + " sur " + total));
    EXPECT_FALSE(m_list->SpectrumPassRunning());
    EXPECT_EQ(m_list->Model().Shown(), int(kFiles.size()) - 1);
    EXPECT_EQ(Analysed(), int(kFiles.size()) - 1);
}

TEST_F(ListSpectrumWindowTest, TheRowsSortByTheCutOffAndByTheVerdictAsAnswersArrive) {
    CopySet();
    StartFilled();
    ClickHeader(kColumnCutoff);  // sorted before the answers come: each moves into its place
    Select({kFiles[0], kFiles[1], kFiles[3]});
    AnalyseFromTheMenu();
    ASSERT_TRUE(WaitForStatus("Analyse du spectre : 3 sur 3"));
    auto cutoffs = [&] {
        std::vector<double> hz;
        for (const LVItemData* item : m_list->Model().ShownItems())
            hz.push_back(item->spectrum ? *item->spectrum->cutoffHz : -1.0);
        return hz;
    };
    // Measured files by their cut-off, the one not analysed last in either direction.
    std::vector<double> up = cutoffs();
    EXPECT_EQ(up.back(), -1.0);
    EXPECT_TRUE(std::is_sorted(up.begin(), up.end() - 1));
    ClickHeader(kColumnCutoff);
    std::vector<double> down = cutoffs();
    EXPECT_EQ(down.back(), -1.0);
    EXPECT_TRUE(std::is_sorted(down.rbegin() + 1, down.rend()));

    // By verdict: the genuine encode before the lossy sources, those by their source rate.
    ClickHeader(kColumnSource);
    if (m_list->Model().Order().reverse) ClickHeader(kColumnSource);
    std::vector<std::string> sources;
    for (const LVItemData* item : m_list->Model().ShownItems())
        sources.push_back(Cell(*item, kColumnSource));
    ASSERT_EQ(sources.size(), 4u);
    EXPECT_EQ(sources[0], "cohérent");
    EXPECT_EQ(sources[1].rfind("source avec pertes probable", 0), 0u) << sources[1];
    EXPECT_EQ(sources[2].rfind("source avec pertes probable", 0), 0u) << sources[2];
    EXPECT_EQ(sources[3], "");
}

}  // namespace
