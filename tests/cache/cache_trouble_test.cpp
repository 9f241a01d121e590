// The cache file in trouble: a folder that cannot be written, a damaged or foreign file, a
// file of another version, a lock held elsewhere, a process killed in a commit, and two
// processes writing at once. The program always works on; the cache says why it is off once.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "cache/cache_location.h"
#include "cache/scan_options_key.h"
#include "tests/cache/cache_test_support.h"
#include "tests/support/dac_override.h"

namespace {

using namespace cache_test;

// One key for all cases, made from the default options, so a lookup misses because of the file or
// the cache and not because of differing options.
const std::uint64_t kKey = ResultOptionsKey(ResultOptions{});

// Looks a file up and keeps a result: what a scan does, whatever state the cache is in.
void UseOnce(CScanCache& cache, const std::string& song) {
    // Keep needs the lookup that Find returned for the same file. The flush comes last, so that a
    // row or a write problem is there to be seen when the caller checks.
    const CacheLookup lookup = cache.Find(song, kKey);
    cache.Keep(lookup, kKey, RecordNamed("song"));
    cache.Flush();
}

// Taking the problem also clears it, so the first call must find it and the second must not, while
// the cache stays off.
void ExpectOffOnce(CScanCache& cache, CacheProblemKind kind) {
    const auto problem = cache.TakeProblem();
    // Stops here when there is no problem, since the lines below read it.
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->kind, kind) << problem->detail;
    EXPECT_FALSE(problem->detail.empty());
    EXPECT_FALSE(cache.Usable());
    EXPECT_FALSE(cache.TakeProblem()) << "said twice";
}

TEST(ScanCacheTrouble, AFolderThatCannotBeWrittenTurnsTheCacheOff) {
    TempFolder dir("cache-unwritable");
    WriteSettled(dir / "song.mp3", "bytes");
    ASSERT_TRUE(WriteBytes(dir / "plain-file", "x"));
    {
        // Below a plain file: no user can make that folder.
        CScanCache cache(SettingsFor(dir / "plain-file/tavlero/scan-cache.sqlite"));
        UseOnce(cache, dir / "song.mp3");
        ExpectOffOnce(cache, CacheProblemKind::Unwritable);
        // Once off, the cache answers every lookup here with a miss and reports a clear as not
        // done.
        EXPECT_FALSE(cache.Find(dir / "song.mp3", kKey).record);
        EXPECT_FALSE(cache.Clear().done);
    }
    {
        ASSERT_EQ(mkdir((dir / "locked").c_str(), 0500), 0);
        // Root passes over permission bits, so mode 0500 would not stop a test run as root. This
        // stands before the cache, so that it is in force when the cache first touches the folder.
        tavlero_test::CDacOverrideDropped asAnyUser;
        CScanCache cache(SettingsFor(dir / "locked/scan-cache.sqlite"));
        UseOnce(cache, dir / "song.mp3");
        ExpectOffOnce(cache, CacheProblemKind::Unwritable);
    }
    // The folder gets its write permission back before the temporary folder is cleared away.
    chmod((dir / "locked").c_str(), 0700);
}

TEST(ScanCacheTrouble, DamagedAndForeignFilesAreLeftAsTheyAre) {
    TempFolder dir("cache-foreign");
    WriteSettled(dir / "song.mp3", "bytes");
    struct Case {
        const char* name;
        std::string bytes;  // empty: a database of another program, made with SQL
        CacheProblemKind kind;
    };
    // The length 16 keeps the zero byte that ends SQLite's file signature; a plain string
    // constructor would stop before it. That file therefore begins like a database and goes on
    // with 90 bytes of junk.
    const Case cases[] = {
        {"text file", std::string(5000, 'z'), CacheProblemKind::Damaged},
        {"cut SQLite header", std::string("SQLite format 3\0", 16) + std::string(90, '\x01'),
         CacheProblemKind::Damaged},
        {"another program's database", "", CacheProblemKind::Foreign},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir / (std::string(c.name) + ".sqlite");
        if (c.bytes.empty()) {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
            // The other program's file has a version number as well, so its tables have to tell it
            // apart.
            ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE songs(title TEXT); PRAGMA user_version=1",
                                   nullptr, nullptr, nullptr),
                      SQLITE_OK);
            sqlite3_close(db);
        } else {
            ASSERT_TRUE(WriteBytes(file, c.bytes));
        }
        // Read after the other connection has closed and before the cache opens the file.
        const std::string before = ReadBytes(file);
        CScanCache cache(SettingsFor(file));
        UseOnce(cache, dir / "song.mp3");
        ExpectOffOnce(cache, c.kind);
        // Compared inside EXPECT_TRUE, so that a failure does not print the whole contents of both
        // files.
        EXPECT_TRUE(ReadBytes(file) == before) << "the file was changed";
    }
}

TEST(ScanCacheTrouble, AFileOfAnotherVersionIsBuiltAgain) {
    TempFolder dir("cache-version");
    const std::string file = dir / "scan-cache.sqlite";
    WriteSettled(dir / "song.mp3", "bytes");
    {
        // This session ends before the file is altered by hand below.
        CScanCache cache(SettingsFor(file));
        UseOnce(cache, dir / "song.mp3");
    }
    ASSERT_EQ(RowCount(file), 1);
    // One version above the current one, and 0, which is also what SQLite gives a database that
    // never set it. Each round ends by keeping a row, so the next has something to lose.
    for (int version : {CCacheConnection::kSchemaVersion + 1, 0}) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        const std::string sql = "PRAGMA user_version=" + std::to_string(version);
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        CScanCache cache(SettingsFor(file));
        EXPECT_TRUE(cache.Usable());
        EXPECT_FALSE(cache.TakeProblem());
        // 0 and not -1: the table is there again, but empty. A version change counts as no
        // problem, and the old rows are simply dropped.
        EXPECT_EQ(RowCount(file), 0);
        EXPECT_EQ(QueryText(file, "PRAGMA user_version"),
                  std::to_string(CCacheConnection::kSchemaVersion));
        UseOnce(cache, dir / "song.mp3");
    }
}

TEST(ScanCacheTrouble, ALockHeldElsewhereTurnsTheCacheOffAndTheScanGoesOn) {
    TempFolder dir("cache-locked");
    const std::string file = dir / "scan-cache.sqlite";
    WriteSettled(dir / "song.mp3", "bytes");
    { CScanCache made(SettingsFor(file)); }
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
    // The lock is held by this second connection until its ROLLBACK further down.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    CScanCache::Settings settings = SettingsFor(file);
    // Instead of the usual 2000, so that waiting for a lock that will not be released does not
    // hold up the test.
    settings.busyTimeoutMs = 100;
    {
        CScanCache cache(settings);
        const CacheLookup lookup = cache.Find(dir / "song.mp3", kKey);
        EXPECT_FALSE(lookup.record);
        cache.Keep(lookup, kKey, RecordNamed("song"));
        cache.Flush();
        ExpectOffOnce(cache, CacheProblemKind::Locked);
    }
    // The lock must be gone before the next session opens the file.
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    // Nothing of it stuck: the next session works.
    CScanCache cache(SettingsFor(file));
    UseOnce(cache, dir / "song.mp3");
    EXPECT_FALSE(cache.TakeProblem());
    EXPECT_EQ(RowCount(file), 1);
}

// A child process that keeps rows for `count` files named prefix0.. as fast as it can.
pid_t KeepInChild(const std::string& file, const std::string& folder, const std::string& prefix,
                  int count) {
    // The parent returns at once with the child's id, or -1 when the fork failed. The child runs
    // everything below and never returns to the test.
    const pid_t pid = fork();
    if (pid != 0) return pid;
    int status = 0;
    {
        CScanCache::Settings settings = SettingsFor(file);
        // Small batches make for many commits, and so many moments at which a kill can fall into
        // one.
        settings.batchRows = 50;
        CScanCache cache(settings);
        // 4000 characters a row make the commits heavy: 400 files come to about 1.6 million
        // characters.
        ScanRecord big = RecordNamed(std::string(4000, 'r'));
        // Stops early once the cache has turned itself off; the problem is then reported below as
        // exit code 3.
        for (int i = 0; i < count && cache.Usable(); ++i) {
            const std::string song = folder + "/" + prefix + std::to_string(i);
            cache.Keep(cache.Find(song, kKey), kKey, big);
        }
        cache.Flush();
        if (const auto problem = cache.TakeProblem()) {
            std::fprintf(stderr, "child: %s\n", CacheProblemLine(*problem).c_str());
            status = 3;
        }
    }
    // Leaves without the exit handlers the child inherited from the test program. _exit runs no
    // destructors either, which is why the cache has a block of its own above.
    _exit(status);
}

TEST(ScanCacheTrouble, KilledInTheMiddleOfACommitTheFileStaysWhole) {
    TempFolder dir("cache-kill");
    const std::string file = dir / "scan-cache.sqlite";
    ASSERT_EQ(mkdir((dir / "songs").c_str(), 0755), 0);
    // The files are made beforehand, so that the child spends its short life on the cache.
    for (int i = 0; i < 400; ++i) WriteSettled(dir / ("songs/s" + std::to_string(i)), "b");
    { CScanCache made(SettingsFor(file)); }
    // Three delays, to catch the child at different stages. The checks hold wherever the kill
    // lands, even before its first commit.
    for (int delayMs : {5, 20, 60}) {
        const pid_t child = KeepInChild(file, dir / "songs", "s", 400);
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        // SIGKILL cannot be caught, so the child gets no chance to flush or close the file.
        kill(child, SIGKILL);
        int status = 0;
        // Once this returns, the child is gone and its locks with it.
        waitpid(child, &status, 0);
        EXPECT_EQ(QueryText(file, "PRAGMA integrity_check"), "ok") << delayMs << " ms";
        CScanCache after(SettingsFor(file));
        EXPECT_TRUE(after.Usable());
        // A fresh session must be able to write to the file too, not just open it.
        UseOnce(after, dir / "songs/s0");
        EXPECT_FALSE(after.TakeProblem());
    }
}

TEST(ScanCacheTrouble, TwoProcessesWriteAtOnce) {
    TempFolder dir("cache-two");
    const std::string file = dir / "scan-cache.sqlite";
    ASSERT_EQ(mkdir((dir / "songs").c_str(), 0755), 0);
    const int count = 300;
    // The two children have files of their own, so neither can find or replace the other's rows,
    // and the total must come to 600.
    for (int i = 0; i < count; ++i) {
        WriteSettled(dir / ("songs/a" + std::to_string(i)), "a");
        WriteSettled(dir / ("songs/b" + std::to_string(i)), "b");
    }
    // Both forks come before this process opens its own cache, because SQLite connections must not
    // be carried across a fork.
    const pid_t first = KeepInChild(file, dir / "songs", "a", count);
    const pid_t second = KeepInChild(file, dir / "songs", "b", count);
    // And this process reads all the while, as a window would beside them.
    {
        CScanCache reader(SettingsFor(file));
        for (int i = 0; i < count; ++i)
            (void)reader.Find(dir / ("songs/a" + std::to_string(i)), kKey);
        const auto problem = reader.TakeProblem();
        // The message is only put together when the check fails, so an empty problem is never
        // read.
        EXPECT_FALSE(problem) << CacheProblemLine(*problem);
    }
    for (pid_t child : {first, second}) {
        int status = -1;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Tells a normal end with code 0 from code 3 and from an end by a signal.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    EXPECT_EQ(RowCount(file), 2 * count);
    EXPECT_EQ(QueryText(file, "PRAGMA integrity_check"), "ok");
    // WAL mode is stored in the database file, so this separate connection sees it as well.
    EXPECT_EQ(QueryText(file, "PRAGMA journal_mode"), "wal");
}

TEST(ScanCacheTrouble, NetworkFileSystemsAreKnownByTheirType) {
    struct Case {
        // 64 bits wide, so that values such as 0xFF534D42, too large for a signed 32-bit number,
        // stay positive.
        std::int64_t type;
        bool network;
    };
    const Case cases[] = {{0x6969, true},     {0xFF534D42, true},  {0xFE534D42, true},
                          {0x517B, true},     {0x65735546, true},  {0x01021997, true},
                          {0xEF53, false},    {0x01021994, false}, {0x9123683E, false},
                          {0x58465342, false}};
    for (const Case& c : cases) EXPECT_EQ(IsNetworkFileSystem(c.type), c.network) << c.type;
}

TEST(ScanCacheTrouble, TheFileLivesWhereTheEnvironmentSays) {
    struct Case {
        const char* cacheDir;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // The program's own variable wins and names the folder itself, with no tavlero folder below
    // it. XDG_CACHE_HOME comes next, but only as an absolute path, and then .cache in the home
    // folder. An empty variable counts as unset, and with none of them the path is empty.
    const Case cases[] = {
        {"/tmp/own", "/x/cache", "/home/u", "/tmp/own/scan-cache.sqlite"},
        {nullptr, "/x/cache", "/home/u", "/x/cache/tavlero/scan-cache.sqlite"},
        {nullptr, "relative/cache", "/home/u", "/home/u/.cache/tavlero/scan-cache.sqlite"},
        {nullptr, nullptr, "/home/u", "/home/u/.cache/tavlero/scan-cache.sqlite"},
        {"", "", "/home/u", "/home/u/.cache/tavlero/scan-cache.sqlite"},
        {nullptr, nullptr, nullptr, ""},
    };
    // setenv needs a real string, so null stands for removing the variable.
    auto set = [](const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    };
    // The environment belongs to the whole process, so it is put back for later tests. A variable
    // that was set but empty comes back as unset.
    const std::string saved[3] = {getenv("TAVLERO_CACHE_DIR") ? getenv("TAVLERO_CACHE_DIR") : "",
                                  getenv("XDG_CACHE_HOME") ? getenv("XDG_CACHE_HOME") : "",
                                  getenv("HOME") ? getenv("HOME") : ""};
    for (const Case& c : cases) {
        set("TAVLERO_CACHE_DIR", c.cacheDir);
        set("XDG_CACHE_HOME", c.xdg);
        set("HOME", c.home);
        EXPECT_EQ(CacheFilePath(), c.expected);
    }
    set("TAVLERO_CACHE_DIR", saved[0].empty() ? nullptr : saved[0].c_str());
    set("XDG_CACHE_HOME", saved[1].empty() ? nullptr : saved[1].c_str());
    set("HOME", saved[2].empty() ? nullptr : saved[2].c_str());
}

}  // namespace
