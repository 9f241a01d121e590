// The list worker over the scan cache: a second session of the window gets from the cache, for
// every file, exactly the notice the engine gave the first; a fake scan never touches it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "cache/scan_record.h"
#include "scan/list_thread.h"
#include "tests/scan/scan_test_support.h"

namespace {

const std::string kCorpus = TAVLERO_CORPUS_DIR;

std::vector<ScanItem> CorpusItems() {
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kCorpus + "/real"))
        if (entry.is_regular_file() && entry.path().extension() == ".mp3")
            paths.push_back(entry.path().string());
    std::sort(paths.begin(), paths.end());
    std::vector<ScanItem> items;
    for (const std::string& path : paths) {
        ScanItem item;
        item.nId = items.size() + 1;
        item.strPath = path;
        items.push_back(std::move(item));
    }
    return items;
}

// What a session of the list was told, one line per notice, in a form that compares whole.
std::vector<std::string> Session(const std::vector<ScanItem>& items, unsigned frameLimit,
                                 CScanCache::Counts& counts) {
    NoticeRecorder list;
    std::vector<std::string> told;
    {
        CListThread thread(true);
        thread.SetListWindow(&list);
        EXPECT_TRUE(thread.PostItems(1, frameLimit, items));
        WaitUntilDrained(thread);
        const std::shared_ptr<CScanCache> cache = thread.ScanCache()->Get();
        EXPECT_TRUE(cache && cache->Usable());
        counts = cache->Statistics();
        cache->Flush();
        for (const RecordedNotice& n : list.Deliver()) {
            std::string line = std::to_string(n.message) + " " + std::to_string(n.id);
            if (n.done) {
                ScanRecord record;
                record.result = n.done->result;
                record.texts = n.done->texts;
                record.integrity = n.done->integrity;
                line += " " + EncodeScanRecord(record);
            }
            told.push_back(std::move(line));
        }
        thread.SetListWindow(nullptr);
    }
    return told;
}

TEST(ListScanCache, ASecondSessionIsToldFromTheCacheWhatTheEngineToldTheFirst) {
    TempFolder dir("list-cache");
    ::setenv("TAVLERO_CACHE_DIR", dir.Path().c_str(), 1);
    const std::vector<ScanItem> items = CorpusItems();
    ASSERT_GT(items.size(), 100u);
    for (unsigned frameLimit : {1000u, 0u}) {
        SCOPED_TRACE(frameLimit);
        CScanCache::Counts first, second;
        const std::vector<std::string> fresh = Session(items, frameLimit, first);
        const std::vector<std::string> cached = Session(items, frameLimit, second);
        ASSERT_EQ(fresh.size(), cached.size());
        for (std::size_t i = 0; i < fresh.size(); ++i)
            EXPECT_TRUE(fresh[i] == cached[i]) << items[i].strPath;
        EXPECT_EQ(first.hits, 0);
        // Every file the engine could open is a hit: the ones it gave up on are read again.
        EXPECT_GT(second.hits, static_cast<std::int64_t>(items.size()) * 9 / 10);
        EXPECT_EQ(second.hits + second.misses, static_cast<std::int64_t>(items.size()));
        EXPECT_EQ(second.kept, 0);
    }
}

TEST(ListScanCache, AScanOfATestsOwnHasNoCache) {
    CListThread thread(
        true, ScanFunction([](const std::string&, int, bool, bool, CMp3File::sink*, Mp3Result&,
                              Mp3Texts&) { return ScanOutcome::NotMp3; }));
    EXPECT_FALSE(thread.ScanCache());
}

}  // namespace
