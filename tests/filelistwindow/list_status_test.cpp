#include "filelist/window/list_status.h"

#include <gtest/gtest.h>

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

TEST(ListStatus, ProgressAndFrameLimitTexts) {
    EXPECT_EQ(ProgressText(1, 2), "1 read, 2 to go");
    EXPECT_EQ(ProgressText(0, 0), "0 read, 0 to go");
    EXPECT_EQ(FrameLimitText(1000), "Lire au moins   1000 Trames");
    EXPECT_EQ(FrameLimitText(70000), "Lire au moins   70000 Trames");
    EXPECT_EQ(FrameLimitText(0), "Lire toutes Trames");
}

}  // namespace
