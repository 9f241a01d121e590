// The file list window over its scan cache: a refill shows what the first fill showed, "Vider
// le cache" says what it removed, and a cache that cannot be used is said once, after the
// totals, while the list fills as without it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QtWidgets/QPushButton>
#include <cstdlib>
#include <string>
#include <vector>

#include "cache/file_identity.h"
#include "filelist/window/tavlero_list.h"
#include "options/options_sheet.h"
#include "tests/support/list_window_support.h"

namespace {

using namespace tavlero_test;

const std::string kCorpus = TAVLERO_CORPUS_DIR;
const char* const kOff = "Cache des analyses désactivé";

// Puts the environment's cache folder back after each test, so a test may point TAVLERO_CACHE_DIR
// at a place of its own.
class ListCacheWindowTest : public CListWindowFixture {
protected:
    void SetUp() override {
        CListWindowFixture::SetUp();
        const char* old = std::getenv("TAVLERO_CACHE_DIR");
        // Copied into a string because a later setenv may invalidate the pointer getenv gave; null
        // cannot build a string, hence the empty one.
        m_oldCache = old ? old : "";
    }
    void TearDown() override {
        CListWindowFixture::TearDown();
        ::setenv("TAVLERO_CACHE_DIR", m_oldCache.c_str(), 1);
    }
    // Two MP3 files and one that is not, dated an hour back so the cache trusts them.
    void MakeFiles() {
        for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
                 {"real/mutagen/silence-44-s.mp3", "a.mp3"},
                 {"real/mutagen/silence-44-s-mpeg2.mp3", "b.mp3"},
                 {"real/mutagen/no-tags.mp3", "c.mp3"}}) {
            const std::string path = m_dir + "/" + to;
            ASSERT_TRUE(WriteBytes(path, ReadBytes(kCorpus + "/" + from)));
            // The first entry is the access time, left as it is; the second sets the modification
            // time 3600 seconds back.
            timespec times[2] = {{0, UTIME_OMIT}, {time(nullptr) - 3600, 0}};
            ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        }
    }
    // Joins the displayed texts with the raw frame count and the number of problems, so that
    // comparing two fills also catches a difference in the results behind the cells.
    std::vector<std::string> Shown() const {
        std::vector<std::string> rows;
        for (const LVItemData* item : m_list->Model().ShownItems())
            rows.push_back(item->strName + " " + item->texts.encoder + " " +
                           item->texts.bitrateText + " " + item->texts.framesText + " " +
                           std::to_string(item->result.frames) + " " +
                           std::to_string(item->integrity.problems.size()));
        return rows;
    }
    // Counts the status texts that hold the words, not the occurrences: each text adds 0 or 1.
    std::size_t Said(const std::string& words) const {
        std::size_t n = 0;
        for (const std::string& text : StatusTexts()) n += text.find(words) != std::string::npos;
        return n;
    }

    std::string m_oldCache;
};

TEST_F(ListCacheWindowTest, ARefillShowsWhatTheFirstShowedAndClearingSaysWhatWent) {
    ::setenv("TAVLERO_CACHE_DIR", (m_temp.Path() + "/cache").c_str(), 1);
    MakeFiles();
    Start({}, /*realScan=*/true);
    Fill(m_dir);
    ASSERT_TRUE(WaitForTotals());
    const std::vector<std::string> first = Shown();
    // c.mp3 holds no MP3 audio, so it gets no row here, yet it takes a row in the cache, as the
    // count of 3 below shows.
    ASSERT_EQ(first.size(), 2u);
    // Forgets the messages of the first fill, so that those looked at next belong to the refill.
    m_received.clear();
    Fill(m_dir);
    ASSERT_TRUE(WaitForTotals());
    EXPECT_EQ(Shown(), first);
    EXPECT_EQ(Said(kOff), 0u);

    // The two files and the one that is not MP3.
    const CScanCache::Cleared cleared = m_list->ClearScanCache();
    EXPECT_TRUE(cleared.done);
    EXPECT_EQ(cleared.rows, 3);
    // Only a loose lower bound: the three rows together must take more bytes than three copies of
    // the folder's path.
    EXPECT_GT(cleared.bytes, 3 * static_cast<std::int64_t>(m_dir.size()));
    // The count is of rows removed by this call, so clearing again at once gives 0.
    EXPECT_EQ(m_list->ClearScanCache().rows, 0);
    m_received.clear();
    Fill(m_dir);
    ASSERT_TRUE(WaitForTotals());
    EXPECT_EQ(Shown(), first);
}

TEST_F(ListCacheWindowTest, ACacheThatCannotBeUsedIsSaidOnceAfterTheTotals) {
    // A folder cannot be made beneath a regular file, whatever the user's rights, so this cache
    // path fails for root as well.
    ASSERT_TRUE(WriteBytes(m_temp.Path() + "/plain-file", "x"));
    ::setenv("TAVLERO_CACHE_DIR", (m_temp.Path() + "/plain-file/cache").c_str(), 1);
    MakeFiles();
    Start({}, /*realScan=*/true);
    Fill(m_dir);
    // Waits for the notice itself, since it comes after the totals and a wait for those could end
    // too early.
    ASSERT_TRUE(WaitFor([&] { return Said(kOff) == 1; }));
    const std::vector<std::string> texts = StatusTexts();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_NE(texts[texts.size() - 2].find(" kbps"), std::string::npos) << "after the totals";
    EXPECT_NE(texts.back().find("plain-file"), std::string::npos) << texts.back();
    EXPECT_EQ(Shown().size(), 2u);
    Fill(m_dir);
    ASSERT_TRUE(WaitForTotals());
    // The messages were not cleared between the fills, so the count covers both; a notice for each
    // fill would make it 2.
    EXPECT_EQ(Said(kOff), 1u) << "said once";
    EXPECT_FALSE(m_list->ClearScanCache().done);
}

TEST_F(ListCacheWindowTest, TheGeneralPageOffersToEmptyTheCacheOutsideTheTabOrder) {
    Start({}, /*realScan=*/true);
    int changed = 0;
    m_list->InitOptionPages(&changed);
    COptionsSheet sheet;
    m_list->AddOptionPages(sheet);
    ASSERT_GT(sheet.PageCount(), 0);
    auto* button = sheet.Page(0)->findChild<QPushButton*>(QStringLiteral("clearCache"));
    ASSERT_NE(button, nullptr);
    // The ampersand only marks the shortcut letter, so the test accepts it anywhere in the text.
    EXPECT_EQ(button->text().remove(QLatin1Char('&')), QString::fromUtf8("Vider le cache"));
    // With ClickFocus the button takes the focus from the mouse but is skipped by the Tab key.
    EXPECT_EQ(button->focusPolicy(), Qt::ClickFocus);
}

}  // namespace
