/*
 * Makes and inspects what the cache tests work on: files with a chosen mtime, records that carry a
 * name, and direct queries on the database file. WriteSettled writes a file and then dates it back
 * through SetMtime. FindOrKeep flushes after a miss, so a row count taken next, over a separate
 * read-only connection, includes the new row.
 */
#include "tests/cache/cache_test_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace cache_test {

ScanRecord RecordNamed(const std::string& name) {
    ScanRecord record;
    record.texts.encoder = name;
    record.result.frames = 42;
    return record;
}

void SetMtime(const std::string& path, std::int64_t mtimeNs) {
    timespec times[2];
    times[0].tv_sec = 0;
    // Leaves the access time as it is.
    times[0].tv_nsec = UTIME_OMIT;
    // 1'500'000'002 ns becomes 1 s and 500'000'002 ns.
    times[1].tv_sec = static_cast<time_t>(mtimeNs / 1'000'000'000);
    times[1].tv_nsec = static_cast<long>(mtimeNs % 1'000'000'000);
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

std::int64_t MtimeNs(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return -1;
    return std::int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec;
}

void WriteSettled(const std::string& path, const std::string& bytes) {
    ASSERT_TRUE(WriteBytes(path, bytes)) << path;
    SetMtime(path, WallClockNs() - 3600ll * 1'000'000'000);
}

CScanCache::Settings SettingsFor(const std::string& file) {
    CScanCache::Settings settings;
    settings.file = file;
    settings.busyTimeoutMs = 2000;
    settings.batchDelayMs = 5;
    return settings;
}

bool FindOrKeep(CScanCache& cache, const std::string& path, std::uint64_t key,
                const ScanRecord& record) {
    const CacheLookup lookup = cache.Find(path, key);
    if (lookup.record) {
        EXPECT_EQ(lookup.record->texts.encoder, record.texts.encoder) << path;
        return true;
    }
    cache.Keep(lookup, key, record);
    cache.Flush();
    return false;
}

std::string QueryText(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string text;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(s, 0);
            text = t ? reinterpret_cast<const char*>(t) : "";
        }
        sqlite3_finalize(s);
    }
    // SQLite usually hands out a handle even when opening fails, so it is closed either way.
    sqlite3_close(db);
    return text;
}

std::int64_t RowCount(const std::string& file) {
    const std::string text = QueryText(file, "SELECT count(*) FROM scans");
    // A count always yields a row, so no text means the table could not be read: -1, as against 0
    // for an empty table.
    return text.empty() ? -1 : std::stoll(text);
}

}  // namespace cache_test
