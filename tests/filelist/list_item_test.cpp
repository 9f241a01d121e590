/*
 * Checks what a list item holds before a scan, how ids are handed out and how a path is cut into
 * folder and name. MakeListItem supplies the id and the path parts, while a default-built item has
 * only its empty values.
 */
#include "filelist/list_item.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

TEST(ListItem, FreshItemIsUnscannedAndEmpty) {
    const LVItemData item;
    EXPECT_FALSE(item.bScanned);
    EXPECT_EQ(item.nIcon, -1);
    EXPECT_EQ(item.texts.quality, -1);
    EXPECT_TRUE(item.texts.encoder.empty());
    EXPECT_TRUE(item.strQuality.empty());
    const Mp3Result zero{};
    EXPECT_EQ(std::memcmp(&item.result, &zero, sizeof zero), 0);
}

TEST(ListItem, IdsAreUniqueAndNeverZero) {
    std::set<std::uint64_t> ids;
    std::uint64_t last = 0;
    for (int i = 0; i < 1000; ++i) {
        const auto item = MakeListItem("/a/b.mp3");
        EXPECT_NE(item->nId, 0u);
        // Strictly rising ids cannot repeat. Each item is destroyed at the end of its pass, so an
        // id reused after deletion would fail here.
        EXPECT_GT(item->nId, last);
        last = item->nId;
        ids.insert(item->nId);
    }
    // Ids of deleted items are not given out again.
    EXPECT_EQ(ids.size(), 1000u);
}

TEST(ListItem, MakeListItemSplitsThePath) {
    struct Case {
        std::string path, folder, name;
    };
    // The cut is at the last slash. Directly below the root the folder stays "/", and without a
    // slash it is empty.
    const Case cases[] = {
        {"/music/album/01 Intro.mp3", "/music/album", "01 Intro.mp3"},
        {"/top.mp3", "/", "top.mp3"},
        {"relative.mp3", "", "relative.mp3"},
        {"./x/y.mp3", "./x", "y.mp3"},
        {"/music/Été.mp3", "/music", "Été.mp3"},
        // The name is shown as valid UTF-8; the path keeps the bytes to open the file with.
        {"/music/\xE9t\xE9.mp3", "/music", "\xEF\xBF\xBDt\xEF\xBF\xBD.mp3"},
    };
    for (const Case& c : cases) {
        const auto item = MakeListItem(c.path);
        EXPECT_EQ(item->strPath, c.path);
        EXPECT_EQ(item->strFolder, c.folder) << c.path;
        EXPECT_EQ(item->strName, c.name) << c.path;
    }
}

}  // namespace
