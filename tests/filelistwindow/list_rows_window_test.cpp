// The list's rows beyond the scanned files, on the offscreen platform: files that give no result
// listed with their reason when the options ask for it, the filter above the list, and the CSV
// and JSON exports, which say what tavlero-scan says of the same files.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "filelist/column_catalogue.h"
#include "filelist/window/tavlero_list.h"
#include "tests/cli/cli_test_support.h"
#include "tests/support/fake_platform_services.h"
#include "tests/support/list_window_support.h"

namespace {

using namespace tavlero_test;

// Tests run as root, for whom a file without permissions opens all the same: the scan then runs
// under another user id for as long as this lives, on every thread of the process.
class CUnprivileged {
public:
    CUnprivileged() {
        if (::geteuid() == 0) m_dropped = ::seteuid(65534) == 0;
    }
    ~CUnprivileged() {
        if (m_dropped) {
            EXPECT_EQ(::seteuid(0), 0);
        }
    }
    CUnprivileged(const CUnprivileged&) = delete;
    CUnprivileged& operator=(const CUnprivileged&) = delete;

private:
    bool m_dropped = false;
};

// A folder every user may enter and list, for the scan that runs as nobody: the build tree's own
// test folders may lie under a private temporary folder (mode 0700, as a clean checkout in a
// mktemp folder is), which nobody cannot pass through.
class COpenFolder {
public:
    COpenFolder() {
        char name[] = "/tmp/tavlero-unreadable-XXXXXX";
        if (::mkdtemp(name) == nullptr) return;
        m_path = name;
        std::filesystem::permissions(m_path, std::filesystem::perms(0755));
    }
    ~COpenFolder() {
        std::error_code ignored;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
    }
    COpenFolder(const COpenFolder&) = delete;
    COpenFolder& operator=(const COpenFolder&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

class ListRowsWindowTest : public CListWindowFixture {
protected:
    // Every row's name with the texts of its encoder and "Problèmes" cells.
    std::map<std::string, std::pair<std::string, std::string>> Cells() const {
        std::map<std::string, std::pair<std::string, std::string>> cells;
        const CColumnCatalogue catalogue;
        for (const LVItemData* item : m_list->Model().ShownItems())
            cells[item->strName] = {catalogue.GetColumnText(kColumnEncoder, *item),
                                    catalogue.GetColumnText(kColumnProblems, *item)};
        return cells;
    }
    // The names of the rows the filter leaves in view, top to bottom.
    std::vector<std::string> VisibleRows() const {
        std::vector<std::string> names;
        for (int row = 0; row < m_list->Model().rowCount(); ++row)
            if (!m_list->View()->isRowHidden(row))
                names.push_back(m_list->Model().ItemAt(row)->strName);
        EXPECT_EQ(names.size(), m_list->VisibleItems().size());
        return names;
    }
    std::vector<std::string> SelectedNames() const {
        std::vector<std::string> names;
        for (const LVItemData* item : m_list->SelectedItems()) names.push_back(item->strName);
        return names;
    }
    void Export(const std::string& path) {
        CFakePlatformServices services;
        services.chooseExportPath = [&](QWidget*) { return path; };
        services.openFile = [](const std::string&) {};
        services.showMessageBox = [&](const std::string& text, const std::string&) {
            ADD_FAILURE() << text;
        };
        SendMessage(m_list->GetHwnd(), ExportRequest{});
    }
};

// good.mp3 scans; an empty file, a text file named .mp3 and one nobody may read do not.
TEST_F(ListRowsWindowTest, FilesWithoutAResultGetARowWithTheirReasonOnlyWhenAsked) {
    COpenFolder open;
    ASSERT_FALSE(open.Path().empty());
    const std::string dir = open.Path();
    WriteBytes(dir + "/good.mp3", "x");
    WriteBytes(dir + "/empty.mp3", "");
    WriteBytes(dir + "/text.mp3", "not a song\n");
    WriteBytes(dir + "/locked.mp3", "x");
    m_scan.Set("good.mp3", {128, 10, 2});
    // Readable by the unprivileged scan, all but the locked file.
    for (const char* name : {"good.mp3", "empty.mp3", "text.mp3"})
        std::filesystem::permissions(dir + "/" + name, std::filesystem::perms(0644));
    ::chmod((dir + "/locked.mp3").c_str(), 0);

    const struct {
        int option;
        std::vector<std::string> rows;
        std::string totals;
    } cases[] = {
        {0, {"good.mp3"}, "1 file, 0.0 MB, 128.0 kbps"},
        {1,
         {"empty.mp3", "good.mp3", "locked.mp3", "text.mp3"},
         "1 file, 0.0 MB, 128.0 kbps, 3 illisibles"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        m_received.clear();
        Start({{"listunreadable", c.option},
               {"num_columns2", 3},
               {"colid0", kColumnName},
               {"colid1", kColumnEncoder},
               {"colid2", kColumnProblems}});
        {
            CUnprivileged unprivileged;  // from the listing on: the scan starts at once
            Fill(dir);
            ASSERT_TRUE(WaitForTotals());
        }
        EXPECT_EQ(Rows(), c.rows);
        EXPECT_EQ(m_list->Model().Items().size(), c.rows.size());
        EXPECT_EQ(StatusTexts(0).back(), c.totals);
        EXPECT_EQ(Animations().back(), 0);
        if (c.option == 1) {
            const auto cells = Cells();
            EXPECT_EQ(cells.at("empty.mp3"), (std::pair<std::string, std::string>{"--", "vide"}));
            EXPECT_EQ(cells.at("text.mp3"),
                      (std::pair<std::string, std::string>{"--", "pas un MP3"}));
            EXPECT_EQ(cells.at("locked.mp3"), (std::pair<std::string, std::string>{
                                                  "--", "illisible : Permission non accordée"}));
            EXPECT_EQ(cells.at("good.mp3").second, "");
            // The reason sorts before every other problem.
            ClickHeader(kColumnProblems);
            EXPECT_EQ(Rows().back(), "good.mp3");
        }
        m_list.reset();
    }

    // Without the "Problèmes" column the reason shows in "Codeur"; the exports keep "--".
    m_received.clear();
    Start({{"listunreadable", 1},
           {"num_columns2", 2},
           {"colid0", kColumnName},
           {"colid1", kColumnEncoder}});
    {
        CUnprivileged unprivileged;
        Fill(dir);
        ASSERT_TRUE(WaitForTotals());
    }
    std::map<std::string, std::string> encoderCells;
    const CListModel& model = m_list->Model();
    for (int row = 0; row < model.rowCount(); ++row)
        encoderCells[model.ItemAt(row)->strName] =
            model.data(model.index(row, Section(kColumnEncoder)), Qt::DisplayRole)
                .toString()
                .toStdString();
    EXPECT_EQ(encoderCells.at("empty.mp3"), "vide");
    EXPECT_EQ(encoderCells.at("locked.mp3"), "illisible : Permission non accordée");
    EXPECT_EQ(Cells().at("text.mp3").first, "--");
}

// With the option on, the full pass leaves the files without a result alone, and a rescan that
// finds a shown file broken keeps its row with the reason.
TEST_F(ListRowsWindowTest, ARowWithoutAResultIsNotReadAgainAndABrokenRescanKeepsItsRow) {
    WriteBytes(m_dir + "/a.mp3", "x");
    WriteBytes(m_dir + "/b.mp3", "x");
    WriteBytes(m_dir + "/bad.mp3", "x");
    m_scan.Set("a.mp3", {128, 10, 2});
    m_scan.Set("b.mp3", {192, 10, 1});
    Start({{"listunreadable", 1}, {"readallinitial", 1}});
    Fill(m_dir);
    ASSERT_TRUE(WaitFor([&] {
        return m_scan.Calls().size() == 5 && !Animations().empty() && Animations().back() == 0;
    }));
    QCoreApplication::processEvents();
    std::vector<std::string> fullPass;
    for (size_t i = 3; i < m_scan.Calls().size(); ++i) fullPass.push_back(m_scan.Calls()[i].first);
    std::sort(fullPass.begin(), fullPass.end());
    EXPECT_EQ(fullPass, (std::vector<std::string>{"a.mp3", "b.mp3"}));

    m_scan.Forget("b.mp3");
    m_received.clear();
    m_list->ScanItems(m_list->Model().ShownItems());
    const std::string totals = "1 file, 0.0 MB, 128.0 kbps, 2 illisibles";
    ASSERT_TRUE(WaitFor([&] {
        return m_scan.Calls().size() == 8 && !StatusTexts(0).empty() &&
               StatusTexts(0).back() == totals;
    })) << (StatusTexts(0).empty() ? "" : StatusTexts(0).back());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"a.mp3", "b.mp3", "bad.mp3"}));
    EXPECT_EQ(Cells().at("b.mp3").second, "pas un MP3");
}

TEST_F(ListRowsWindowTest, TheFilterHidesRowsWithoutARescanAndKeepsSortAndSelection) {
    const struct {
        const char* name;
        CFakeScan::Figures figures;
    } files[] = {{"Alpha.mp3", {128, 10, 2}},
                 {"beta.mp3", {192, 10, 0}},
                 {"Gamma.mp3", {320, 10, 0}},
                 {"delta.mp3", {256, 10, 1}}};
    for (const auto& f : files) {
        WriteBytes(m_dir + "/" + f.name, "x");
        m_scan.Set(f.name, f.figures);
    }
    WriteBytes(m_dir + "/zeta.mp3", "");
    Start({{"listunreadable", 1}});
    Fill(m_dir);
    ASSERT_TRUE(WaitForTotals());
    const size_t scans = m_scan.Calls().size();
    ASSERT_EQ(VisibleRows(), (std::vector<std::string>{"Alpha.mp3", "beta.mp3", "delta.mp3",
                                                       "Gamma.mp3", "zeta.mp3"}));

    // The bar's field and choice drive the filter; each change posts what the totals count.
    auto* text = m_list->View()->parentWidget()->findChild<QLineEdit*>("filterText");
    auto* category = m_list->View()->parentWidget()->findChild<QComboBox*>("filterCategory");
    ASSERT_NE(text, nullptr);
    ASSERT_NE(category, nullptr);
    ASSERT_EQ(category->count(), 3);
    EXPECT_EQ(category->itemText(1).toStdString(), "à problèmes");
    const struct {
        const char* text;
        int category;
        std::vector<std::string> rows;
        std::string totals;
    } cases[] = {
        {"A",
         0,
         {"Alpha.mp3", "beta.mp3", "delta.mp3", "Gamma.mp3", "zeta.mp3"},
         "4 files, 0.0 MB, 224.0 kbps, 1 illisible"},
        {"AM", 0, {"Gamma.mp3"}, "1 affiché sur 5 : 1 file, 0.0 MB, 320.0 kbps"},
        {"", 2, {"beta.mp3", "Gamma.mp3"}, "2 affichés sur 5 : 2 files, 0.0 MB, 256.0 kbps"},
        {"", 1, {"zeta.mp3"}, "1 affiché sur 5 : 0 files, 0.0 MB, 0.0 kbps, 1 illisible"},
        {"folder", 0, {}, "0 affichés sur 5 : 0 files, 0.0 MB, 0.0 kbps"},
        {"t", 2, {"beta.mp3"}, "1 affiché sur 5 : 1 file, 0.0 MB, 192.0 kbps"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + "/" + std::to_string(c.category));
        text->setText(QString::fromStdString(c.text));
        category->setCurrentIndex(c.category);
        QCoreApplication::processEvents();  // the totals are posted
        EXPECT_EQ(VisibleRows(), c.rows);
        EXPECT_EQ(StatusTexts(0).back(), c.totals);
    }
    EXPECT_EQ(m_scan.Calls().size(), scans) << "no rescan";

    // Select all while "mauvais" shows two rows: only those two are acted on. Then a sort by
    // bitrate keeps the same rows hidden and the same files selected.
    text->clear();
    category->setCurrentIndex(2);
    SendMessage(m_list->GetHwnd(), SelectAllRequest{true});
    EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"beta.mp3", "Gamma.mp3"}));
    ClickHeader(kColumnBitrate);
    ClickHeader(kColumnBitrate);  // descending
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Gamma.mp3", "delta.mp3", "beta.mp3", "Alpha.mp3",
                                                "zeta.mp3"}));
    EXPECT_EQ(VisibleRows(), (std::vector<std::string>{"Gamma.mp3", "beta.mp3"}));
    EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"Gamma.mp3", "beta.mp3"}));

    // The export writes what is shown.
    const std::string out = m_dir + "/../filtered.json";
    Export(out);
    const std::string json = ReadBytes(out);
    EXPECT_NE(json.find("/Gamma.mp3\""), std::string::npos) << json;
    EXPECT_NE(json.find("/beta.mp3\""), std::string::npos) << json;
    EXPECT_EQ(json.find("/delta.mp3\""), std::string::npos) << json;

    // A row the filter hides leaves the selection; the one still shown stays selected. With no
    // filter every row shows again and the totals are the plain ones.
    text->setText(QStringLiteral("gam"));
    category->setCurrentIndex(0);
    EXPECT_EQ(SelectedNames(), std::vector<std::string>{"Gamma.mp3"});
    text->clear();
    QCoreApplication::processEvents();
    EXPECT_EQ(SelectedNames(), std::vector<std::string>{"Gamma.mp3"});
    EXPECT_EQ(VisibleRows().size(), 5u);
    EXPECT_EQ(StatusTexts(0).back(), "4 files, 0.0 MB, 224.0 kbps, 1 illisible");

    // A filter set before a fill applies to the new rows as they arrive.
    text->setText(QStringLiteral("ALPHA"));
    QCoreApplication::processEvents();  // the totals of the change, before those of the fill
    m_received.clear();
    Fill(m_dir);
    ASSERT_TRUE(WaitForTotals());
    EXPECT_EQ(VisibleRows(), std::vector<std::string>{"Alpha.mp3"});
    EXPECT_EQ(StatusTexts(0).back(), "1 affiché sur 5 : 1 file, 0.0 MB, 128.0 kbps");
    EXPECT_EQ(m_list->Model().rowCount(), 5);
}

// Rows that arrive one by one and move when a rescan changes their place keep the filter's
// answer: the rows hidden are always those it does not let through.
TEST_F(ListRowsWindowTest, TheFilterFollowsRowsAsTheyArriveAndMove) {
    const std::vector<std::string> names = {"keep-a.mp3", "drop-b.mp3", "keep-c.mp3",
                                            "drop-d.mp3", "keep-e.mp3", "drop-f.mp3"};
    for (size_t i = 0; i < names.size(); ++i) {
        WriteBytes(m_dir + "/" + names[i], "x");
        m_scan.Set(names[i], {int(100 + 10 * i), 10, 2});
    }
    const auto hiddenAsTheFilterSays = [&] {
        for (int row = 0; row < m_list->Model().rowCount(); ++row) {
            const std::string& name = m_list->Model().ItemAt(row)->strName;
            if (m_list->View()->isRowHidden(row) != (name.rfind("keep", 0) != 0)) return false;
        }
        return true;
    };
    Start({{"sortcolid", kColumnBitrate}});
    RowFilter filter;
    filter.text = "KEEP";
    m_list->SetFilter(filter);
    m_scan.SetPaced(true);
    Fill(m_dir);
    ASSERT_TRUE(WaitForTotals());
    EXPECT_TRUE(hiddenAsTheFilterSays());
    EXPECT_EQ(VisibleRows(), (std::vector<std::string>{"keep-a.mp3", "keep-c.mp3", "keep-e.mp3"}));

    // The rescan turns the bitrates round: every row moves, one at a time.
    for (size_t i = 0; i < names.size(); ++i) m_scan.Set(names[i], {int(200 - 10 * i), 10, 2});
    m_received.clear();
    const size_t calls = m_scan.Calls().size();
    m_list->ScanItems(m_list->Model().ShownItems());
    ASSERT_TRUE(WaitFor([&] {
        return m_scan.Calls().size() == calls + names.size() && !Animations().empty() &&
               Animations().back() == 0;
    }));
    const std::vector<std::string> turned = {"drop-f.mp3", "keep-e.mp3", "drop-d.mp3",
                                             "keep-c.mp3", "drop-b.mp3", "keep-a.mp3"};
    ASSERT_TRUE(WaitFor([&] { return Rows() == turned; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(hiddenAsTheFilterSays());
    EXPECT_EQ(VisibleRows(), (std::vector<std::string>{"keep-e.mp3", "keep-c.mp3", "keep-a.mp3"}));
}

// A stopped scan lists its unread files behind the others: the filter hides those too.
TEST_F(ListRowsWindowTest, TheFilterAlsoAppliesToTheUnreadRowsOfAStoppedScan) {
    for (int i = 0; i < 12; ++i) {
        const std::string name = "f" + std::to_string(10 + i) + ".mp3";
        WriteBytes(m_dir + "/" + name, "x");
        m_scan.Set(name, {128, 10, 2});
    }
    m_scan.SetDelay(std::chrono::milliseconds(40));
    Start();
    RowFilter filter;
    filter.text = "F2";
    m_list->SetFilter(filter);
    Fill(m_dir);
    ASSERT_TRUE(WaitFor([&] { return m_list->Model().Shown() >= 2; }));
    SendMessage(m_list->GetHwnd(), StopScanRequest{});
    QCoreApplication::processEvents();
    const CListModel& model = m_list->Model();
    ASSERT_EQ(model.rowCount(), 12);
    ASSERT_LT(model.Shown(), 12);
    for (int row = 0; row < model.rowCount(); ++row) {
        const std::string& name = model.ItemAt(row)->strName;
        EXPECT_EQ(m_list->View()->isRowHidden(row), name.rfind("f2", 0) != 0) << name;
    }
    // An unread file has no grade and no problem yet: the categories hide it.
    filter.text.clear();
    filter.category = RowCategory::Bad;
    m_list->SetFilter(filter);
    for (int row = model.Shown(); row < model.rowCount(); ++row)
        EXPECT_TRUE(m_list->View()->isRowHidden(row)) << row;
}

// The window's CSV and JSON exports over real files are tavlero-scan's documents for the same
// folder, byte for byte: every frame read and the music CRC checked on both sides, the rows in
// name order, the files without a result included. The scanner's sort puts those after every
// scanned file whatever their names, the list sorts them among the others: their names sort last
// here, so that both orders are one.
TEST_F(ListRowsWindowTest, CsvAndJsonExportsAreTheScannersOutputForTheSameFiles) {
    const std::string wav = m_dir + "/../tone.wav";
    if (std::system(("sox -R -D -n -r 44100 -c 2 -b 16 '" + wav + "' synth 3 sine 440 2>/dev/null")
                        .c_str()) != 0)
        GTEST_SKIP() << "sox is missing";
    const std::string good = m_dir + "/Good.mp3";
    ASSERT_EQ(std::system(("lame --quiet -b 128 '" + wav + "' '" + good + "'").c_str()), 0);
    const std::string bytes = ReadBytes(good);
    std::string changed = bytes;
    changed[changed.size() / 2] = char(changed[changed.size() / 2] ^ 0x5A);
    WriteBytes(m_dir + "/changed.mp3", changed);
    WriteBytes(m_dir + "/cut, \"half\".mp3", bytes.substr(0, bytes.size() / 2));
    WriteBytes(m_dir + "/zz empty.mp3", "");
    WriteBytes(m_dir + "/zz notes.mp3", "not a song\n");

    Start({{"listunreadable", 1}, {"frameres", 0}}, /*realScan=*/true);
    Fill(m_dir);
    ASSERT_TRUE(WaitForTotals());
    ASSERT_EQ(m_list->Model().Shown(), 5);
    for (const char* format : {"json", "csv"}) {
        SCOPED_TRACE(format);
        const std::string mine = m_dir + "/../window." + format;
        const std::string theirs = m_dir + "/../scanner." + format;
        Export(mine);
        const RunResult run =
            RunScan({"--verify", "--sort", "Nom", "--format", format, "-o", theirs, m_dir});
        EXPECT_EQ(run.exitCode, 1) << "two files are not MP3: " << run.err;
        const std::string expected = ReadBytes(theirs);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(ReadBytes(mine), expected);
    }
    // What the documents hold, so that the two agreeing on nothing would not pass.
    const std::string json = ReadBytes(m_dir + "/../window.json");
    EXPECT_NE(json.find("\"status\":\"not MP3\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"musicCrcOk\":false"), std::string::npos) << json;
    EXPECT_NE(json.find("\"musicCrcOk\":true"), std::string::npos) << json;
}

}  // namespace
