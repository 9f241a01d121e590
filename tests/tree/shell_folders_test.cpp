// The folder namespace over the file system: the desktop directory, parsing paths into item ids,
// the children of a folder and their order.

#include "platform/shell_folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QtCore/QDir>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

// A private HOME (and XDG_CONFIG_HOME below it) for one test.
class ShellFoldersTest : public testing::Test {
protected:
    // Both variables are saved before either is changed. XDG_CONFIG_HOME is unset so that a value
    // from the caller's environment cannot lead the lookup away from the private HOME.
    void SetUp() override {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) {
            const char* value = std::getenv(name);
            // An empty optional stands for a variable that was not set, which TearDown must unset
            // again rather than set to an empty string.
            m_saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        }
        m_home = m_dir.Path() + "/home";
        Folder(m_home);
        ::setenv("HOME", m_home.c_str(), 1);
        ::unsetenv("XDG_CONFIG_HOME");
    }
    void TearDown() override {
        for (const auto& [name, value] : m_saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

    // A failed ASSERT_TRUE returns from this helper only; the test that called it is marked as
    // failed but runs on.
    static void Folder(const std::string& path) {
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path)));
    }
    // The parent folder has to exist already, since an ofstream creates the file but no folders.
    static void File(const std::string& path) { std::ofstream(path) << "x"; }
    void UserDirs(const std::string& content) {
        Folder(m_home + "/.config");
        // Opening the stream truncates the file, so a second call replaces the earlier entries
        // instead of adding to them.
        std::ofstream(m_home + "/.config/user-dirs.dirs") << content;
    }

    TempFolder m_dir;
    std::string m_home;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// The steps build on each other: each adds a folder or rewrites the configuration, and the
// expected answer moves to the best candidate that exists by then.
TEST_F(ShellFoldersTest, DesktopDirectoryComesFromUserDirsThenDesktopThenHome) {
    EXPECT_EQ(GetDesktopDirectory(), m_home) << "no desktop folder at all";

    Folder(m_home + "/Desktop");
    EXPECT_EQ(GetDesktopDirectory(), m_home + "/Desktop");

    // The comment line and the music entry must be passed over, and $HOME in the desktop entry
    // must expand to the private home.
    UserDirs(
        "# written by "
        "xdg-user-dirs-update\nXDG_MUSIC_DIR=\"$HOME/Musique\"\nXDG_DESKTOP_DIR=\"$HOME/"
        "Bureau\"\n");
    EXPECT_EQ(GetDesktopDirectory(), m_home + "/Desktop")
        << "a configured folder that does not exist is skipped";
    Folder(m_home + "/Bureau");
    EXPECT_EQ(GetDesktopDirectory(), m_home + "/Bureau");

    const std::string elsewhere = m_dir.Path() + "/shared desk \"1\"";
    Folder(elsewhere);
    // In the file each quote of the folder name is written as a backslash and a quote, and a slash
    // follows the name; the result must have neither the backslashes nor that slash.
    UserDirs("XDG_DESKTOP_DIR=\"" + m_dir.Path() + "/shared desk \\\"1\\\"/\"\n");
    EXPECT_EQ(GetDesktopDirectory(), elsewhere) << "absolute, escaped and with a trailing slash";

    // Bureau exists by now, so falling back to Desktop can only come from the missing quotes.
    UserDirs("XDG_DESKTOP_DIR=Bureau\n");
    EXPECT_EQ(GetDesktopDirectory(), m_home + "/Desktop") << "an unquoted value is not understood";
}

TEST_F(ShellFoldersTest, ParseDisplayNameFindsADesktopPathUnderTheDesktopFirst) {
    const std::string desktop = m_home + "/Desktop";
    Folder(desktop + "/Albums/Rock");
    // This path begins with the text of the desktop path but is not below it, so a plain prefix
    // comparison would wrongly give an id list starting at the desktop.
    Folder(m_home + "/Desktop2/Live");
    Folder(m_home + "/desktop/lower");  // differs from the desktop only in case
    Folder(m_home + "/Music");
    const std::string outside = m_dir.Path() + "/outside/deep";
    Folder(outside);
    File(desktop + "/Albums/Rock/song.mp3");

    // A path outside both the desktop and the home folder is named from the root:
    // /tmp/t/outside/deep would give "/", "tmp", "t", "outside", "deep".
    const std::vector<std::string> outsideIds = [&] {
        std::vector<std::string> ids = {"/"};
        for (const QString& part : QString::fromStdString(outside).split('/', Qt::SkipEmptyParts))
            ids.push_back(part.toStdString());
        return ids;
    }();

    struct Case {
        std::string path;
        // An empty list is the desktop itself, while nullopt means that the path could not be
        // parsed because nothing is there.
        std::optional<ItemIdList> ids;
    } cases[] = {
        {desktop, ItemIdList{}},
        {desktop + "/", ItemIdList{}},
        {desktop + "/Albums/Rock", ItemIdList{"Albums", "Rock"}},
        {desktop + "/Albums/./Rock/../Rock", ItemIdList{"Albums", "Rock"}},
        {desktop + "/Albums/Rock/song.mp3", ItemIdList{"Albums", "Rock", "song.mp3"}},
        {m_home + "/Desktop2/Live", ItemIdList{m_home, "Desktop2", "Live"}},
        {m_home + "/desktop/lower", ItemIdList{m_home, "desktop", "lower"}},
        {m_home, ItemIdList{m_home}},
        {m_home + "/Music", ItemIdList{m_home, "Music"}},
        {outside, outsideIds},
        {"/", ItemIdList{"/"}},
        {desktop + "/Albums/Missing", std::nullopt},
        {m_dir.Path() + "/nowhere", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseDisplayName(c.path), c.ids) << c.path;
}

TEST_F(ShellFoldersTest, ChildFoldersAreVisibleFoldersAndLinksToThemWithTheirSubFolderMark) {
    const std::string top = m_home + "/top";
    Folder(top + "/withSub/inner");
    Folder(top + "/empty");
    Folder(top + "/onlyFiles");
    File(top + "/onlyFiles/a.mp3");
    Folder(top + "/.hidden/inner");
    // A folder whose only subfolder is hidden must be reported as having none, or the tree would
    // offer an expand button with nothing behind it.
    Folder(top + "/onlyHidden/.secret");
    File(top + "/file.mp3");
    // Of the three links only the one to a folder is listed, and it takes its subfolder mark from
    // the target. Links to a file or to nothing are left out.
    ASSERT_EQ(::symlink((top + "/withSub").c_str(), (top + "/link").c_str()), 0);
    ASSERT_EQ(::symlink((top + "/file.mp3").c_str(), (top + "/fileLink").c_str()), 0);
    ASSERT_EQ(::symlink((top + "/gone").c_str(), (top + "/dangling").c_str()), 0);

    std::vector<FolderChild> children;
    ASSERT_TRUE(EnumerateChildFolders(top, false, children));
    // Sorting by id here keeps the test independent of the order in which the folder is read.
    std::sort(children.begin(), children.end(),
              [](const FolderChild& a, const FolderChild& b) { return a.id < b.id; });
    struct Expected {
        const char* id;
        bool hasSubFolders;
    } expected[] = {{"empty", false},
                    {"link", true},
                    {"onlyFiles", false},
                    {"onlyHidden", false},
                    {"withSub", true}};
    // The size is asserted, not just expected, because the loop below indexes both arrays with the
    // same counter.
    ASSERT_EQ(children.size(), std::size(expected));
    for (size_t i = 0; i < children.size(); ++i) {
        EXPECT_EQ(children[i].id, expected[i].id);
        // The path of a link is built from the link's own name, not from the folder it points to.
        EXPECT_EQ(children[i].path, top + "/" + expected[i].id);
        EXPECT_EQ(children[i].hasSubFolders, expected[i].hasSubFolders) << children[i].id;
    }

    EXPECT_FALSE(EnumerateChildFolders(top + "/missing", false, children));
    EXPECT_FALSE(EnumerateChildFolders(top + "/file.mp3", false, children));
}

TEST_F(ShellFoldersTest, TheDesktopEndsWithHomeAndTheFileSystemRoot) {
    Folder(m_home + "/Desktop/Albums");
    std::vector<FolderChild> children;
    // The second argument marks the folder as the desktop, which adds the home folder and the root
    // after the real children.
    ASSERT_TRUE(EnumerateChildFolders(GetDesktopDirectory(), true, children));
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0].id, "Albums");
    // The id of the home folder is its full path, the same first id that ParseDisplayName gives
    // for paths below home.
    EXPECT_EQ(children[1].id, m_home);
    EXPECT_EQ(children[1].path, m_home);
    EXPECT_TRUE(children[1].hasSubFolders);
    EXPECT_EQ(children[2].id, "/");
    EXPECT_EQ(children[2].path, "/");
    EXPECT_TRUE(children[2].hasSubFolders);

    // An unreadable desktop still leads on to the rest.
    ASSERT_TRUE(EnumerateChildFolders(m_home + "/Desktop/none", true, children));
    // The vector still held three entries from the call above, so a size of 2 also shows that old
    // content is replaced.
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0].id, m_home);
}

TEST(CompareItemIdsTest, SortsLikeAFileManager) {
    std::vector<std::string> ids = {"/",   "CD 10",       "/home/u",    "b",   "cd 2", "A",
                                    "Zed", "Disc 1 - 10", "Disc 1 - 9", "007", "7b",   "\xff\xfe"};
    std::sort(ids.begin(), ids.end(),
              [](const std::string& a, const std::string& b) { return CompareItemIds(a, b) < 0; });
    // Case is ignored and digit runs compare as numbers, so "cd 2" comes before "CD 10" and "007"
    // before "7b". The name that is not valid UTF-8 follows the readable ones, and ids starting
    // with a slash come last, the root after home.
    const std::vector<std::string> expected = {"007",  "7b",       "A",          "b",
                                               "cd 2", "CD 10",    "Disc 1 - 9", "Disc 1 - 10",
                                               "Zed",  "\xff\xfe", "/home/u",    "/"};
    EXPECT_EQ(ids, expected);
}

// The ids differ only in case, in leading zeros or by one being a prefix of the other. A tie
// between two of them would leave their order in a sort unspecified.
TEST(CompareItemIdsTest, IsAStrictOrderWhereOnlyEqualIdsCompareEqual) {
    const std::vector<std::string> ids = {"abc",  "ABC", "Abc", "a1", "a01",
                                          "a001", "/",   "/x",  "",   "a"};
    for (const std::string& a : ids) {
        EXPECT_EQ(CompareItemIds(a, a), 0) << a;
        for (const std::string& b : ids) {
            if (a == b) continue;
            const int ab = CompareItemIds(a, b);
            EXPECT_NE(ab, 0) << a << " vs " << b;
            // Swapping the arguments must flip the sign; std::sort relies on a consistent order.
            EXPECT_EQ(ab<0, CompareItemIds(b, a)> 0) << a << " vs " << b;
        }
    }
}

struct PathCase {
    std::string path, base, expected;
};

TEST(MakeAbsolutePathTest, ResolvesTextually) {
    // In the first case "." and the doubled slash vanish, "c/.." cancels out and the final slash
    // is dropped, leaving /a/b/d. Going up past the root stays at the root, and an empty path
    // gives the base.
    const PathCase cases[] = {
        {"/a/./b//c/../d/", "/", "/a/b/d"},
        {"x", "/base/dir", "/base/dir/x"},
        {"..", "/base", "/"},
        {"../../..", "/a", "/"},
        {"", "/base", "/base"},
        {"/", "/base", "/"},
        {"./", "/b", "/b"},
        {"a b/c \"d\"", "/", "/a b/c \"d\""},
    };
    for (const PathCase& c : cases)
        EXPECT_EQ(MakeAbsolutePath(c.path, c.base), c.expected) << c.path;
}

TEST(PathFindExtensionTest, TakesTheLastDotOfTheLastComponent) {
    // The result keeps its dot and its case. A dot in a folder name does not count, a name such as
    // .mp3 is all extension, and a final dot alone gives ".".
    const std::pair<std::string, std::string> cases[] = {
        {"/m/a.mp3", ".mp3"},
        {"/m/a.tar.MP3", ".MP3"},
        {"/m.d/a", ""},
        {"/m/.mp3", ".mp3"},
        {"/m/a.", "."},
        {"a", ""},
        {"", ""},
    };
    for (const auto& [path, extension] : cases)
        EXPECT_EQ(PathFindExtension(path), extension) << path;
}

TEST(GetItemPathTest, JoinsFolderAndId) {
    EXPECT_EQ(GetItemPath("/home/u/Desktop", ""), "/home/u/Desktop");
    EXPECT_EQ(GetItemPath("/home/u/Desktop", "Albums"), "/home/u/Desktop/Albums");
    // Joining to the root must not double the slash.
    EXPECT_EQ(GetItemPath("/", "usr"), "/usr");
    // An id that starts with a slash is a full path already and replaces the folder, as for the
    // home entry on the desktop.
    EXPECT_EQ(GetItemPath("/home/u/Desktop", "/home/u"), "/home/u");
}

}  // namespace
