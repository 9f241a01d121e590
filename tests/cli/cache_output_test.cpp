// tavlero-scan --cache: over the shared corpus a run that fills the cache and a run that reads
// it back print exactly what a run without it prints, in every format, for the default and the
// full scan; a cache that cannot be used changes nothing but one line on the standard error.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdlib>
#include <thread>

#include "tests/cli/cli_test_support.h"

namespace {

// The tests only read from here; the one that changes files works on copies in its own folder.
const std::string kCorpus = TAVLERO_CORPUS_DIR;

// Points the scanner's cache at a folder for the life of the object.
class CCacheFolder {
public:
    // The old value is copied, since setenv may invalidate the pointer getenv gave. m_had is kept
    // beside it so that a variable that was set but empty is restored as empty, not removed.
    explicit CCacheFolder(const std::string& folder) {
        const char* old = std::getenv("TAVLERO_CACHE_DIR");
        m_had = old != nullptr;
        if (old) m_old = old;
        setenv("TAVLERO_CACHE_DIR", folder.c_str(), 1);
    }
    // Runs before the CTempDir declared ahead of it is destroyed, so the variable does not outlast
    // the folder it names.
    ~CCacheFolder() {
        if (m_had)
            setenv("TAVLERO_CACHE_DIR", m_old.c_str(), 1);
        else
            unsetenv("TAVLERO_CACHE_DIR");
    }

private:
    bool m_had = false;
    std::string m_old;
};

// Each row's path and when it was scanned, in one text: unchanged when a run only hit.
std::string RowsAsScanned(const std::string& file) {
    sqlite3* db = nullptr;
    std::string rows;
    // Opened read-only, so looking cannot create the file: a missing database gives an empty text.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        // hex keeps spaces and line breaks in a path from upsetting the layout, and the fixed
        // order lets two readings be compared whatever order the rows were written in.
        sqlite3_prepare_v2(db, "SELECT hex(path), scanned_ns, options FROM scans ORDER BY path", -1,
                           &s, nullptr);
        // s stays null if the statement could not be prepared, for example without a scans table;
        // the loop is then skipped and finalizing null does nothing.
        while (s && sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < 3; ++c) {
                const unsigned char* t = sqlite3_column_text(s, c);
                rows += t ? reinterpret_cast<const char*>(t) : "";
                // One line break per row, so counting "\n" with Lines counts the rows.
                rows += c == 2 ? '\n' : ' ';
            }
        }
        sqlite3_finalize(s);
    }
    // Also needed after a failed open, since SQLite usually hands back a handle even then; closing
    // null does nothing.
    sqlite3_close(db);
    return rows;
}

std::size_t Lines(const std::string& text, const std::string& word) {
    std::size_t count = 0;
    // Searches on from one character further, so overlapping matches count: "aa" is found twice in
    // "aaa".
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++count;
    return count;
}

void ExpectSameRun(const RunResult& fresh, const RunResult& cached, const std::string& what) {
    EXPECT_EQ(cached.exitCode, fresh.exitCode) << what;
    // Compared inside EXPECT_TRUE, so a difference does not print two outputs of the whole corpus.
    EXPECT_TRUE(cached.out == fresh.out) << what << ": the output differs";
    EXPECT_TRUE(cached.err == fresh.err) << what << ": the messages differ\n" << cached.err;
}

TEST(ScanCacheOutput, CachedResultsPrintAsFreshOnesOverTheCorpus) {
    struct Mode {
        const char* name;
        std::vector<std::string> options;
    };
    const Mode modes[] = {
        {"default json", {"--format", "json"}},
        {"full json", {"--format", "json", "--all-frames"}},
        {"default csv", {"--format", "csv"}},
        {"verify json", {"--format", "json", "--verify"}},
        {"table", {}},
        {"details", {"--details"}},
    };
    // One cache serves all the modes, so a later mode may find rows an earlier one left under the
    // same options. The check of the rows still holds, as they are read after the filling run.
    CTempDir dir;
    CCacheFolder folder(dir.Path());
    const std::string file = dir / "scan-cache.sqlite";
    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.name);
        std::vector<std::string> args = {"-r", "-j", "3"};
        args.insert(args.end(), mode.options.begin(), mode.options.end());
        args.push_back(kCorpus);
        const RunResult fresh = RunScan(args);
        // Guards the comparisons below: two empty outputs would be equal as well.
        ASSERT_NE(fresh.out.find("Lame 3.9"), std::string::npos);
        args.insert(args.begin(), "--cache");
        const RunResult filling = RunScan(args);
        ExpectSameRun(fresh, filling, "the run that fills the cache");
        const std::string rows = RowsAsScanned(file);
        // Without this, two unreadable databases would give equal empty texts and pass the last
        // check.
        EXPECT_GT(Lines(rows, "\n"), 250u);
        const RunResult reading = RunScan(args);
        ExpectSameRun(fresh, reading, "the run that reads the cache");
        // Every row stayed as the first run made it: each file was a hit.
        EXPECT_TRUE(RowsAsScanned(file) == rows) << "the second run scanned again";
    }
}

TEST(ScanCacheOutput, AChangedFileIsScannedAgainAndAGoneOneForgotten) {
    CTempDir dir;
    CCacheFolder folder(dir / "cache");
    const std::string music = dir / "music";
    MakeFolder(music);
    CopyFile(kCorpus + "/real/mutagen/silence-44-s.mp3", music + "/a.mp3");
    CopyFile(kCorpus + "/real/mutagen/xing.mp3", music + "/b.mp3");
    const std::vector<std::string> args = {"--cache", "--format", "json", music};
    const RunResult first = RunScan(args);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // b.mp3 becomes another file under the same name, a.mp3 goes.
    CopyFile(kCorpus + "/real/mutagen/silence-44-s-mpeg2.mp3", music + "/b.mp3");
    ASSERT_EQ(std::remove((music + "/a.mp3").c_str()), 0);
    const RunResult second = RunScan(args);
    // Run without the cache after the change, so it shows what the second run should have printed.
    const RunResult fresh = RunScan({"--format", "json", music});
    ExpectSameRun(fresh, second, "after the change");
    EXPECT_NE(second.out.find("\"sampleRate\":24000"), std::string::npos);
    const std::string rows = RowsAsScanned(dir / "cache/scan-cache.sqlite");
    // The first run had two files to keep. One row left means that a.mp3's was deleted and b.mp3's
    // replaced, not added to.
    EXPECT_EQ(Lines(rows, "\n"), 1u) << rows;
}

TEST(ScanCacheOutput, TwoScannersAtOnceShareTheCache) {
    CTempDir dir;
    // Set before the second thread starts, because changing the environment while another thread
    // reads it is a race.
    CCacheFolder folder(dir.Path());
    const std::vector<std::string> args = {"-r", "--cache", "-j", "2", "--format", "json", kCorpus};
    const RunResult fresh = RunScan({"-r", "--format", "json", kCorpus});
    RunResult results[2];
    // Each thread writes its own element of results, and both are read only after the join.
    std::thread other([&] { results[1] = RunScan(args); });
    results[0] = RunScan(args);
    other.join();
    for (const RunResult& r : results) {
        ExpectSameRun(fresh, r, "side by side");
        // Sharing the database must not make either scanner give the cache up.
        EXPECT_EQ(r.err.find("cache off"), std::string::npos) << r.err;
    }
}

TEST(ScanCacheOutput, ACacheThatCannotBeUsedIsSaidOnceAndChangesNothingElse) {
    CTempDir dir;
    // A plain file where a folder is needed: nothing can be made beneath it, even by a user whom
    // permission bits would not stop.
    WriteFile(dir / "plain-file", "x");
    MakeFolder(dir / "damaged");
    WriteFile(dir / "damaged/scan-cache.sqlite", std::string(3000, 'z'));
    struct Case {
        std::string folder;
        const char* says;
    };
    const Case cases[] = {
        {dir / "plain-file/tavlero", "cache off: cannot write '"},
        {dir / "damaged", "is damaged"},
    };
    const std::vector<std::string> plain = {"--format", "json", kCorpus + "/real/mutagen"};
    const RunResult fresh = RunScan(plain);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        CCacheFolder folder(c.folder);
        std::vector<std::string> args = plain;
        args.insert(args.begin(), "--cache");
        const RunResult r = RunScan(args);
        EXPECT_EQ(r.exitCode, fresh.exitCode);
        EXPECT_TRUE(r.out == fresh.out);
        EXPECT_EQ(Lines(r.err, "cache off"), 1u) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // Apart from that line, the same messages.
        std::string rest = r.err;
        const auto at = rest.find("tavlero-scan: cache off");
        // Removes the line with its line break: starting at 0 with the break at 40, 41 characters
        // go.
        rest.erase(at, rest.find('\n', at) + 1 - at);
        EXPECT_EQ(rest, fresh.err);
    }
    // The damaged file is left as it was found, neither repaired nor replaced.
    EXPECT_EQ(ReadBytes(dir / "damaged/scan-cache.sqlite"), std::string(3000, 'z'));
}

TEST(ScanCacheOutput, WithoutTheOptionNoCacheIsMade) {
    CTempDir dir;
    CCacheFolder folder(dir / "cache");
    // The second list shows that a later --no-cache overrides --cache.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{kCorpus + "/real/mutagen"},
          std::vector<std::string>{"--cache", "--no-cache", kCorpus + "/real/mutagen"}}) {
        RunScan(args);
        struct stat st {};
        // The test does not make this folder itself, so finding it would mean that the scanner
        // had.
        EXPECT_NE(stat((dir / "cache").c_str(), &st), 0) << args.front();
    }
}

}  // namespace
