/*
 * Checks how a list of named files and folders becomes the list of files to scan, using a real
 * folder tree built afresh for each test. The tree mixes wanted files with hidden ones, other
 * types, links, a pipe and a link that leads back to the top. Results are compared as paths
 * relative to that tree, with any error appended in brackets, so one list shows choice, order and
 * errors together. Folders that cannot be read and folders without a match are reported apart from
 * the targets, as problems and notes.
 */
#include "cli/collect_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cli_test_support.h"

namespace {

// A target with an error becomes "name [error]", so an expected list can state both in one string.
// Paths outside root are kept whole.
std::vector<std::string> Relative(const CollectedTargets& c, const std::string& root) {
    std::vector<std::string> out;
    for (const ScanTarget& t : c.targets) {
        std::string p = t.path.rfind(root + "/", 0) == 0 ? t.path.substr(root.size() + 1) : t.path;
        out.push_back(t.error.empty() ? p : p + " [" + t.error + "]");
    }
    return out;
}

class CollectFiles : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* f :
             {"b.mp3", "A.MP3", "c.mp2", "d.bit", "e.txt", ".hidden.mp3", "sub/x.mp3",
              "sub/deeper/y.mp3", "Sub2/z.mp3", ".dot/w.mp3", "sub/.h/v.mp3"}) {
            const std::string path = dir / f;
            // The part before the last slash is the parent folder; for "b.mp3" that is the test
            // folder itself, which already exists and is left as it is.
            MakeFolder(path.substr(0, path.rfind('/')));
            WriteFile(path, "data");
        }
        MakeFolder(dir / "empty");
        MakeFolder(dir / "folder.mp3");  // a folder with the extension is still a folder
        // Opening a pipe for reading can wait for a writer, so a collector has to tell it by its
        // type and not by trying to read it.
        ASSERT_EQ(mkfifo((dir / "pipe.mp3").c_str(), 0644), 0);
        // From sub/deeper, "../.." is the top folder again: a walk that followed it without
        // remembering its folders would list everything a second time.
        ASSERT_EQ(symlink("../..", (dir / "sub/deeper/up").c_str()), 0);  // a loop
        ASSERT_EQ(symlink("b.mp3", (dir / "link.mp3").c_str()), 0);
        ASSERT_EQ(symlink("missing.mp3", (dir / "dangling.mp3").c_str()), 0);
    }
    CTempDir dir;
};

TEST_F(CollectFiles, FolderGivesItsRegularFilesOfTheTypesSortedByName) {
    const auto c = CollectScanTargets({dir.Path()}, false, ".mp3;");
    EXPECT_TRUE(c.problems.empty());
    // Name order without regard to case; hidden, non-regular and other types left out;
    // a link to a regular file counts as one.
    EXPECT_EQ(Relative(c, dir.Path()), (std::vector<std::string>{"A.MP3", "b.mp3", "link.mp3"}));
}

TEST_F(CollectFiles, TypesChooseTheExtensions) {
    const auto c = CollectScanTargets({dir.Path()}, false, ".mp2;.bit;");
    EXPECT_EQ(Relative(c, dir.Path()), (std::vector<std::string>{"c.mp2", "d.bit"}));
    // Without the dot and the closing semicolon the list matches nothing, so callers must pass
    // each type in the form ".mp3;".
    EXPECT_TRUE(CollectScanTargets({dir.Path()}, false, "mp3").targets.empty());
}

TEST_F(CollectFiles, RecursionVisitsEveryFolderOnceAndSkipsHiddenOnes) {
    const auto c = CollectScanTargets({dir.Path()}, true, ".mp3;");
    EXPECT_TRUE(c.problems.empty());
    // A folder's own files come before those of its sub-folders, and "sub" sorts before "Sub2"
    // with case ignored. Neither .dot nor sub/.h gives a file.
    EXPECT_EQ(Relative(c, dir.Path()),
              (std::vector<std::string>{"A.MP3", "b.mp3", "link.mp3", "sub/x.mp3",
                                        "sub/deeper/y.mp3", "Sub2/z.mp3"}));
}

TEST_F(CollectFiles, NamedPathsAreTakenAsTheyAre) {
    // Hidden names and other types are accepted when named directly, and the order of the
    // arguments is kept. The folder "sub" is still filtered by type and not entered deeper, so it
    // gives x.mp3 alone. A bad path stays in the list with its error and does not count as a
    // problem.
    const auto c =
        CollectScanTargets({dir / "d.bit", dir / ".hidden.mp3", dir / "nothing.mp3",
                            dir / "pipe.mp3", dir / "dangling.mp3", dir / "sub", dir / "e.txt"},
                           false, ".mp3;");
    EXPECT_TRUE(c.problems.empty());
    EXPECT_EQ(Relative(c, dir.Path()),
              (std::vector<std::string>{
                  "d.bit", ".hidden.mp3", "nothing.mp3 [No such file or directory]",
                  "pipe.mp3 [not a regular file]", "dangling.mp3 [No such file or directory]",
                  "sub/x.mp3", "e.txt"}));
}

TEST_F(CollectFiles, AFolderNamedTwiceIsReadOnce) {
    // The two spellings differ by a final slash, so the folder has to be recognised by more than
    // its text.
    const auto c = CollectScanTargets({dir / "sub", dir / "sub/"}, false, ".mp3;");
    EXPECT_EQ(Relative(c, dir.Path()), (std::vector<std::string>{"sub/x.mp3"}));
}

TEST_F(CollectFiles, ANamedFolderWithoutFilesIsNoted) {
    struct Case {
        std::vector<std::string> paths;
        bool recursive;
        const char* types;
        std::vector<std::string> notes;
    };
    // The note's wording depends on recursion, since -r is worth suggesting only when it was not
    // given. An empty folder named twice gets one note, and named files get none, even a missing
    // one.
    const Case cases[] = {
        {{dir / "empty"},
         false,
         ".mp3;",
         {dir / "empty" + ": no file of the types \".mp3;\" (-r scans its sub-folders too)"}},
        {{dir / "empty"},
         true,
         ".mp3;",
         {dir / "empty" + ": no file of the types \".mp3;\" in it or its sub-folders"}},
        {{dir / "sub/deeper"},
         false,
         ".mp2;",
         {dir / "sub/deeper" + ": no file of the types \".mp2;\" (-r scans its sub-folders too)"}},
        {{dir.Path()}, false, ".mp3;", {}},
        {{dir.Path()},
         true,
         ".wav;",
         {dir.Path() + ": no file of the types \".wav;\" in it or its sub-folders"}},
        {{dir / "empty", dir / "empty"},
         false,
         ".mp3;",
         {dir / "empty" + ": no file of the types \".mp3;\" (-r scans its sub-folders too)"}},
        {{dir / "b.mp3", dir / "nothing.mp3"}, false, ".mp3;", {}},
    };
    for (const Case& c : cases) {
        const auto collected = CollectScanTargets(c.paths, c.recursive, c.types);
        EXPECT_EQ(collected.notes, c.notes) << c.paths[0] << " " << c.types;
        EXPECT_TRUE(collected.problems.empty());
    }
}

TEST_F(CollectFiles, AnUnreadableFolderIsAProblemAndTheRestGoesOn) {
    // Root can read a folder whatever its mode, so the failure could not be produced.
    if (geteuid() == 0) GTEST_SKIP() << "running as root: folder permissions do not apply";
    ASSERT_EQ(chmod((dir / "sub").c_str(), 0), 0);
    const auto c = CollectScanTargets({dir.Path()}, true, ".mp3;");
    // Restored before the checks, because an ASSERT that fails leaves the test at once and the
    // folder could then not be emptied on clean-up.
    chmod((dir / "sub").c_str(), 0755);
    ASSERT_EQ(c.problems.size(), 1u);
    EXPECT_NE(c.problems[0].find("cannot read the folder"), std::string::npos);
    // Sub2 comes after the unreadable folder in the order, so finding its file last shows that the
    // walk went on.
    EXPECT_EQ(Relative(c, dir.Path()).back(), "Sub2/z.mp3");
}

}  // namespace
