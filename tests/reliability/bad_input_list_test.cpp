// Every bad input of the table, in the file list over the real scan: which rows it shows, what
// they hold, that the export stays well-formed, and that nothing blocks the list.

#include <QtCore/QXmlStreamReader>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "bad_inputs.h"
#include "engine/log.h"
#include "platform/runtime/log_file.h"
#include "tests/support/dac_override.h"
#include "tests/support/fake_platform_services.h"
#include "tests/support/list_window_support.h"

namespace {

using namespace tavlero_test;

class BadInputsList : public CListWindowFixture {
protected:
    void TearDown() override {
        CListWindowFixture::TearDown();
        // Qt cannot name a file whose name is not valid UTF-8, so it could not remove it.
        std::error_code ec;
        std::filesystem::remove_all(m_temp.Path(), ec);
    }
    // The list over `scan` (the engine's own when empty), its window made.
    void StartWith(ScanFunction scan) {
        m_list = std::make_unique<CTavleroList>(&m_parentHandle, std::move(scan));
        QWidget* view = m_list->Create(m_parent, nullptr);
        ASSERT_NE(view, nullptr);
        view->resize(880, 480);
        m_parent->show();
    }
    std::set<std::string> ShownPaths() const {
        std::set<std::string> paths;
        for (const LVItemData* item : m_list->Model().ShownItems()) paths.insert(item->strPath);
        return paths;
    }
    const LVItemData* Row(const std::string& name) const {
        for (const LVItemData* item : m_list->Model().ShownItems())
            if (item->strPath == m_dir + "/" + name) return item;
        return nullptr;
    }
};

TEST_F(BadInputsList, ShowsARowForExactlyTheCasesThatHaveOneAndBlocksOnNone) {
    const std::vector<BadInput> cases = MakeBadInputs(m_dir);
    {
        // The worker starts with the list: it too runs without the permission override.
        CDacOverrideDropped asAnyUser;
        StartWith({});
    }
    Fill(m_dir);
    ASSERT_TRUE(WaitForTotals()) << "the list never finished: a bad input blocked it";

    std::set<std::string> expected;
    for (const BadInput& c : cases)
        if (c.listRow) expected.insert(m_dir + "/" + c.name);
    EXPECT_EQ(ShownPaths(), expected);
    EXPECT_EQ(m_list->Model().Waiting(), 0) << "no file left unscanned";
    EXPECT_EQ(StatusTexts().back().rfind(std::to_string(expected.size()) + " files, ", 0), 0u)
        << StatusTexts().back();

    const LVItemData* good = Row(GoodFileName());
    ASSERT_NE(good, nullptr);
    const auto check = [&](const std::string& name) {
        const LVItemData* row = Row(name);
        EXPECT_NE(row, nullptr) << name;
        return row ? row : good;
    };
    // Cut or spoilt streams still make a row; the figures say what happened.
    EXPECT_LT(check("truncated.mp3")->result.frames, good->result.frames + 1);
    EXPECT_GE(check("junk.mp3")->result.syncErrors, 1);
    EXPECT_EQ(check("bigtag.mp3")->texts.encoder, good->texts.encoder);
    const LVItemData* free128 = check("free128.mp3");
    EXPECT_EQ(free128->texts.encoder, "--");
    EXPECT_EQ(free128->texts.sizeText, "--");
    EXPECT_EQ(free128->texts.quality, 0);
    EXPECT_EQ(check("layer1.mp3")->texts.typeText, "mpeg 1 layer I");
    EXPECT_EQ(check("layer2.mp3")->texts.typeText, "mpeg 1 layer II");
    EXPECT_EQ(check("mpeg25.mp3")->texts.frequencyText, "8000");
    EXPECT_EQ(check("sparse.mp3")->result.fileSize, kSparseSize);
    EXPECT_EQ(check("sparse.mp3")->texts.sizeText, "2500,000,000");
    // A name shows as valid text; the file is still opened by its own bytes.
    EXPECT_EQ(check("bad\xFF\xFE.mp3")->strName, "bad\uFFFD\uFFFD.mp3");
    EXPECT_EQ(check("bad\xFF\xFE.mp3")->result.frames, good->result.frames);
    EXPECT_EQ(check("two\nlines.mp3")->result.frames, good->result.frames);
}

// Dropped on the list, the same files give the same rows; a file in a sub-folder counts too.
TEST_F(BadInputsList, DroppedBadInputsGiveTheSameRows) {
    const std::vector<BadInput> cases = MakeBadInputs(m_dir);
    {
        CDacOverrideDropped asAnyUser;
        StartWith({});
    }
    std::vector<std::string> paths;
    std::set<std::string> expected;
    for (const BadInput& c : cases) {
        paths.push_back(m_dir + "/" + c.name);
        if (c.listRow || c.cli == CliOutcome::Scanned) expected.insert(paths.back());
    }
    SendMessage(m_list->GetHwnd(), AddFilesRequest{std::move(paths), 0});
    ASSERT_TRUE(WaitForTotals()) << "the list never finished: a dropped bad input blocked it";
    EXPECT_EQ(ShownPaths(), expected);
}

// Not even opened to be looked at, neither in a fill nor when dropped.
TEST_F(BadInputsList, APipeOrDeviceIsNeverOpened) {
    std::filesystem::create_directory(m_dir + "/../make");
    MakeBadInputs(m_dir + "/../make");
    COpenWatch watch;
    const std::vector<std::string> special =
        MakeSpecialFiles(m_dir, ReadBytes(m_dir + "/../make/" + GoodFileName()), watch);
    std::vector<std::string> paths = special;
    StartWith({});
    Fill(m_dir);
    ASSERT_TRUE(WaitForTotals());
    EXPECT_EQ(ShownPaths(), std::set<std::string>{m_dir + "/good.mp3"});
    m_received.clear();
    paths.push_back(m_dir + "/good.mp3");
    SendMessage(m_list->GetHwnd(), AddFilesRequest{std::move(paths), 0});
    ASSERT_TRUE(WaitForTotals());
    EXPECT_EQ(ShownPaths(), std::set<std::string>{m_dir + "/good.mp3"});
    EXPECT_EQ(watch.Opened(), std::vector<std::string>{});
    WatchSeesAnOpen(watch, special.front());
}

TEST_F(BadInputsList, TheExportOfEveryNameIsWellFormedXml) {
    MakeBadInputs(m_dir);
    StartWith({});
    Fill(m_dir);
    ASSERT_TRUE(WaitForTotals());
    const std::string target = m_dir + "/../export.xml";
    {
        CFakePlatformServices services;
        services.chooseExportPath = [&](QWidget*) { return target; };
        services.openFile = [](const std::string&) {};
        SendMessage(m_list->GetHwnd(), ExportRequest{});
    }

    QXmlStreamReader xml(QByteArray::fromStdString(ReadBytes(target)));
    std::set<std::string> names;
    int files = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QStringLiteral("file")) ++files;
        if (xml.isStartElement() && xml.name() == QStringLiteral("Nom"))
            names.insert(xml.readElementText().toStdString());
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(files, m_list->Model().Shown());
    for (const char* name :
         {"<a&b>\"c'.mp3", "bad\uFFFD\uFFFD.mp3", "two\nlines.mp3", "ctl\uFFFD\uFFFD.mp3"})
        EXPECT_EQ(names.count(name), 1u) << name;
}

// With the log on, what the list drops or marks leaves its file and the reason in the log.
TEST_F(BadInputsList, WithTheLogOnEveryFailureLeavesItsFileAndItsDetail) {
    const std::vector<BadInput> cases = MakeBadInputs(m_dir);
    const std::string config = m_dir + "/../config";
    std::filesystem::create_directory(config);
    ::setenv("TAVLERO_CONFIG_DIR", config.c_str(), 1);
    StartLogFile();
    g_bLogging = 1;
    StartWith({});
    Fill(m_dir);
    const bool finished = WaitForTotals();
    const std::string target = m_dir + "/no/such/folder.xml";
    std::vector<std::string> boxes;
    {
        CFakePlatformServices services;
        services.chooseExportPath = [&](QWidget*) { return target; };
        services.showMessageBox = [&](const std::string& text, const std::string&) {
            boxes.push_back(text);
        };
        SendMessage(m_list->GetHwnd(), ExportRequest{});
    }
    g_bLogging = 0;
    ::unsetenv("TAVLERO_CONFIG_DIR");
    ASSERT_TRUE(finished);

    const std::string log = ReadBytes(config + "/tavlero.log");
    const auto has = [&](const std::string& text) {
        EXPECT_NE(log.find(text), std::string::npos) << text << "\n" << log;
    };
    has("CListThread::OnProcess " + m_dir + "/free128.mp3\n");
    has("CListThread::SetupItem exception in CMp3File::ProcessFrames This file seems free format");
    has("Sync Error: " + m_dir + "/junk.mp3\n");
    for (const char* dropped : {"empty.mp3", "text.mp3", "free320.mp3"})
        has("CListThread::OnProcess " + m_dir + "/" + dropped + "\n");
    has("CTavleroList::OnBadFile\n");
    has("CTavleroList::OnExport Unable to write to file: " + target +
        ": No such file or directory");
    EXPECT_EQ(boxes, std::vector<std::string>{"Unable to write to file\n" + target +
                                              "\nNo such file or directory"});
}

// Between the listing and the scan one file goes, one shrinks to half and one to nothing: the
// scan, run at exactly that moment, shows what is there now.
TEST_F(BadInputsList, AFileThatVanishesOrShrinksAfterTheListingGetsTheOutcomeOfWhatIsLeft) {
    std::filesystem::create_directory(m_dir + "/../make");
    MakeBadInputs(m_dir + "/../make");
    const std::string good = ReadBytes(m_dir + "/../make/" + GoodFileName());
    for (const char* name : {"a.mp3", "gone.mp3", "half.mp3", "nothing.mp3"})
        WriteBytes(m_dir + "/" + name, good);
    StartWith([](const std::string& path, int limit, bool readAll, bool mono, CMp3File::sink* sink,
                 Mp3Result& result, Mp3Texts& texts) {
        const std::string name = path.substr(path.rfind('/') + 1);
        std::error_code ec;
        if (name == "gone.mp3") std::filesystem::remove(path, ec);
        if (name == "half.mp3")
            std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2, ec);
        if (name == "nothing.mp3") std::filesystem::resize_file(path, 0, ec);
        return ScanFile(path, limit, readAll, mono, sink, result, texts);
    });
    Fill(m_dir);
    ASSERT_TRUE(WaitForTotals());
    EXPECT_EQ(ShownPaths(), (std::set<std::string>{m_dir + "/a.mp3", m_dir + "/half.mp3"}));
    ASSERT_NE(Row("half.mp3"), nullptr);
    EXPECT_EQ(Row("half.mp3")->result.fileSize, std::int64_t(good.size() / 2));
    EXPECT_EQ(StatusTexts().back().rfind("2 files, ", 0), 0u) << StatusTexts().back();
}

// Stopping and refilling while the worker scans, a hundred times, with the folder changing in
// between: the list ends with one row per file now in the folder and nothing else (leaks are
// the leak checker's).
TEST_F(BadInputsList, AHundredStopsAndRefillsWhileScanningLeaveNoStaleRow) {
    std::filesystem::create_directory(m_dir + "/../make");
    MakeBadInputs(m_dir + "/../make");
    const std::string good = ReadBytes(m_dir + "/../make/" + GoodFileName());
    constexpr int kFiles = 40;
    const auto name = [](int i) { return "s" + std::to_string(100 + i) + ".mp3"; };
    for (int i = 0; i < kFiles; ++i) WriteBytes(m_dir + "/" + name(i), good);
    StartWith({});
    std::set<std::string> present;
    for (int i = 0; i < kFiles; ++i) present.insert(m_dir + "/" + name(i));
    for (int round = 0; round < 100; ++round) {
        // A file goes now and then, so rows of an earlier fill would show.
        if (round % 10 == 5) {
            const std::string gone = m_dir + "/" + name(round / 10);
            std::filesystem::remove(gone);
            present.erase(gone);
        }
        Fill(m_dir);
        for (int spin = 0; spin < round % 4; ++spin)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        if (round % 3 == 0) SendMessage(m_list->GetHwnd(), StopScanRequest{});
    }
    // Status texts of earlier fills may still be queued, so wait for the list itself: every
    // item of this fill scanned (or dropped), then the texts it posted on the way.
    Fill(m_dir);
    ASSERT_TRUE(WaitFor([&] { return m_list->Model().Waiting() == 0; }));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(ShownPaths(), present);
    EXPECT_EQ(m_list->Model().Shown(), int(present.size())) << "no row twice";
    EXPECT_EQ(m_list->Model().Items().size(), present.size()) << "no hidden leftover";
    EXPECT_EQ(StatusTexts().back().rfind(std::to_string(present.size()) + " files, ", 0), 0u);
}

}  // namespace
