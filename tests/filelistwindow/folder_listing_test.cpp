/*
 * Runs the folder listing functions against real entries on disk and checks which names come back,
 * in what order, and when there is no listing at all. The first test fills one folder with many
 * kinds of entry and lists it under several type strings; the second compares name lists held in
 * memory; the third covers joined paths and the checks for files and folders. Tests that need the
 * disk make their own temporary folder, so they can run in any order.
 */
#include "filelist/window/folder_listing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "tests/support/temp_folder.h"

namespace {

void Touch(const std::string& path) { std::ofstream(path, std::ios::binary) << "x"; }

TEST(FolderListing, KeepsVisibleRegularFilesOfTheTypes) {
    TempFolder temp;
    const std::string dir = temp.Path();
    for (const char* name :
         {"b.mp3", "a.MP3", "c.mp2", ".hidden.mp3", "notes.txt", "noext", "d.mp3.txt"})
        Touch(dir + "/" + name);
    ::mkdir((dir + "/folder.mp3").c_str(), 0700);
    ::mkfifo((dir + "/pipe.mp3").c_str(), 0600);
    // An entry is judged by what a link leads to: link.mp3 is listed under its own name,
    // dangling.mp3 is not.
    ASSERT_EQ(::symlink((dir + "/b.mp3").c_str(), (dir + "/link.mp3").c_str()), 0);
    ASSERT_EQ(::symlink((dir + "/missing").c_str(), (dir + "/dangling.mp3").c_str()), 0);

    struct Case {
        const char* types;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {".mp3;", {"a.MP3", "b.mp3", "link.mp3"}},
        {".mp3;.mp2", {"a.MP3", "b.mp3", "c.mp2", "link.mp3"}},
        {".MP3;", {}},  // stored types must be lower case
        {"", {}},
    };
    for (const Case& c : cases) {
        const auto names = ListFolderFiles(dir, c.types);
        ASSERT_TRUE(names.has_value()) << c.types;
        EXPECT_EQ(*names, c.names) << c.types;
    }
    // No value means the folder could not be listed; a readable folder without a match gives an
    // empty list instead.
    EXPECT_FALSE(ListFolderFiles(dir + "/nothing-here", ".mp3;").has_value());
    EXPECT_FALSE(ListFolderFiles(dir + "/b.mp3", ".mp3;").has_value());
    EXPECT_FALSE(ListFolderFiles("", ".mp3;").has_value());
}

TEST(FolderListing, ChangeIsLengthOrANameAtItsPlace) {
    using Names = std::vector<std::string>;
    EXPECT_FALSE(FolderListingChanged({}, {}));
    EXPECT_FALSE(FolderListingChanged(Names{"a.mp3", "b.mp3"}, Names{"a.mp3", "b.mp3"}));
    EXPECT_TRUE(FolderListingChanged(Names{"a.mp3"}, Names{"a.mp3", "b.mp3"}));
    EXPECT_TRUE(FolderListingChanged(Names{"a.mp3", "b.mp3"}, Names{"a.mp3"}));
    // Names compare by exact case, so b.mp3 becoming B.mp3 counts as a change.
    EXPECT_TRUE(FolderListingChanged(Names{"a.mp3", "b.mp3"}, Names{"a.mp3", "B.mp3"}));
}

TEST(FolderListing, JoinAndKinds) {
    EXPECT_EQ(JoinPath("/music", "a.mp3"), "/music/a.mp3");
    EXPECT_EQ(JoinPath("/", "a.mp3"), "/a.mp3");
    EXPECT_EQ(JoinPath("/music/", "a.mp3"), "/music/a.mp3");
    TempFolder temp;
    const std::string dir = temp.Path();
    Touch(dir + "/f.mp3");
    EXPECT_TRUE(IsRegularFile(dir + "/f.mp3"));
    EXPECT_FALSE(IsRegularFile(dir));
    EXPECT_TRUE(IsFolder(dir));
    EXPECT_FALSE(IsFolder(dir + "/f.mp3"));
    EXPECT_FALSE(IsFolder(dir + "/none"));
}

}  // namespace
