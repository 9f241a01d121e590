// Every bad input of the table, given to tavlero-scan itself: what it prints, what it reports
// and that it ends, within a deadline, whatever it meets.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamReader>
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <thread>

#include "bad_inputs.h"
#include "bounded_run.h"
#include "cli/collect_files.h"
#include "cli/file_report.h"
#include "cli_test_support.h"
#include "filelist/utf8_text.h"

namespace {

// The files are made once and shared by the whole suite, so a test that deletes or cuts files must
// work in a CTempDir of its own.
class BadInputsCli : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = std::make_unique<CTempDir>();
        s_cases = MakeBadInputs(s_dir->Path());
    }
    static void TearDownTestSuite() {
        s_cases.clear();
        s_dir.reset();
    }
    static std::string At(const std::string& name) { return *s_dir / name; }

    // A document that does not parse is recorded as a failure and gives an empty array, so the
    // callers' loops then run zero times. ASSERT cannot be used here, because it returns without a
    // value.
    static QJsonArray Json(const BoundedRun& r) {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        return doc.array();
    }
    // The line tavlero-scan writes about a file.
    static std::string Line(const std::string& path, const std::string& message) {
        return "tavlero-scan: " + PrintableUtf8(path) + ": " + message + "\n";
    }

    static std::unique_ptr<CTempDir> s_dir;
    static std::vector<BadInput> s_cases;
};

std::unique_ptr<CTempDir> BadInputsCli::s_dir;
std::vector<BadInput> BadInputsCli::s_cases;

std::string Str(const QJsonObject& o, const char* key) { return o[key].toString().toStdString(); }
// A missing or non-numeric field gives -1, which no real count or size can be. JSON numbers pass
// through a double, which holds whole numbers exactly up to 2^53, far beyond the sizes used here.
long long Num(const QJsonObject& o, const char* key) {
    return static_cast<long long>(o[key].toDouble(-1));
}

TEST_F(BadInputsCli, AFolderScanGivesEveryCaseItsOutcomeAndEnds) {
    const BoundedRun r = RunScanBounded({"-r", "--format", "json", s_dir->Path()}, {60000, true});
    ASSERT_FALSE(r.timedOut) << "tavlero-scan blocked on a bad input";
    EXPECT_EQ(r.exitCode, 1) << "some files could not be scanned";

    std::map<std::string, QJsonObject> byPath;
    for (const QJsonValue& v : Json(r)) {
        const QJsonObject o = v.toObject();
        // emplace leaves an existing entry alone and says so in `second`; assigning through
        // operator[] would silently hide a path listed twice.
        EXPECT_TRUE(byPath.emplace(Str(o, "path"), o).second) << "listed twice: " << Str(o, "path");
    }
    std::string expectedErr;
    std::size_t listed = 0;
    for (const BadInput& c : s_cases) {
        SCOPED_TRACE(c.what);
        const std::string path = At(c.name);
        // JSON text has to be valid UTF-8, so the path is looked up in its converted form, not by
        // the bytes on disk.
        const auto it = byPath.find(ValidUtf8(path));
        // Skipped cases leave before `listed` is raised, so that it counts only the rows the
        // output should have.
        if (c.cli == CliOutcome::Skipped) {
            EXPECT_EQ(it, byPath.end()) << "not a regular file, yet listed";
            continue;
        }
        ++listed;
        ASSERT_NE(it, byPath.end()) << "missing from the output";
        // Skipped is already dealt with, so the last branch stands for Unreadable.
        const char* status = c.cli == CliOutcome::Scanned  ? "scanned"
                             : c.cli == CliOutcome::NotMp3 ? "not MP3"
                             : c.cli == CliOutcome::Failed ? "failed"
                                                           : "unreadable";
        EXPECT_EQ(Str(it->second, "status"), status);
        if (!c.message.empty()) {
            EXPECT_NE(r.err.find(Line(path, c.message)), std::string::npos) << r.err;
        }
    }
    // Following loop/up would list the same files again under longer paths, which the duplicate
    // check above cannot notice; the total does. This must also stay ahead of the lookups below,
    // since operator[] adds an empty entry for a path it does not find.
    EXPECT_EQ(byPath.size(), listed) << "nothing else is listed (no file twice through the loop)";
    // Each message is one line naming its file; nothing else is said.
    const auto messages = std::count_if(s_cases.begin(), s_cases.end(),
                                        [](const BadInput& c) { return !c.message.empty(); });
    // The table has five cases with a message (empty, text, noperm, free320 and free128), so
    // stderr must hold five line ends. Together with the searches above, this leaves no room for
    // an extra line.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), messages) << r.err;

    // What the rows hold.
    const QJsonObject good = byPath[At(GoodFileName())];
    // A row that is not there comes back as an empty object, whose numbers read as -1 and whose
    // texts are empty.
    const auto of = [&](const std::string& name) { return byPath[ValidUtf8(At(name))]; };
    EXPECT_EQ(Num(good, "syncErrors"), 0);
    EXPECT_LT(Num(of("truncated.mp3"), "frames"), Num(good, "frames"));
    EXPECT_EQ(Num(of("truncated.mp3"), "fileSize"), 30200);
    EXPECT_GE(Num(of("junk.mp3"), "syncErrors"), 1);
    EXPECT_EQ(Num(of("bigtag.mp3"), "frames"), Num(good, "frames")) << "the tag is looked behind";
    EXPECT_EQ(Num(of("bigtag.mp3"), "fileSize"),
              Num(good, "fileSize") + static_cast<long long>(kLeadingTagSize));
    EXPECT_EQ(Str(of("bigtag.mp3"), "encoder"), Str(good, "encoder"));
    const QJsonObject free128 = of("free128.mp3");
    for (const char* key : {"encoder", "modeText", "bitrateText", "sizeText"})
        EXPECT_EQ(Str(free128, key), "--") << key;
    EXPECT_EQ(Str(free128, "grade"), "bad");
    EXPECT_EQ(Str(of("layer1.mp3"), "typeText"), "mpeg 1 layer I");
    EXPECT_EQ(Str(of("layer2.mp3"), "typeText"), "mpeg 1 layer II");
    EXPECT_EQ(Num(of("mpeg25.mp3"), "sampleRate"), 8000);
    // 2,500,000,000 is above 2,147,483,647, the largest signed 32-bit value, so a size that passed
    // through a 32-bit int would not come back whole.
    EXPECT_EQ(Num(of("sparse.mp3"), "fileSize"), kSparseSize) << "no 32-bit size";
    EXPECT_EQ(Str(of("sparse.mp3"), "sizeText"), "2500,000,000");
    EXPECT_GT(Num(of("sparse.mp3"), "duration"), 0);
    for (const char* name :
         {"bad\xFF\xFE.mp3", "two\nlines.mp3", "<a&b>\"c'.mp3", "ctl\x01\x1B.mp3"})
        EXPECT_EQ(Num(of(name), "frames"), Num(good, "frames")) << "opened by its own bytes";
}

TEST_F(BadInputsCli, APathNamedOnTheCommandLineSaysWhyItIsNotScanned) {
    struct Case {
        const char* name;
        const char* line;  // after "PATH: "
    };
    // Met in a folder scan, the pipe, the device and the looping link are passed over in silence;
    // named directly, each is a failure with its reason. Nothing creates missing.mp3: it has to
    // stay out of the table.
    const Case cases[] = {
        {"pipe.mp3", "cannot read: not a regular file"},
        {"device.mp3", "cannot read: not a regular file"},
        {"self.mp3", "cannot read: Too many levels of symbolic links"},
        {"noperm.mp3", "cannot read: Permission denied"},
        {"missing.mp3", "cannot read: No such file or directory"},
        {"empty.mp3", "not MP3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BoundedRun r = RunScanBounded({At(c.name)}, {20000, true});
        ASSERT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitCode, 1);
        // With one path per run the whole of stderr is known, so it is compared for equality and a
        // second message would fail.
        EXPECT_EQ(r.err, Line(At(c.name), c.line));
    }
    // A folder named .mp3 is a folder: scanned as one, and said to hold nothing.
    const BoundedRun r = RunScanBounded({At("folder.mp3")});
    EXPECT_EQ(r.exitCode, 0) << "an empty folder is no failure";
    EXPECT_NE(r.err.find(At("folder.mp3") + ": no file of the types"), std::string::npos) << r.err;
}

// Not even opened to be looked at: opening a FIFO can block, opening a device can act on it.
TEST_F(BadInputsCli, APipeOrDeviceIsNeverOpened) {
    CTempDir tmp;
    COpenWatch watch;
    // The watch is set once the files are complete, so the opens made in writing them are not
    // counted against the program.
    const std::vector<std::string> special =
        MakeSpecialFiles(tmp.Path(), ReadBytes(At(GoodFileName())), watch);
    EXPECT_EQ(RunScanBounded({"-r", tmp.Path()}, {20000}).exitCode, 0) << "skipped, no failure";
    std::vector<std::string> named = special;
    // A file that can be scanned goes along with the special ones, so the exit code of 1 comes
    // from the special files although real work was done too.
    named.push_back(tmp / "good.mp3");
    const BoundedRun r = RunScanBounded(named, {20000});
    EXPECT_EQ(r.exitCode, 1);
    for (const std::string& path : special)
        EXPECT_NE(r.err.find(path + ": cannot read: not a regular file\n"), std::string::npos);
    // One call covers both runs, as events queue up until they are read. It has to come before the
    // next line, which opens a watched file itself.
    EXPECT_EQ(watch.Opened(), std::vector<std::string>{});
    // An empty list would also come from a watch that does not work; this deliberate open shows
    // that it does.
    WatchSeesAnOpen(watch, special.front());
}

TEST_F(BadInputsCli, TheXmlDocumentStaysWellFormedForEveryName) {
    const BoundedRun r = RunScanBounded({"-r", "--format", "xml", s_dir->Path()}, {60000, true});
    ASSERT_FALSE(r.timedOut);
    QXmlStreamReader xml(QByteArray::fromStdString(r.out));
    int files = 0;
    std::vector<std::string> names;
    while (!xml.atEnd()) {
        xml.readNext();
        // readElementText below moves the reader on to the end of the Nom element, so the loop
        // carries on behind the name.
        if (xml.isStartElement() && xml.name() == QStringLiteral("file")) ++files;
        if (xml.isStartElement() && xml.name() == QStringLiteral("Nom"))
            names.push_back(xml.readElementText().toStdString());
    }
    // atEnd() is also true once an error has stopped the reader, so only this check tells a
    // complete document from a broken one.
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString() << "\n" << r.out;
    // Unlike the JSON output, the XML has no entry for files that are not MP3 or cannot be read.
    const auto rows = std::count_if(s_cases.begin(), s_cases.end(), [](const BadInput& c) {
        return c.cli == CliOutcome::Scanned || c.cli == CliOutcome::Failed;
    });
    EXPECT_EQ(files, rows);
    // The names a reader gets back: special characters whole, what XML cannot hold replaced.
    for (const char* name :
         {"<a&b>\"c'.mp3", "bad\uFFFD\uFFFD.mp3", "two\nlines.mp3", "ctl\uFFFD\uFFFD.mp3"}) {
        // The bytes 0x01 and 0x1B are not allowed in XML 1.0, so each comes back as U+FFFD; the
        // newline is allowed and survives.
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
}

// Between the listing and the scan, a file goes or shrinks: the scan of the listed targets
// tells which, and goes on. (The same steps tavlero-scan takes, one at a time.)
TEST_F(BadInputsCli, AFileThatVanishesOrShrinksAfterTheListingIsReportedAndTheRestGoOn) {
    CTempDir tmp;
    const std::string good = ReadBytes(At(GoodFileName()));
    for (const char* name : {"a.mp3", "gone.mp3", "half.mp3", "nothing.mp3"})
        EXPECT_TRUE(WriteBytes(tmp / name, good));
    const CollectedTargets listed = CollectScanTargets({tmp.Path()}, false, ".mp3;");
    // All four must be in the list before the folder changes; otherwise the scans below would not
    // meet the race being tested.
    ASSERT_EQ(listed.targets.size(), 4u);
    std::filesystem::remove(tmp / "gone.mp3");
    std::filesystem::resize_file(tmp / "half.mp3", good.size() / 2);
    std::filesystem::resize_file(tmp / "nothing.mp3", 0);

    std::map<std::string, FileReport> reports;
    // Reports are keyed by what follows the last slash, so a target ending in "/gone.mp3" is found
    // as "gone.mp3".
    for (const ScanTarget& t : listed.targets)
        reports[t.path.substr(t.path.rfind('/') + 1)] = ScanOneTarget(t, ScanRules{});
    EXPECT_EQ(reports["a.mp3"].status, FileStatus::Scanned);
    EXPECT_EQ(reports["gone.mp3"].status, FileStatus::Unreadable);
    // The slash binds tighter than the plus, so the path is joined first and the message is then
    // added to it.
    EXPECT_EQ(ReportProblemLine(reports["gone.mp3"]),
              tmp / "gone.mp3" + ": cannot read: No such file or directory");
    EXPECT_EQ(reports["half.mp3"].status, FileStatus::Scanned);
    // The size reported is that at the scan, not at the listing.
    EXPECT_EQ(reports["half.mp3"].result.fileSize, std::int64_t(good.size() / 2));
    // An empty file still opens, so it counts as not MP3, where the deleted one is unreadable.
    EXPECT_EQ(reports["nothing.mp3"].status, FileStatus::NotMp3);
    EXPECT_EQ(ReportProblemLine(reports["nothing.mp3"]), tmp / "nothing.mp3" + ": not MP3");
}

// The same race against the program itself, at whatever moment it falls: every file is either
// scanned or reported by name, and the program ends.
TEST_F(BadInputsCli, FilesDeletedAndCutWhileTheProgramRunsNeverStopIt) {
    CTempDir tmp;
    const std::string good = ReadBytes(At(GoodFileName()));
    constexpr int kFiles = 300;
    const auto name = [](int i) { return "f" + std::to_string(1000 + i) + ".mp3"; };
    for (int i = 0; i < kFiles; ++i) EXPECT_TRUE(WriteBytes(tmp / name(i), good));
    std::atomic<bool> stop{false};
    std::thread spoiler([&] {
        // By remainder of i / 3, files are deleted (0), cut (1) or left whole (2), from the last
        // name to the first.
        for (int i = kFiles - 1; i >= 0 && !stop; --i) {
            // The overloads taking an error code do not throw on a file system error; an exception
            // leaving the thread would end the whole test program.
            std::error_code ec;
            if (i % 3 == 0) std::filesystem::remove(tmp / name(i), ec);
            // The new length runs from 0 to 582 bytes: file 298 has remainder 4 by 7 and is cut to
            // 388, file 7 to nothing.
            if (i % 3 == 1)
                std::filesystem::resize_file(tmp / name(i), std::uintmax_t(i % 7) * 97, ec);
            // The pauses add up to at least 60 ms over 300 files, which spreads the changes over
            // the run.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    const BoundedRun r = RunScanBounded({"--format", "json", "-j", "2", tmp.Path()});
    // The thread is stopped and joined before the first ASSERT, since an ASSERT returns at once
    // and destroying a thread still joinable ends the program.
    stop = true;
    spoiler.join();
    ASSERT_FALSE(r.timedOut);
    // Both codes are right, depending on whether a change hit a listed file in time. A file
    // deleted before the listing has no row and is no failure.
    ASSERT_TRUE(r.exitCode == 0 || r.exitCode == 1) << r.exitCode << "\n" << r.err;
    int reported = 0;
    for (const QJsonValue& v : Json(r)) {
        const QJsonObject o = v.toObject();
        const std::string status = Str(o, "status");
        if (status == "scanned") continue;
        ++reported;
        EXPECT_TRUE(status == "not MP3" || status == "unreadable" || status == "failed") << status;
        EXPECT_NE(r.err.find(Str(o, "path") + ": "), std::string::npos) << "said on stderr";
    }
    // These names hold no newline, so one line per reported row means that nothing else was said.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), reported) << r.err;
}

}  // namespace
