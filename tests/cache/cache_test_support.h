#pragma once
// What the cache tests share: a cache in a fresh folder, files with a chosen mtime, a record
// to keep, and raw SQL on the file beside the cache's own connections.

#include <sqlite3.h>

#include <cstdint>
#include <string>

#include "cache/scan_cache.h"
#include "tests/support/temp_folder.h"

namespace cache_test {

// A record that names its file, so a hit can be told to be the right one.
ScanRecord RecordNamed(const std::string& name);
// Writes the file and dates its mtime an hour back, so that it counts as settled.
void WriteSettled(const std::string& path, const std::string& bytes);
void SetMtime(const std::string& path, std::int64_t mtimeNs);
std::int64_t MtimeNs(const std::string& path);

CScanCache::Settings SettingsFor(const std::string& file);

// Looks the file up and keeps `record` after a miss; true for a hit.
bool FindOrKeep(CScanCache& cache, const std::string& path, std::uint64_t key,
                const ScanRecord& record);

// One statement's first column of its first row, as text ("" for none).
std::string QueryText(const std::string& file, const std::string& sql);
std::int64_t RowCount(const std::string& file);

}  // namespace cache_test
