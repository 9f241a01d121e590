/*
 * Writes file lists to a temporary folder through WriteExport and checks both the outcome returned
 * and what is then on disk. The file name's extension picks the XML or the text document, and the
 * expected bytes come from the same builders that the export is compared with. Further tests
 * replace an older file, make a write fail midway and check the message for each outcome.
 */
#include "filelist/window/list_export.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "filelist/export_writers.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(ListExport, WritesTheDocumentTheExtensionNames) {
    TempFolder temp;
    const std::string dir = temp.Path();
    CColumnCatalogue catalogue;
    auto item = MakeListItem("/music/Rock & Roll.mp3");
    item->texts.quality = 2;
    item->bScanned = true;
    const std::vector<const LVItemData*> rows{item.get()};
    const std::vector<int> columns{kColumnName, kColumnQuality};

    struct Case {
        const char* name;
        ExportOutcome outcome;
        std::string content;  // empty: no file
    };
    // Extensions match in lower case only: list.XML is refused although list.xml is written.
    const Case cases[] = {
        {"list.xml", ExportOutcome::Written, BuildXmlExport(catalogue, columns, rows)},
        {"list.txt", ExportOutcome::Written, BuildTextExport(catalogue, columns, rows)},
        {"list.XML", ExportOutcome::UnrecognizedType, ""},
        {"list.CSV", ExportOutcome::UnrecognizedType, ""},
        {"list", ExportOutcome::UnrecognizedType, ""},
        {"missing/list.xml", ExportOutcome::Unwritable, ""},
    };
    for (const Case& c : cases) {
        const std::string path = dir + "/" + c.name;
        EXPECT_EQ(WriteExport(path, catalogue, columns, rows), c.outcome) << c.name;
        // A refused or failed export must not leave even an empty file.
        EXPECT_EQ(std::filesystem::exists(path), !c.content.empty()) << c.name;
        if (!c.content.empty()) {
            EXPECT_EQ(ReadBytes(path), c.content) << c.name;
        }
    }
    // A write that fails once the bytes reach the disk is a failure too.
    if (std::filesystem::exists("/dev/full")) {
        // Opening /dev/full works but writing to it fails for lack of space; the link gives it a
        // name ending in .xml, so the export gets as far as writing.
        std::filesystem::create_symlink("/dev/full", dir + "/full.xml");
        EXPECT_EQ(WriteExport(dir + "/full.xml", catalogue, columns, rows),
                  ExportOutcome::Unwritable);
    }
    EXPECT_NE(ReadBytes(dir + "/list.xml").find("<Nom>Rock &amp; Roll.mp3</Nom>"),
              std::string::npos);
    EXPECT_NE(ReadBytes(dir + "/list.xml").find("good"), std::string::npos);
}

TEST(ListExport, AnExistingFileIsEmptiedFirst) {
    TempFolder temp;
    const std::string path = temp.Path() + "/old.xml";
    // Far longer than the new document, so any old bytes left after its end would show.
    std::ofstream(path, std::ios::binary) << std::string(10000, 'x');
    CColumnCatalogue catalogue;
    ASSERT_EQ(WriteExport(path, catalogue, DefaultVisibleColumns(), {}), ExportOutcome::Written);
    EXPECT_EQ(ReadBytes(path), "<?xml version=\"1.0\"?>\r\n<tavelro>\r\n</tavelro>\r\n");
}

// A write cut short (here by a file-size limit, as a full disk would) fails and leaves the earlier
// export whole, not emptied or cut.
TEST(ListExport, AFailedWriteKeepsTheEarlierExport) {
    TempFolder temp;
    const std::string path = temp.Path() + "/old.txt";
    const std::string earlier(3000, 'x');
    std::ofstream(path, std::ios::binary) << earlier;
    CColumnCatalogue catalogue;
    // Owns the items while rows holds plain pointers to them; growing this vector moves the
    // owners, not the items, so the pointers stay valid.
    std::vector<std::unique_ptr<LVItemData>> items;
    std::vector<const LVItemData*> rows;
    for (int i = 0; i < 400; ++i) {
        items.push_back(MakeListItem("/music/song " + std::to_string(i) + ".mp3"));
        items.back()->bScanned = true;
        rows.push_back(items.back().get());
    }
    // The document must be well over the 4096 bytes allowed below, or the write would succeed and
    // the test prove nothing.
    ASSERT_GT(BuildTextExport(catalogue, DefaultVisibleColumns(), rows).size(), 8192u);

    // Passing the size limit raises SIGXFSZ, which ends the process by default; once ignored, the
    // write returns an error instead.
    const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit small = previous;
    // Only the soft limit goes down, so the process may raise it again without special rights.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The outcome is checked only after the limit and the signal are restored, because both apply
    // to the whole process.
    const ExportOutcome outcome = WriteExport(path, catalogue, DefaultVisibleColumns(), rows);
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousSignal);

    EXPECT_EQ(outcome, ExportOutcome::Unwritable);
    EXPECT_EQ(ReadBytes(path), earlier);
    // The one entry left is old.txt itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.Path()),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file left behind";
}

TEST(ListExport, FailureTexts) {
    EXPECT_EQ(ExportFailureText(ExportOutcome::UnrecognizedType), "Unrecognized filetype");
    EXPECT_EQ(ExportFailureText(ExportOutcome::Unwritable), "Unable to write to file");
    EXPECT_EQ(ExportFailureText(ExportOutcome::Written), "");
}

}  // namespace
