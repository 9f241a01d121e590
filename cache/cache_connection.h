#pragma once
// One connection to the cache file: its statements, prepared once with bound parameters (no
// SQL is ever made from a path), and the file's set-up. Not shared between threads: the
// session gives each thread its own.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cache/file_identity.h"

struct sqlite3;
struct sqlite3_stmt;

// Why the cache cannot be used; the program goes on without it.
enum class CacheProblemKind { Unwritable, Damaged, Foreign, Locked };

struct CacheProblem {
    CacheProblemKind kind = CacheProblemKind::Unwritable;
    std::string file;    // the cache file (or its folder, when that cannot be made)
    std::string detail;  // the system's or SQLite's own words
};

// The problem in one fixed line, for the scanner's standard error and the window's log.
std::string CacheProblemLine(const CacheProblem& problem);

struct CacheRow {
    FileIdentity identity;
    std::uint64_t optionsKey = 0;
    std::int64_t scannedNs = 0;  // when the file was looked at for the scan
    std::string record;          // EncodeScanRecord's bytes
};

class CCacheConnection {
public:
    // Bumped whenever the table changes shape; a file of another version is built again.
    static constexpr int kSchemaVersion = 1;
    // Marks the file as this program's, so that another program's database is left alone.
    static constexpr int kApplicationId = 0x5441564C;

    // With `setUp` the folder is made, the journal mode chosen (write-ahead log, or the
    // rollback journal on a network file system) and the table made or rebuilt. None, and
    // `problem` filled in, when the file cannot be used.
    static std::unique_ptr<CCacheConnection> Open(const std::string& file, int busyTimeoutMs,
                                                  bool setUp, CacheProblem& problem);
    ~CCacheConnection();
    CCacheConnection(const CCacheConnection&) = delete;
    CCacheConnection& operator=(const CCacheConnection&) = delete;

    // A reader's look-ups share one snapshot of the file for a few hundred of them or a moment:
    // a read transaction of its own for each costs locks on the shared-memory index that the
    // threads of one process take in turn (four threads looked up slower than one). Call before
    // a look-up; DropSnapshot lets the file's log be recycled while the reader is idle.
    bool HoldSnapshot();
    void DropSnapshot();
    bool SnapshotOlderThan(std::chrono::milliseconds age) const;

    // Reads: false on an SQLite error (then Problem() says which).
    bool ByPath(const std::string& path, std::optional<CacheRow>& row);
    // A row of the same file under any path: same device, inode, size and mtime.
    bool ByFile(const FileIdentity& identity, std::optional<CacheRow>& row);
    // Every path that starts with `prefix` (a folder's name and its "/").
    bool PathsUnder(const std::string& prefix, std::vector<std::string>& paths);
    bool Totals(std::int64_t& rows, std::int64_t& bytes);

    // Writes, between Begin and Commit (Rollback on the way out of a failure).
    bool Begin();
    bool Commit();
    void Rollback();
    bool Put(const CacheRow& row);
    bool Delete(const std::string& path);
    bool DeleteAll();
    // Gives the freed pages back to the file system; best effort.
    void Shrink();

    const CacheProblem& Problem() const { return m_problem; }
    bool OnRollbackJournal() const { return m_rollbackJournal; }

private:
    CCacheConnection(sqlite3* db, std::string file);
    bool SetUp();
    // Runs `attempt` again while it fails locked, up to the busy timeout.
    bool WhileLocked(const std::function<bool()>& attempt);
    bool IsOurs(bool& ours, bool& current);
    bool Prepare();
    bool Exec(const char* sql);
    bool Fail(int code);
    static int WaitWhileBusy(void* self, int tries);
    bool Step(sqlite3_stmt* statement, bool& gotRow);

    sqlite3* m_db;
    std::string m_file;
    CacheProblem m_problem;
    bool m_rollbackJournal = false;
    int m_busyTimeoutMs = 0;
    std::chrono::steady_clock::time_point m_busySince, m_busyLastTry;
    int m_snapshotReads = 0;
    std::chrono::steady_clock::time_point m_snapshotSince;
    struct Statements;
    std::unique_ptr<Statements> m_statements;
};
