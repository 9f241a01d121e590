// The one set of path rules: the edge cases where earlier copies disagreed ("", a bare name, the
// root, trailing and repeated slashes), and a join that undoes a split.
#include "platform/runtime/path_names.h"

#include <gtest/gtest.h>

namespace {

TEST(PathNames, SplitsAtTheLastSlash) {
    const struct {
        const char* path;
        const char* name;
        const char* folder;
        const char* folderOrDot;
    } cases[] = {
        {"", "", "", "."},
        {"a", "a", "", "."},
        {"/a", "a", "/", "/"},
        {"a/", "", "a", "a"},
        {"/", "", "/", "/"},
        {"//x", "x", "/", "/"},
        {"/a/b/", "", "/a/b", "/a/b"},
        {"a//b", "b", "a/", "a/"},
        {"/music/x.mp3", "x.mp3", "/music", "/music"},
        {"./x.mp3", "x.mp3", ".", "."},
        {"../x", "x", "..", ".."},
        {".hidden", ".hidden", "", "."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileNameOfPath(c.path), c.name) << '"' << c.path << '"';
        EXPECT_EQ(FolderOfPath(c.path), c.folder) << '"' << c.path << '"';
        EXPECT_EQ(FolderOfPathOrDot(c.path), c.folderOrDot) << '"' << c.path << '"';
    }
}

TEST(PathNames, JoinsWithOneSlash) {
    const struct {
        const char* folder;
        const char* name;
        const char* joined;
    } cases[] = {
        {"", "a", "a"},       {"/", "a", "/a"},        {"/m", "a", "/m/a"},
        {"/m/", "a", "/m/a"}, {"m", "", "m/"},         {"", "", ""},
        {"//", "a", "//a"},   {"/m", "a/b", "/m/a/b"}, {"/m", "/a", "/m//a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JoinPath(c.folder, c.name), c.joined)
            << '"' << c.folder << "\" + \"" << c.name << '"';
}

TEST(PathNames, JoiningTheSplitPartsGivesThePathBack) {
    // Not for "a//b": the folder "a/" keeps one of the two slashes and the join adds none.
    for (const char* path : {"/a", "/music/x.mp3", "a/b", "x", "/m/", ""})
        EXPECT_EQ(JoinPath(FolderOfPath(path), FileNameOfPath(path)), path) << path;
}

}  // namespace
