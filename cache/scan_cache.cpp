/*
 * Answers look-ups on the caller's thread through pooled reader connections, while changes pass
 * through m_queue to one writer thread that applies them in transactions. A look-up that misses
 * carries the file's identity on to Keep, which queues the new row. Two running totals, queued and
 * committed, let Flush know when its changes are through. A failed connection leads to Disable,
 * which turns the cache off for good and wakes those waiting. The writer connection is used only
 * under m_writeMutex once the thread runs.
 */
#include "cache/scan_cache.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <unordered_set>

#include "cache/cache_location.h"

// One queued write, applied in queue order. Forget reads folder, recursive and listed, and leaves
// row empty.
struct CScanCache::Change {
    enum class Kind { Put, Delete, Forget } kind = Kind::Put;
    CacheRow row;  // Put; Delete uses its path
    std::string folder;
    bool recursive = false;
    std::vector<std::string> listed;
};

// A reader connection for the life of one look-up, back to the pool afterwards.
class CScanCache::CReaderLease {
public:
    explicit CReaderLease(CScanCache& cache) : m_cache(cache) {
        {
            std::lock_guard lock(cache.m_readersMutex);
            if (!cache.m_readers.empty()) {
                m_connection = std::move(cache.m_readers.back());
                cache.m_readers.pop_back();
                return;
            }
        }
        CacheProblem problem;
        // Opened outside the pool's lock, so other look-ups are not held up. No set-up is asked
        // for, since the constructor's writer has done it before the cache becomes usable.
        m_connection =
            CCacheConnection::Open(cache.m_file, cache.m_settings.busyTimeoutMs, false, problem);
        if (!m_connection) cache.Disable(problem);
    }
    ~CReaderLease() {
        if (!m_connection) return;
        std::lock_guard lock(m_cache.m_readersMutex);
        // The connection goes back with its snapshot still held, so the next look-up can share it;
        // ReleaseSnapshots ends those left idle.
        m_cache.m_readers.push_back(std::move(m_connection));
    }
    CReaderLease(const CReaderLease&) = delete;
    CReaderLease& operator=(const CReaderLease&) = delete;
    CCacheConnection* operator->() const { return m_connection.get(); }
    explicit operator bool() const { return m_connection != nullptr; }

private:
    CScanCache& m_cache;
    std::unique_ptr<CCacheConnection> m_connection;
};

CScanCache::CScanCache(Settings settings) : m_settings(std::move(settings)) {
    m_file = m_settings.file.empty() ? CacheFilePath() : m_settings.file;
    if (m_file.empty()) {
        Disable({CacheProblemKind::Unwritable, "~/.cache", "no home folder"});
        return;
    }
    CacheProblem problem;
    m_writer = CCacheConnection::Open(m_file, m_settings.busyTimeoutMs, true, problem);
    if (!m_writer) {
        Disable(problem);
        return;
    }
    m_usable = true;
    // Started last, because the loop uses the writer and the other members from its first moment.
    m_thread = std::thread([this] { WriterLoop(); });
}

CScanCache::~CScanCache() {
    {
        std::lock_guard lock(m_queueMutex);
        m_stop = true;
    }
    m_queueChanged.notify_all();
    // WriterLoop leaves only once the queue is empty, so the join also waits for the last batch.
    if (m_thread.joinable()) m_thread.join();
}

std::optional<CacheProblem> CScanCache::TakeProblem() {
    std::lock_guard lock(m_problemMutex);
    if (!m_problem || m_problemTaken) return std::nullopt;
    m_problemTaken = true;
    return m_problem;
}

// Call without m_queueMutex or m_problemMutex held, as both are taken here. The first problem is
// the one kept. m_usable falls before the queue is emptied, so Queue, which checks it again under
// the lock, cannot add a change afterwards. Raising the committed total to the queued one, say
// from 7 to 10, frees a Flush waiting for changes that will not be written.
void CScanCache::Disable(const CacheProblem& problem) {
    {
        std::lock_guard lock(m_problemMutex);
        if (!m_problem) m_problem = problem;
    }
    m_usable = false;
    {
        std::lock_guard lock(m_queueMutex);
        m_queue.clear();
        m_committedCount = m_queuedCount;
    }
    m_committed.notify_all();
}

std::int64_t CScanCache::Now() const {
    return m_settings.clock ? m_settings.clock() : WallClockNs();
}

namespace {

bool SameFile(const FileIdentity& a, const FileIdentity& b) {
    return a.device == b.device && a.inode == b.inode && a.size == b.size && a.mtimeNs == b.mtimeNs;
}

bool Settled(const CacheRow& row) {
    // With an mtime of 10 s, a look at 11.5 s is too early and one at 12 s is enough. An mtime in
    // the future gives a negative difference and so never settles.
    return row.scannedNs - row.identity.mtimeNs >= CScanCache::kSettleNs;
}

}  // namespace

CacheLookup CScanCache::Find(const std::string& path, std::uint64_t optionsKey) {
    CacheLookup lookup;
    if (!Usable()) return lookup;
    lookup.identity = IdentifyFile(path);
    lookup.lookedAtNs = Now();
    // Without an identity nothing is counted, and Keep ignores the look-up.
    if (!lookup.identity) return lookup;
    const FileIdentity& file = *lookup.identity;
    CReaderLease reader(*this);
    if (!reader) return lookup;
    if (!reader->HoldSnapshot()) {
        Disable(reader->Problem());
        return lookup;
    }
    std::optional<CacheRow> row;
    if (!reader->ByPath(path, row)) {
        Disable(reader->Problem());
        return lookup;
    }
    if (row && SameFile(row->identity, file) && row->identity.ctimeNs == file.ctimeNs &&
        row->optionsKey == optionsKey && Settled(*row)) {
        // A record that does not decode is no hit; the search goes on, and after a miss Keep can
        // put a fresh one.
        lookup.record = DecodeScanRecord(row->record);
        if (lookup.record) {
            ++m_hits;
            return lookup;
        }
    }
    // Not under this path: the same file under another one is a move (a rename changes the
    // ctime, so that is not compared).
    std::optional<CacheRow> moved;
    if (!reader->ByFile(file, moved)) {
        Disable(reader->Problem());
        return lookup;
    }
    if (moved && moved->identity.path != path && moved->optionsKey == optionsKey &&
        Settled(*moved)) {
        lookup.record = DecodeScanRecord(moved->record);
        if (lookup.record) {
            ++m_moves;
            // Copied before the row is moved from, as the old path is needed below.
            const std::string oldPath = moved->identity.path;
            Change put;
            put.row = std::move(*moved);
            // The new path and ctime come in here, but scannedNs stays that of the original scan,
            // so Settled still judges by that look.
            put.row.identity = file;
            // Queued ahead of the delete: if a batch ends between the two, the file has two rows
            // for a while instead of none.
            Queue(std::move(put));
            // A second name of the same file (a hard link) keeps its row.
            const std::optional<FileIdentity> old = IdentifyFile(oldPath);
            if (!old || old->device != file.device || old->inode != file.inode) {
                Change drop;
                drop.kind = Change::Kind::Delete;
                drop.row.identity.path = oldPath;
                Queue(std::move(drop));
            }
            return lookup;
        }
    }
    ++m_misses;
    return lookup;
}

void CScanCache::Keep(const CacheLookup& lookup, std::uint64_t optionsKey,
                      const ScanRecord& record) {
    if (!Usable() || !lookup.identity) return;
    Change put;
    // The identity dates from before the scan, so a file rewritten meanwhile no longer matches its
    // row and is scanned again.
    put.row.identity = *lookup.identity;
    put.row.optionsKey = optionsKey;
    put.row.scannedNs = lookup.lookedAtNs;
    put.row.record = EncodeScanRecord(record);
    ++m_kept;
    Queue(std::move(put));
}

void CScanCache::ForgetGone(const std::string& folder, bool recursive,
                            std::vector<std::string> listed) {
    if (!Usable() || folder.empty()) return;
    Change forget;
    forget.kind = Change::Kind::Forget;
    forget.folder = folder;
    forget.recursive = recursive;
    forget.listed = std::move(listed);
    Queue(std::move(forget));
}

void CScanCache::Queue(Change change) {
    {
        std::lock_guard lock(m_queueMutex);
        if (!Usable()) return;
        m_queue.push_back(std::move(change));
        ++m_queuedCount;
    }
    // The writer waits for the first change of a batch, then for a full batch or its delay.
    m_queueChanged.notify_one();
}

void CScanCache::Flush() {
    std::unique_lock lock(m_queueMutex);
    // The totals only grow: with 40 queued and 25 committed this waits for 40, and changes queued
    // later do not prolong it.
    const std::uint64_t target = m_queuedCount;
    m_flushWanted = true;
    m_queueChanged.notify_one();
    m_committed.wait(lock, [&] { return m_committedCount >= target || !m_thread.joinable(); });
    lock.unlock();
    // Look-ups after this see what was just committed.
    ReleaseSnapshots(std::chrono::milliseconds(0));
}

void CScanCache::ReleaseSnapshots(std::chrono::milliseconds olderThan) {
    // Holding the pool's lock keeps a look-up from borrowing a reader while its snapshot is
    // dropped. Readers on loan are not in the list.
    std::lock_guard lock(m_readersMutex);
    for (const auto& reader : m_readers)
        if (reader->SnapshotOlderThan(olderThan)) reader->DropSnapshot();
}

void CScanCache::WriterLoop() {
    std::unique_lock lock(m_queueMutex);
    for (;;) {
        if (!m_queueChanged.wait_for(lock, kIdleSnapshot,
                                     [&] { return m_stop || !m_queue.empty(); })) {
            // Nothing to write: readers left idle let go of their snapshots, so that the log
            // can start over (another process may be writing).
            lock.unlock();
            ReleaseSnapshots(kIdleSnapshot);
            lock.lock();
            continue;
        }
        if (m_queue.empty() && m_stop) break;
        // Gather a batch: one commit for many rows costs about what one costs alone.
        m_queueChanged.wait_for(lock, std::chrono::milliseconds(m_settings.batchDelayMs), [&] {
            return m_stop || m_flushWanted || m_queue.size() >= m_settings.batchRows;
        });
        std::vector<Change> batch;
        // Takes everything queued, so a batch may be larger than batchRows.
        batch.swap(m_queue);
        m_flushWanted = false;
        const std::uint64_t upTo = m_committedCount + batch.size();
        // Callers can go on queueing during the commit. Letting go here also avoids a deadlock
        // with Clear, which holds m_writeMutex when Disable asks for m_queueMutex.
        lock.unlock();
        std::optional<CacheProblem> failed;
        {
            std::lock_guard write(m_writeMutex);
            if (!Apply(batch)) failed = m_writer->Problem();
        }
        if (failed) Disable(*failed);
        lock.lock();
        // Disable may have moved the total further: with 100 committed, a batch of 30 and 5 queued
        // since, it sets 135, and upTo's 130 must not pull that back.
        m_committedCount = std::max(m_committedCount, upTo);
        m_committed.notify_all();
    }
}

// The batch is one transaction, so a failed change undoes those before it. When the cache is off
// the changes are dropped and this counts as success.
bool CScanCache::Apply(std::vector<Change>& changes) {
    if (changes.empty() || !Usable()) return true;
    if (!m_writer->Begin()) return false;
    for (const Change& change : changes) {
        bool ok = true;
        switch (change.kind) {
            case Change::Kind::Put:
                ok = m_writer->Put(change.row);
                break;
            case Change::Kind::Delete:
                ok = m_writer->Delete(change.row.identity.path);
                break;
            case Change::Kind::Forget:
                ok = ApplyForget(change);
                break;
        }
        if (!ok) {
            m_writer->Rollback();
            return false;
        }
    }
    if (m_writer->Commit()) return true;
    m_writer->Rollback();
    return false;
}

bool CScanCache::ApplyForget(const Change& change) {
    std::string prefix = change.folder;
    while (prefix.size() > 1 && prefix.back() == '/') prefix.pop_back();
    // The closing slash keeps "/music2/a.mp3" out when the folder is "/music"; the root already
    // ends in one.
    if (prefix != "/") prefix += '/';
    std::vector<std::string> paths;
    if (!m_writer->PathsUnder(prefix, paths)) return false;
    const std::unordered_set<std::string> listed(change.listed.begin(), change.listed.end());
    for (const std::string& path : paths) {
        // A listed file was just seen, which saves a stat.
        if (listed.count(path)) continue;
        // For "/music/" the search starts at 7: "/music/a.mp3" has no further slash, while
        // "/music/live/b.mp3" has one at 11 and is skipped.
        if (!change.recursive && path.find('/', prefix.size()) != std::string::npos) continue;
        // Only a file that is gone: one the listing left out (another type, a hidden folder)
        // may be asked for again.
        struct stat st {};
        // Other errors, such as a denied folder, do not show that the file is gone, so its row
        // stays.
        if (stat(path.c_str(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR)) continue;
        if (!m_writer->Delete(path)) return false;
    }
    return true;
}

CScanCache::Cleared CScanCache::Clear() {
    Cleared cleared;
    if (!Usable()) return cleared;
    // Changes already queued go in first, or the writer would put them back after the clearing.
    Flush();
    std::lock_guard write(m_writeMutex);
    if (!Usable()) return cleared;
    // The totals are read in the transaction that deletes, so they match what is removed.
    if (!m_writer->Begin() || !m_writer->Totals(cleared.rows, cleared.bytes) ||
        !m_writer->DeleteAll() || !m_writer->Commit()) {
        m_writer->Rollback();
        Disable(m_writer->Problem());
        // A fresh value, because Totals may have filled in numbers for rows that were not removed.
        return Cleared{};
    }
    m_writer->Shrink();
    cleared.done = true;
    return cleared;
}

CScanCache::Counts CScanCache::Statistics() const {
    // Each counter is read by itself, so the four may not agree while look-ups are running.
    return {m_hits.load(), m_moves.load(), m_misses.load(), m_kept.load()};
}
