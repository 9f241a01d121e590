// When the cache hits and when it must not: the ways a file changes under its name, moves, or
// is asked for under other options; rows of files gone from a folder; the settling rule.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>

#include "cache/scan_options_key.h"
#include "tests/cache/cache_test_support.h"

namespace {

using namespace cache_test;

// Hit means the row kept under the looked-up path still answers. Move means a row kept under
// another name of the same file answers. Miss means the file has to be scanned again. The cache
// counts the three apart, so a move that was reported as a plain hit would fail the test.
enum class Expect { Hit, Move, Miss };

struct Change {
    // Also shown by SCOPED_TRACE, and searched for "hard link" when the rows are counted, so this
    // text is not free to change.
    const char* name;
    // Changes the file (or the options) after a first scan was kept; returns the path to look
    // up next.
    std::function<std::string(TempFolder& dir, const std::string& song, std::uint64_t& key)> run;
    // Concerns the first lookup of the session opened after run, made with the path run returned
    // and the key as run left it.
    Expect expect;
};

// The rewriting cases write exactly this many bytes again, 3000, so the file size alone cannot
// give the change away.
const std::string kBytes(3000, 'x');

// Starts from default options, so the key differs from the default one only through the fields
// that change sets.
std::uint64_t KeyWith(const std::function<void(ResultOptions&)>& change) {
    ResultOptions options;
    change(options);
    return ResultOptionsKey(options);
}

// ASSERT_EQ returns from the function it stands in, which therefore has to be void. A failed
// command ends Run alone: the calling case carries on with the test already marked as failed.
void Run(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

const Change kChanges[] = {
    {"nothing changed", [](TempFolder&, const std::string& song, std::uint64_t&) { return song; },
     Expect::Hit},
    {"same-size rewrite within the same second",
     [](TempFolder&, const std::string& song, std::uint64_t&) {
         // Read before the write and put back after it, so size and mtime both match the kept row.
         // The ctime cannot be put back this way, and it is what still tells the two states apart.
         const std::int64_t mtime = MtimeNs(song);
         EXPECT_TRUE(WriteBytes(song, std::string(kBytes.size(), 'y')));
         SetMtime(song, mtime);  // a clock of whole seconds sees no change
         return song;
     },
     Expect::Miss},
    {"touch -r another file",
     [](TempFolder& dir, const std::string& song, std::uint64_t&) {
         WriteSettled(dir / "other", "o");
         // Two hours in nanoseconds, 7200 * 1'000'000'000, needs 64 bits, hence the ll. The song's
         // mtime then goes backwards, so a cache that looked only for newer times would wrongly
         // hit.
         SetMtime(dir / "other", MtimeNs(song) - 7200ll * 1'000'000'000);
         Run("touch -r '" + dir / "other" + "' '" + song + "'");
         return song;
     },
     Expect::Miss},
    {"touch -r itself (only the ctime moves)",
     [](TempFolder&, const std::string& song, std::uint64_t&) {
         Run("touch -r '" + song + "' '" + song + "'");
         return song;
     },
     Expect::Miss},
    {"rename",
     [](TempFolder& dir, const std::string& song, std::uint64_t&) {
         // A rename keeps the inode, size and mtime, but many file systems move the ctime. The row
         // has to be found by what stays the same, without asking for an equal ctime.
         EXPECT_EQ(std::rename(song.c_str(), (dir / "renamed.mp3").c_str()), 0);
         return dir / "renamed.mp3";
     },
     Expect::Move},
    {"replace by rename (new inode, same size and mtime)",
     [](TempFolder& dir, const std::string& song, std::uint64_t&) {
         const std::int64_t mtime = MtimeNs(song);
         // Written while the song still exists, so the two files cannot have the same inode
         // number. After the rename the path, size, mtime and even the bytes are as before, and
         // only the inode and ctime show that this is another file.
         EXPECT_TRUE(WriteBytes(dir / "new.tmp", kBytes));
         SetMtime(dir / "new.tmp", mtime);
         EXPECT_EQ(std::rename((dir / "new.tmp").c_str(), song.c_str()), 0);
         return song;
     },
     Expect::Miss},
    {"a second name (hard link)",
     [](TempFolder& dir, const std::string& song, std::uint64_t&) {
         // Linking moves the ctime of the shared inode, yet the lookup by the new name must
         // succeed. Unlike a rename, the old name still exists and keeps its own row.
         EXPECT_EQ(link(song.c_str(), (dir / "linked.mp3").c_str()), 0);
         return dir / "linked.mp3";
     },
     Expect::Move},
    {"chmod",
     [](TempFolder&, const std::string& song, std::uint64_t&) {
         // The contents are untouched, but the ctime moves. Under an unchanged name that is enough
         // for a miss: a needless scan is accepted rather than a stale result.
         EXPECT_EQ(chmod(song.c_str(), 0600), 0);
         return song;
     },
     Expect::Miss},
    {"a changed frame limit",
     [](TempFolder&, const std::string& song, std::uint64_t& key) {
         key = KeyWith([](ResultOptions& o) { o.frameLimit = 500; });
         return song;
     },
     Expect::Miss},
    {"an engine version change",
     [](TempFolder&, const std::string& song, std::uint64_t& key) {
         key = KeyWith([](ResultOptions& o) { o.engineVersion += "-next"; });
         return song;
     },
     Expect::Miss},
    {"a moved file under other options",
     [](TempFolder& dir, const std::string& song, std::uint64_t& key) {
         // The inode would match as in the plain rename, so this shows that a move also needs the
         // same key. Otherwise a result made under other options would be handed out.
         EXPECT_EQ(std::rename(song.c_str(), (dir / "renamed.mp3").c_str()), 0);
         key = KeyWith([](ResultOptions& o) { o.monoQuality = true; });
         return dir / "renamed.mp3";
     },
     Expect::Miss},
};

TEST(ScanCacheRules, EachChangeHitsOrMissesAsItShould) {
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.name);
        // A new folder for each change, so no row or file from an earlier case can answer a lookup
        // in this one.
        TempFolder dir("cache-rules");
        const std::string file = dir / "cache/scan-cache.sqlite";
        const std::string song = dir / "song.mp3";
        WriteSettled(song, kBytes);
        std::uint64_t key = ResultOptionsKey(ResultOptions{});
        {
            // The inner block closes this session before the file is changed, so the next one can
            // know the row only from the database file.
            CScanCache first(SettingsFor(file));
            ASSERT_TRUE(first.Usable());
            EXPECT_FALSE(FindOrKeep(first, song, key, RecordNamed("song")));
        }
        // run takes key by reference, so the lookup below already uses whatever options the case
        // chose.
        const std::string lookFor = change.run(dir, song, key);
        // A new session, as the next run of the program would open.
        CScanCache next(SettingsFor(file));
        const bool hit = FindOrKeep(next, lookFor, key, RecordNamed("song"));
        // Copied before the Move branch looks again, so these counts cover exactly one lookup.
        const CScanCache::Counts counts = next.Statistics();
        switch (change.expect) {
            case Expect::Hit:
                EXPECT_TRUE(hit);
                EXPECT_EQ(counts.hits, 1);
                break;
            case Expect::Move:
                EXPECT_TRUE(hit);
                EXPECT_EQ(counts.moves, 1);
                next.Flush();
                // The row now answers to the new name at once.
                EXPECT_TRUE(FindOrKeep(next, lookFor, key, RecordNamed("song")));
                // Two lookups have been made by now, one counted as a move and one as a hit. A
                // hits count of 2 would mean that the move was counted twice.
                EXPECT_EQ(next.Statistics().hits, 1);
                break;
            case Expect::Miss:
                EXPECT_FALSE(hit);
                EXPECT_EQ(counts.misses, 1);
                break;
        }
        // RowCount goes by the file's path, so it can see only what the session has written out.
        next.Flush();
        // A move takes the row over; a second name leaves the first its own.
        const bool linked = std::string(change.name).find("hard link") != std::string::npos;
        // linked comes from the text of the case's name: rewording "hard link" there would make
        // this expect 1 row instead of 2.
        if (change.expect == Expect::Move) {
            EXPECT_EQ(RowCount(file), linked ? 2 : 1);
        }
    }
}

TEST(ScanCacheRules, EveryResultOptionMakesItsOwnKey) {
    const std::vector<std::function<void(ResultOptions&)>> changes = {
        [](ResultOptions&) {},
        [](ResultOptions& o) { o.frameLimit = 0; },
        [](ResultOptions& o) { o.frameLimit = 1001; },
        [](ResultOptions& o) { o.readAllUnknown = false; },
        [](ResultOptions& o) { o.monoQuality = true; },
        [](ResultOptions& o) { o.checkMusicCrc = true; },
        [](ResultOptions& o) { o.engineVersion = "1.0.0.1"; },
        // Fields that could run together in a careless key.
        [](ResultOptions& o) {
            o.frameLimit = 10;
            o.engineVersion = "0.0.0.0";
        },
        [](ResultOptions& o) {
            o.frameLimit = 100;
            o.engineVersion = "0.0.0";
        },
    };
    // A set drops duplicates, so two option sets with the same key would leave it smaller than the
    // list. The first change does nothing, which puts the default key among those compared.
    std::set<std::uint64_t> keys;
    for (const auto& change : changes) keys.insert(KeyWith(change));
    EXPECT_EQ(keys.size(), changes.size());
    // Equal options must give equal keys, or no later lookup could hit.
    EXPECT_EQ(KeyWith([](ResultOptions&) {}), KeyWith([](ResultOptions&) {}));
}

TEST(ScanCacheRules, AFileChangedJustBeforeItsScanIsScannedAgain) {
    TempFolder dir("cache-settle");
    const std::string song = dir / "song.mp3";
    ASSERT_TRUE(WriteBytes(song, kBytes));
    const std::int64_t mtime = MtimeNs(song);
    // The cache reads this variable through the clock below, so assigning to it moves time without
    // waiting. It is declared before the cache and so outlives the reference the clock holds.
    std::int64_t now = mtime + 1'900'000'000;  // looked at 1.9 s after the last write
    CScanCache::Settings settings = SettingsFor(dir / "scan-cache.sqlite");
    settings.clock = [&now] { return now; };
    CScanCache cache(settings);
    const std::uint64_t key = ResultOptionsKey(ResultOptions{});
    EXPECT_FALSE(FindOrKeep(cache, song, key, RecordNamed("early")));
    // The row was kept, but it may describe a file still being written.
    now = mtime + 2'500'000'000;
    // The row from 1.9 s was made too soon after the write and is not used. This miss keeps a new
    // one made at 2.5 s, which answers at 9 s. The settling limit therefore lies between 1.9 and
    // 2.5 s.
    EXPECT_FALSE(FindOrKeep(cache, song, key, RecordNamed("settled")));
    now = mtime + 9'000'000'000;
    EXPECT_TRUE(FindOrKeep(cache, song, key, RecordNamed("settled")));
    // A file dated in the future (a clock set wrong) is never settled either.
    SetMtime(song, now + 60'000'000'000);
    EXPECT_FALSE(FindOrKeep(cache, song, key, RecordNamed("future")));
    // The first lookup misses anyway because the mtime changed. This second one shows the rule:
    // the row just kept was made 60 s before the file's own date, so it is not used.
    EXPECT_FALSE(FindOrKeep(cache, song, key, RecordNamed("future")));
}

TEST(ScanCacheRules, RowsOfFilesGoneFromARescannedFolderAreDeleted) {
    TempFolder dir("cache-gone");
    const std::string file = dir / "cache.sqlite";
    const std::string music = dir / "music";
    ASSERT_EQ(mkdir(music.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((music + "/album").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((dir / "music-other").c_str(), 0755), 0);
    const std::vector<std::string> songs = {music + "/a.mp3", music + "/b.mp3",
                                            music + "/album/c.mp3", music + "/.hidden.mp3",
                                            dir / "music-other/d.mp3"};
    CScanCache cache(SettingsFor(file));
    const std::uint64_t key = ResultOptionsKey(ResultOptions{});
    for (const std::string& song : songs) {
        WriteSettled(song, song);
        FindOrKeep(cache, song, key, RecordNamed(song));
    }
    ASSERT_EQ(RowCount(file), 5);
    // One file goes from the folder itself, one from its sub-folder and one from the folder beside
    // it. The other two stay on disk.
    ASSERT_EQ(unlink(songs[0].c_str()), 0);
    ASSERT_EQ(unlink(songs[2].c_str()), 0);
    ASSERT_EQ(unlink(songs[4].c_str()), 0);

    // The folder alone: a.mp3 goes; the sub-folder's file and the folder beside it stay, and so
    // does a file the listing left out but that is still there.
    cache.ForgetGone(music, false, {songs[1]});
    cache.Flush();
    // Paths are stored as blobs, and SQLite never finds a blob equal to a text, hence the cast.
    // The path is spliced into the quotes, so this helper suits only names without a quote, such
    // as those used here.
    auto has = [&](const std::string& path) {
        return QueryText(file, "SELECT count(*) FROM scans WHERE CAST(path AS TEXT) = '" + path +
                                   "'") == "1";
    };
    EXPECT_FALSE(has(songs[0]));
    EXPECT_TRUE(has(songs[1]));
    EXPECT_TRUE(has(songs[2]));
    EXPECT_TRUE(has(songs[3]));
    EXPECT_TRUE(has(songs[4]));
    // With its sub-folders, a trailing slash changing nothing.
    cache.ForgetGone(music + "/", true, {songs[1]});
    cache.Flush();
    EXPECT_FALSE(has(songs[2]));
    EXPECT_TRUE(has(songs[3]));
    EXPECT_TRUE(has(songs[4]));  // "music-other" is not under "music"
    // Of five rows a.mp3 and c.mp3 are gone. The row of d.mp3 is among the three left although its
    // file was deleted, because its folder was not the one rescanned.
    EXPECT_EQ(RowCount(file), 3);
}

TEST(ScanCacheRules, PathsAreBytesNotText) {
    // Names that are not UTF-8, with quotes and SQL in them: bound as blobs, never spliced in.
    TempFolder dir("cache-bytes");
    const std::string file = dir / "cache.sqlite";
    const std::vector<std::string> names = {"caf\xe9.mp3", "it's.mp3", "a'); DROP TABLE scans;--",
                                            "\xff\xfe.mp3", "%_.mp3"};
    CScanCache cache(SettingsFor(file));
    const std::uint64_t key = ResultOptionsKey(ResultOptions{});
    for (const std::string& name : names) {
        WriteSettled(dir / name, name);
        EXPECT_FALSE(FindOrKeep(cache, dir / name, key, RecordNamed(name)));
    }
    // A second loop, run once all names are kept, so a name that overwrote another's row would
    // show up here as a miss.
    for (const std::string& name : names)
        EXPECT_TRUE(FindOrKeep(cache, dir / name, key, RecordNamed(name))) << name;
    EXPECT_EQ(RowCount(file), static_cast<std::int64_t>(names.size()));
}

TEST(ScanCacheRules, ClearSaysWhatItRemoved) {
    TempFolder dir("cache-clear");
    const std::string file = dir / "cache.sqlite";
    CScanCache cache(SettingsFor(file));
    const std::uint64_t key = ResultOptionsKey(ResultOptions{});
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) {
        WriteSettled(dir / name, "bytes");
        FindOrKeep(cache, dir / name, key, RecordNamed(name));
    }
    const CScanCache::Cleared cleared = cache.Clear();
    EXPECT_TRUE(cleared.done);
    EXPECT_EQ(cleared.rows, 3);
    // The size here is the length of the path, not of the file. The three paths are equally long,
    // so this is a lower bound: the rows hold more than their names.
    EXPECT_GT(cleared.bytes, 3 * static_cast<std::int64_t>((dir / "a.mp3").size()));
    EXPECT_EQ(RowCount(file), 0);
    // The cleared cache stays usable: this miss keeps a new row, which is the one the second Clear
    // removes.
    EXPECT_FALSE(FindOrKeep(cache, dir / "a.mp3", key, RecordNamed("a.mp3")));
    EXPECT_EQ(cache.Clear().rows, 1);
}

}  // namespace
