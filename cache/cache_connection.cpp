#include "cache/cache_connection.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <thread>

#include "cache/cache_location.h"

namespace {

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// The folder and any missing parents, private to the user as a cache should be.
std::string MakeFolders(const std::string& folder) {
    std::string path;
    std::size_t at = 0;
    while (at != std::string::npos) {
        at = folder.find('/', at + 1);
        path = folder.substr(0, at);
        if (path.empty()) continue;
        if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return std::strerror(errno);
    }
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0) return std::strerror(errno);
    if (!S_ISDIR(st.st_mode)) return std::strerror(ENOTDIR);
    return {};
}

std::string FolderOf(const std::string& file) {
    const auto slash = file.rfind('/');
    return slash == std::string::npos ? std::string(".") : file.substr(0, slash);
}

void BindBytes(sqlite3_stmt* s, int index, const std::string& bytes) {
    sqlite3_bind_blob64(s, index, bytes.data(), bytes.size(), SQLITE_STATIC);
}

std::string ColumnBytes(sqlite3_stmt* s, int column) {
    const void* data = sqlite3_column_blob(s, column);
    const int size = sqlite3_column_bytes(s, column);
    return data ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size))
                : std::string();
}

std::int64_t AsSigned(std::uint64_t value) { return static_cast<std::int64_t>(value); }

}  // namespace

struct CCacheConnection::Statements {
    Statement byPath, byFile, pathsUnder, totals, put, remove, removeAll;
};

std::string CacheProblemLine(const CacheProblem& problem) {
    switch (problem.kind) {
        case CacheProblemKind::Unwritable:
            return "cache off: cannot write '" + problem.file + "': " + problem.detail;
        case CacheProblemKind::Damaged:
            return "cache off: '" + problem.file + "' is damaged: " + problem.detail;
        case CacheProblemKind::Foreign:
            return "cache off: '" + problem.file +
                   "' is not a scan cache of tavlero; left as it is";
        case CacheProblemKind::Locked:
            return "cache off: '" + problem.file + "' is locked: " + problem.detail;
    }
    return "cache off";
}

CCacheConnection::CCacheConnection(sqlite3* db, std::string file)
    : m_db(db), m_file(std::move(file)), m_statements(std::make_unique<Statements>()) {
    m_problem.file = m_file;
}

CCacheConnection::~CCacheConnection() {
    m_statements.reset();
    sqlite3_close_v2(m_db);
}

std::unique_ptr<CCacheConnection> CCacheConnection::Open(const std::string& file, int busyTimeoutMs,
                                                         bool setUp, CacheProblem& problem) {
    problem = CacheProblem{};
    problem.file = file;
    if (setUp) {
        if (std::string error = MakeFolders(FolderOf(file)); !error.empty()) {
            problem.kind = CacheProblemKind::Unwritable;
            problem.file = FolderOf(file);
            problem.detail = std::move(error);
            return nullptr;
        }
    }
    sqlite3* db = nullptr;
    // Each connection stays on one thread at a time, so SQLite's own locking is not needed.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int code = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    std::unique_ptr<CCacheConnection> connection(new CCacheConnection(db, file));
    if (code != SQLITE_OK) {
        connection->Fail(code);
        problem = connection->m_problem;
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    connection->m_busyTimeoutMs = busyTimeoutMs;
    sqlite3_busy_handler(db, &CCacheConnection::WaitWhileBusy, connection.get());
    // Pages read through a mapping rather than copied by a system call each; best effort.
    sqlite3_exec(db, "PRAGMA mmap_size=268435456", nullptr, nullptr, nullptr);
    CCacheConnection& c = *connection;
    if (setUp && !c.WhileLocked([&c] { return c.SetUp(); })) {
        problem = connection->m_problem;
        return nullptr;
    }
    // Reading the table's shape meets another program setting the file up, recovering its log
    // or checkpointing on its way out, and some of those say busy without waiting.
    if (!c.WhileLocked([&c] { return c.Prepare(); })) {
        problem = connection->m_problem;
        return nullptr;
    }
    return connection;
}

int CCacheConnection::WaitWhileBusy(void* self, int tries) {
    // Polled often: another program's writer frees the lock between its batches only for a
    // moment, and a waiter that sleeps long between looks may miss every such moment until
    // its timeout has passed.
    auto& connection = *static_cast<CCacheConnection*>(self);
    const auto now = std::chrono::steady_clock::now();
    // A wait begins at its first try, or after a pause longer than any sleep here.
    if (tries == 0 || now - connection.m_busyLastTry > std::chrono::milliseconds(100))
        connection.m_busySince = now;
    connection.m_busyLastTry = now;
    if (now - connection.m_busySince >= std::chrono::milliseconds(connection.m_busyTimeoutMs))
        return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(tries < 4 ? 1 : 2));
    return 1;
}

bool CCacheConnection::Fail(int code) {
    const int primary = code & 0xFF;
    m_problem.detail = sqlite3_errstr(code);
    if (m_db && sqlite3_extended_errcode(m_db) == code) m_problem.detail = sqlite3_errmsg(m_db);
    // The extended code tells one kind of lock or damage from another.
    if (code != primary) m_problem.detail += " (" + std::to_string(code) + ")";
    switch (primary) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            m_problem.kind = CacheProblemKind::Locked;
            break;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            m_problem.kind = CacheProblemKind::Damaged;
            break;
        default:
            m_problem.kind = CacheProblemKind::Unwritable;
            break;
    }
    return false;
}

bool CCacheConnection::Exec(const char* sql) {
    const int code = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    return code == SQLITE_OK || Fail(code);
}

bool CCacheConnection::IsOurs(bool& ours, bool& current) {
    // One statement, so one snapshot: another process may make the table in between.
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(m_db,
                                  "SELECT (SELECT application_id FROM pragma_application_id),"
                                  " (SELECT user_version FROM pragma_user_version),"
                                  " (SELECT count(*) FROM sqlite_schema)",
                                  -1, &raw, nullptr);
    Statement s(raw);
    if (code != SQLITE_OK) return Fail(code);
    code = sqlite3_step(s.get());
    if (code != SQLITE_ROW) return Fail(code);
    const std::int64_t applicationId = sqlite3_column_int64(s.get(), 0);
    const std::int64_t userVersion = sqlite3_column_int64(s.get(), 1);
    const std::int64_t objects = sqlite3_column_int64(s.get(), 2);
    ours = applicationId == kApplicationId;
    current = ours && userVersion == kSchemaVersion;
    if (!ours && (applicationId != 0 || objects != 0)) {
        m_problem.kind = CacheProblemKind::Foreign;
        m_problem.detail = "not a scan cache of this program";
        return false;
    }
    return true;
}

bool CCacheConnection::WhileLocked(const std::function<bool()>& attempt) {
    // Some locks are refused at once rather than waited for (changing the journal mode, the
    // shared-memory index while another program makes or recovers it): the attempt is made
    // again until the busy timeout has passed, so that programs sharing the file take turns.
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(m_busyTimeoutMs);
    for (;;) {
        if (attempt()) return true;
        if (m_problem.kind != CacheProblemKind::Locked || std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool CCacheConnection::SetUp() {
    // Another program's file is told apart before anything is written to it.
    bool ours = false, current = false;
    if (!IsOurs(ours, current)) return false;
    // The shared-memory index of the write-ahead log needs one machine's memory: on a network
    // file system the rollback journal takes its place.
    m_rollbackJournal = FolderIsOnNetwork(FolderOf(m_file));
    if (!Exec(m_rollbackJournal ? "PRAGMA journal_mode=DELETE" : "PRAGMA journal_mode=WAL"))
        return false;
    // A cache may lose its last commits in a power cut, never its consistency.
    if (!Exec("PRAGMA synchronous=NORMAL")) return false;
    if (current) return true;
    // Made or rebuilt under the write lock, asking again: another process may have been first.
    if (!Exec("BEGIN IMMEDIATE")) return false;
    if (!IsOurs(ours, current)) {
        Rollback();
        return false;
    }
    if (!current) {
        // A new file, or one of another version: made afresh.
        const std::string build =
            "DROP TABLE IF EXISTS scans;"
            "CREATE TABLE scans("
            " path BLOB NOT NULL UNIQUE,"
            " device INTEGER NOT NULL, inode INTEGER NOT NULL, size INTEGER NOT NULL,"
            " mtime_ns INTEGER NOT NULL, ctime_ns INTEGER NOT NULL,"
            " options INTEGER NOT NULL, scanned_ns INTEGER NOT NULL, record BLOB NOT NULL);"
            "CREATE INDEX scans_by_file ON scans(inode, device);"
            "PRAGMA application_id=" +
            std::to_string(kApplicationId) +
            ";PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";";
        if (!Exec(build.c_str())) {
            Rollback();
            return false;
        }
    }
    if (Commit()) return true;
    Rollback();
    return false;
}

bool CCacheConnection::Prepare() {
    auto prepare = [this](const char* sql, Statement& into) {
        sqlite3_stmt* raw = nullptr;
        const int code =
            sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        into.reset(raw);
        return code == SQLITE_OK || Fail(code);
    };
    Statements& s = *m_statements;
    return prepare(
               "SELECT device, inode, size, mtime_ns, ctime_ns, options, scanned_ns, record"
               " FROM scans WHERE path = ?1",
               s.byPath) &&
           prepare(
               "SELECT path, ctime_ns, options, scanned_ns, record FROM scans"
               " WHERE inode = ?1 AND device = ?2 AND size = ?3 AND mtime_ns = ?4 LIMIT 1",
               s.byFile) &&
           prepare("SELECT path FROM scans WHERE path >= ?1 AND path < ?2", s.pathsUnder) &&
           prepare("SELECT count(*), coalesce(sum(length(path) + length(record)), 0) FROM scans",
                   s.totals) &&
           prepare(
               "INSERT INTO scans(path, device, inode, size, mtime_ns, ctime_ns, options,"
               " scanned_ns, record) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)"
               " ON CONFLICT(path) DO UPDATE SET device = excluded.device,"
               " inode = excluded.inode, size = excluded.size, mtime_ns = excluded.mtime_ns,"
               " ctime_ns = excluded.ctime_ns, options = excluded.options,"
               " scanned_ns = excluded.scanned_ns, record = excluded.record",
               s.put) &&
           prepare("DELETE FROM scans WHERE path = ?1", s.remove) &&
           prepare("DELETE FROM scans", s.removeAll);
}

bool CCacheConnection::Step(sqlite3_stmt* statement, bool& gotRow) {
    auto once = [this, statement, &gotRow] {
        const int code = sqlite3_step(statement);
        gotRow = code == SQLITE_ROW;
        if (code == SQLITE_ROW || code == SQLITE_DONE) return true;
        sqlite3_reset(statement);
        return Fail(code);
    };
    // A statement that failed busy did nothing, so it is run again from the start.
    return once() || (m_problem.kind == CacheProblemKind::Locked && WhileLocked(once));
}

namespace {

constexpr int kReadsPerSnapshot = 512;
// A snapshot this old is renewed, so that rows another process committed are seen soon.
constexpr std::chrono::milliseconds kSnapshotAge{500};

}  // namespace

bool CCacheConnection::HoldSnapshot() {
    const auto now = std::chrono::steady_clock::now();
    if (!sqlite3_get_autocommit(m_db)) {
        if (++m_snapshotReads < kReadsPerSnapshot && now - m_snapshotSince < kSnapshotAge)
            return true;
        if (!Exec("COMMIT")) return false;
    }
    m_snapshotReads = 0;
    m_snapshotSince = now;
    return Exec("BEGIN");
}

void CCacheConnection::DropSnapshot() {
    if (!sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
}

bool CCacheConnection::SnapshotOlderThan(std::chrono::milliseconds age) const {
    return !sqlite3_get_autocommit(m_db) &&
           std::chrono::steady_clock::now() - m_snapshotSince >= age;
}

bool CCacheConnection::ByPath(const std::string& path, std::optional<CacheRow>& row) {
    sqlite3_stmt* s = m_statements->byPath.get();
    BindBytes(s, 1, path);
    bool got = false;
    const bool ok = Step(s, got);
    row.reset();
    if (ok && got) {
        CacheRow r;
        r.identity.path = path;
        r.identity.device = static_cast<std::uint64_t>(sqlite3_column_int64(s, 0));
        r.identity.inode = static_cast<std::uint64_t>(sqlite3_column_int64(s, 1));
        r.identity.size = sqlite3_column_int64(s, 2);
        r.identity.mtimeNs = sqlite3_column_int64(s, 3);
        r.identity.ctimeNs = sqlite3_column_int64(s, 4);
        r.optionsKey = static_cast<std::uint64_t>(sqlite3_column_int64(s, 5));
        r.scannedNs = sqlite3_column_int64(s, 6);
        r.record = ColumnBytes(s, 7);
        row = std::move(r);
    }
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return ok;
}

bool CCacheConnection::ByFile(const FileIdentity& identity, std::optional<CacheRow>& row) {
    sqlite3_stmt* s = m_statements->byFile.get();
    sqlite3_bind_int64(s, 1, AsSigned(identity.inode));
    sqlite3_bind_int64(s, 2, AsSigned(identity.device));
    sqlite3_bind_int64(s, 3, identity.size);
    sqlite3_bind_int64(s, 4, identity.mtimeNs);
    bool got = false;
    const bool ok = Step(s, got);
    row.reset();
    if (ok && got) {
        CacheRow r;
        r.identity = identity;
        r.identity.path = ColumnBytes(s, 0);
        r.identity.ctimeNs = sqlite3_column_int64(s, 1);
        r.optionsKey = static_cast<std::uint64_t>(sqlite3_column_int64(s, 2));
        r.scannedNs = sqlite3_column_int64(s, 3);
        r.record = ColumnBytes(s, 4);
        row = std::move(r);
    }
    sqlite3_reset(s);
    return ok;
}

bool CCacheConnection::PathsUnder(const std::string& prefix, std::vector<std::string>& paths) {
    paths.clear();
    if (prefix.empty()) return true;
    // Every byte string that starts with the prefix sorts between it and the prefix with its
    // last byte raised ("dir/" .. "dir0"); a prefix of 0xFF bytes has no such bound and is
    // never asked for.
    std::string end = prefix;
    while (!end.empty() && static_cast<unsigned char>(end.back()) == 0xFF) end.pop_back();
    if (end.empty()) return true;
    end.back() = static_cast<char>(static_cast<unsigned char>(end.back()) + 1);
    sqlite3_stmt* s = m_statements->pathsUnder.get();
    BindBytes(s, 1, prefix);
    BindBytes(s, 2, end);
    bool got = true, ok = true;
    while (ok && got) {
        ok = Step(s, got);
        if (ok && got) paths.push_back(ColumnBytes(s, 0));
    }
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return ok;
}

bool CCacheConnection::Totals(std::int64_t& rows, std::int64_t& bytes) {
    sqlite3_stmt* s = m_statements->totals.get();
    bool got = false;
    const bool ok = Step(s, got);
    rows = ok && got ? sqlite3_column_int64(s, 0) : 0;
    bytes = ok && got ? sqlite3_column_int64(s, 1) : 0;
    sqlite3_reset(s);
    return ok;
}

bool CCacheConnection::Begin() {
    return WhileLocked([this] { return Exec("BEGIN IMMEDIATE"); });
}

// A commit refused busy leaves the transaction open, to be tried again.
bool CCacheConnection::Commit() {
    return WhileLocked([this] { return Exec("COMMIT"); });
}

void CCacheConnection::Rollback() {
    if (!sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool CCacheConnection::Put(const CacheRow& row) {
    sqlite3_stmt* s = m_statements->put.get();
    BindBytes(s, 1, row.identity.path);
    sqlite3_bind_int64(s, 2, AsSigned(row.identity.device));
    sqlite3_bind_int64(s, 3, AsSigned(row.identity.inode));
    sqlite3_bind_int64(s, 4, row.identity.size);
    sqlite3_bind_int64(s, 5, row.identity.mtimeNs);
    sqlite3_bind_int64(s, 6, row.identity.ctimeNs);
    sqlite3_bind_int64(s, 7, AsSigned(row.optionsKey));
    sqlite3_bind_int64(s, 8, row.scannedNs);
    BindBytes(s, 9, row.record);
    bool got = false;
    const bool ok = Step(s, got);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return ok;
}

bool CCacheConnection::Delete(const std::string& path) {
    sqlite3_stmt* s = m_statements->remove.get();
    BindBytes(s, 1, path);
    bool got = false;
    const bool ok = Step(s, got);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return ok;
}

bool CCacheConnection::DeleteAll() {
    bool got = false;
    const bool ok = Step(m_statements->removeAll.get(), got);
    sqlite3_reset(m_statements->removeAll.get());
    return ok;
}

void CCacheConnection::Shrink() {
    sqlite3_exec(m_db, "VACUUM", nullptr, nullptr, nullptr);
    sqlite3_exec(m_db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
}
