#pragma once
// The scan cache as the scanner and the window use it: look a file up before the engine reads
// it, keep what a fresh scan found. Safe to call from any number of threads: each reading
// thread gets a connection of its own, and one writer thread commits what is kept in batches,
// so other processes (the window and tavlero-scan at once) only ever wait for a short commit.
//
// The cache only ever holds copies: the caller always has the result it hands in, and any
// trouble with the file (cannot be written, damaged, another program's, locked) turns the
// cache off for the rest of the session, said once through TakeProblem.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cache/cache_connection.h"
#include "cache/file_identity.h"
#include "cache/scan_record.h"

// What a look-up found, handed back to Keep after a miss.
struct CacheLookup {
    std::optional<ScanRecord> record;      // set on a hit
    std::optional<FileIdentity> identity;  // the file as it was before the scan
    std::int64_t lookedAtNs = 0;
};

class CScanCache {
public:
    struct Settings {
        std::string file;                     // empty: CacheFilePath()
        int busyTimeoutMs = 5000;             // how long a commit waits for another process's
        std::size_t batchRows = 512;          // a commit at the latest after this many changes
        int batchDelayMs = 250;               // and this long after the first change of a batch
        std::function<std::int64_t()> clock;  // empty: the wall clock
    };
    // A file whose mtime is within this of when it was looked at may still have been changing
    // (coarse file-system clocks): its row is never a hit.
    static constexpr std::int64_t kSettleNs = 2'000'000'000;

    explicit CScanCache(Settings settings);
    CScanCache() : CScanCache(Settings{}) {}
    // Commits whatever is queued.
    ~CScanCache();
    CScanCache(const CScanCache&) = delete;
    CScanCache& operator=(const CScanCache&) = delete;

    bool Usable() const { return m_usable.load(); }
    // The problem that turned the cache off, the first time it is asked for; then none.
    std::optional<CacheProblem> TakeProblem();
    const std::string& File() const { return m_file; }

    // A hit needs the path, device, inode, size, mtime, ctime and options all equal and the
    // file settled; failing that, a row of the same device, inode, size and mtime under another
    // path is a move, and is taken over by the new path.
    CacheLookup Find(const std::string& path, std::uint64_t optionsKey);
    // After a miss: queues the fresh result for the writer.
    void Keep(const CacheLookup& lookup, std::uint64_t optionsKey, const ScanRecord& record);
    // After a folder was listed again: the rows under it (only those directly in it unless
    // `recursive`) of files that no longer exist are deleted. `listed` are the files found.
    void ForgetGone(const std::string& folder, bool recursive, std::vector<std::string> listed);
    // Waits until everything queued so far is committed (or the cache is off); look-ups after
    // it see those rows.
    void Flush();

    struct Cleared {
        bool done = false;
        std::int64_t rows = 0;
        std::int64_t bytes = 0;  // the paths and records removed
    };
    Cleared Clear();

    struct Counts {
        std::int64_t hits = 0, moves = 0, misses = 0, kept = 0;
    };
    Counts Statistics() const;

private:
    struct Change;
    class CReaderLease;
    void Disable(const CacheProblem& problem);
    std::int64_t Now() const;
    void Queue(Change change);
    void WriterLoop();
    void ReleaseSnapshots(std::chrono::milliseconds olderThan);
    static constexpr std::chrono::milliseconds kIdleSnapshot{500};
    bool Apply(std::vector<Change>& changes);
    bool ApplyForget(const Change& change);

    Settings m_settings;
    std::string m_file;
    std::atomic<bool> m_usable{false};

    std::mutex m_problemMutex;
    std::optional<CacheProblem> m_problem;
    bool m_problemTaken = false;

    std::mutex m_readersMutex;
    std::vector<std::unique_ptr<CCacheConnection>> m_readers;

    std::mutex m_writeMutex;  // the writer's connection, for the writer thread and Clear
    std::unique_ptr<CCacheConnection> m_writer;

    std::mutex m_queueMutex;
    std::condition_variable m_queueChanged;
    std::condition_variable m_committed;
    std::vector<Change> m_queue;
    std::uint64_t m_queuedCount = 0;
    std::uint64_t m_committedCount = 0;
    bool m_flushWanted = false;
    bool m_stop = false;
    std::thread m_thread;

    std::atomic<std::int64_t> m_hits{0}, m_moves{0}, m_misses{0}, m_kept{0};
};
