/*
 * Compares the texts of the list's status line and of its unreadable files with literal sentences,
 * without opening a window. Rows are bare LVItemData objects filled in by hand, so no file is read
 * and the path in them need not exist. Rows with a result feed the sums; rows marked unreadable
 * are only counted, at the end of the sentence.
 */
#include "filelist/window/list_status.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "filelist/list_item.h"

namespace {

struct FileFigures {
    std::int64_t size;
    int seconds;
    int kbps;
};

std::string Totals(const std::vector<FileFigures>& files) {
    // The unique_ptrs own the rows and shown borrows them, so items must outlive the TotalsText
    // call. Growth of the vector moves the pointers but not the rows, which keeps the borrowed
    // addresses valid.
    std::vector<std::unique_ptr<LVItemData>> items;
    std::vector<const LVItemData*> shown;
    for (const FileFigures& f : files) {
        items.push_back(MakeListItem("/music/x.mp3"));
        items.back()->result.fileSize = f.size;
        items.back()->result.duration = f.seconds;
        items.back()->result.avgBitrate = f.kbps;
        shown.push_back(items.back().get());
    }
    return TotalsText(shown);
}

TEST(ListStatus, TotalsText) {
    struct Case {
        const char* what;
        std::vector<FileFigures> files;
        const char* text;
    };
    // The unit turns to GB strictly above 1024 MB. The mean is weighted: (30*320 + 10*128) / 40 s
    // = 272, where a plain mean would give 224. A total duration of 0 leaves nothing to divide by
    // and gives 0.0.
    const Case cases[] = {
        {"one file", {{4404019, 183, 192}}, "1 file, 4.2 MB, 192.0 kbps"},
        {"no rows", {}, "0 files, 0.0 MB, 0.0 kbps"},
        {"exactly one GiB stays in MB", {{1073741824, 10, 128}}, "1 file, 1024.0 MB, 128.0 kbps"},
        {"above it in GB",
         {{1073741824, 10, 128}, {1073741824, 10, 128}},
         "2 files, 2.0 GB, 128.0 kbps"},
        {"mean weighted by duration",
         {{1000, 30, 320}, {1000, 10, 128}},
         "2 files, 0.0 MB, 272.0 kbps"},
        {"no duration gives 0 kbps", {{1048576, 0, 128}}, "1 file, 1.0 MB, 0.0 kbps"},
        // 3000 files of an hour at 320 kbit/s: the products sum far beyond 32 bits.
        {"long collections do not overflow", std::vector<FileFigures>(3000, {150000000, 3600, 320}),
         "3000 files, 419.1 GB, 320.0 kbps"},
    };
    for (const Case& c : cases) EXPECT_EQ(Totals(c.files), c.text) << c.what;
}

// The second argument of ProgressText is the rest, not the total. A limit of 0 means every frame
// and has its own wording; 70000 does not fit 16 bits and must still come out whole.
TEST(ListStatus, ProgressAndFrameLimitTexts) {
    EXPECT_EQ(ProgressText(1, 2), "1 read, 2 to go");
    EXPECT_EQ(ProgressText(0, 0), "0 read, 0 to go");
    EXPECT_EQ(FrameLimitText(1000), "Lire au moins   1000 Trames");
    EXPECT_EQ(FrameLimitText(70000), "Lire au moins   70000 Trames");
    EXPECT_EQ(FrameLimitText(0), "Lire toutes Trames");
}

TEST(ListStatus, ReasonsOfFilesListedWithoutAResult) {
    using Kind = UnreadableFile::Kind;
    // A known errno decides the French words, whatever the English text beside it; with errno 0
    // the text itself is translated.
    const struct {
        UnreadableFile file;
        const char* text;
    } cases[] = {
        {{Kind::NotMp3, 0, "", ""}, "pas un MP3"},
        {{Kind::Empty, 0, "", ""}, "vide"},
        {{Kind::Unreadable, EACCES, "Permission denied", ""},
         "illisible : Permission non accordée"},
        {{Kind::Unreadable, ENOENT, "No such file or directory", ""},
         "illisible : Aucun fichier ou dossier de ce nom"},
        {{Kind::Unreadable, EIO, "Input/output error", ""}, "illisible : Erreur d'entrée/sortie"},
        {{Kind::Unreadable, 0, "not a regular file", ""}, "illisible : pas un fichier ordinaire"},
    };
    for (const auto& c : cases) EXPECT_EQ(UnreadableReasonText(c.file), c.text) << c.text;
    // An errno the program has no words of its own for still says something.
    EXPECT_FALSE(FrenchErrorText(EXDEV).empty());
}

TEST(ListStatus, UnreadableRowsShowDashesAndCountApart) {
    BadFileNotice notice(42, UnreadableFile{UnreadableFile::Kind::Empty, 0, "", ""});
    const ScanDone done = UnreadableCompletion(notice);
    EXPECT_EQ(done.nId, 42u);
    ASSERT_TRUE(done.unreadable.has_value());
    EXPECT_EQ(done.unreadable->reason, "vide");
    for (const std::string* figure :
         {&done.texts.encoder, &done.texts.bitrateText, &done.texts.durationText,
          &done.texts.sizeText, &done.texts.framesText, &done.texts.completeText})
        EXPECT_EQ(*figure, "--");
    EXPECT_EQ(done.texts.quality, -1) << "no grade, so no colour";

    std::vector<std::unique_ptr<LVItemData>> items;
    std::vector<const LVItemData*> rows;
    // Rows 0 and 1 are readable, rows 2 to 4 are not.
    for (int i = 0; i < 5; ++i) {
        items.push_back(MakeListItem("/music/x.mp3"));
        items.back()->result.fileSize = 1048576;
        items.back()->result.duration = 10;
        items.back()->result.avgBitrate = 128;
        if (i >= 2) {
            // A file without a result adds nothing to the sums even when it has a size.
            items.back()->unreadable = UnreadableFile{};
            // If such a row were counted, 999 would pull the mean away from 128.
            items.back()->result.avgBitrate = 999;
        }
        rows.push_back(items.back().get());
    }
    // shown takes that many rows from the front. The "affichés sur" prefix appears only when
    // listed differs from it, and singular and plural are chosen separately for both counts.
    const struct {
        size_t shown;
        int listed;
        const char* text;
    } cases[] = {
        {2, 2, "2 files, 2.0 MB, 128.0 kbps"},
        {3, 3, "2 files, 2.0 MB, 128.0 kbps, 1 illisible"},
        {5, 5, "2 files, 2.0 MB, 128.0 kbps, 3 illisibles"},
        {5, 240, "5 affichés sur 240 : 2 files, 2.0 MB, 128.0 kbps, 3 illisibles"},
        {1, 240, "1 affiché sur 240 : 1 file, 1.0 MB, 128.0 kbps"},
        {0, 12, "0 affichés sur 12 : 0 files, 0.0 MB, 0.0 kbps"},
    };
    for (const auto& c : cases) {
        const std::vector<const LVItemData*> shown(rows.begin(), rows.begin() + c.shown);
        EXPECT_EQ(ListTotalsText(shown, c.listed), c.text);
    }
}

}  // namespace
