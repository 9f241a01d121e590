// The one set of path rules: the edge cases where earlier copies disagreed ("", a bare name, the
// root, trailing and repeated slashes), and a join that undoes a split.
#include "platform/runtime/path_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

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

TEST(PathNames, FitNameCutsTheStemAtACharacterSoTheWholeFitsOneEntry) {
    const std::string e = "\xC3\xA9";  // two bytes, one letter
    const struct {
        std::string stem;
        std::string suffix;
        std::string fitted;
    } cases[] = {
        {"name", ".part", "name.part"},
        {std::string(250, 'a'), ".part", std::string(250, 'a') + ".part"},  // 255: fits as is
        {std::string(251, 'a'), ".part", std::string(250, 'a') + ".part"},
        {std::string(249, 'a') + e + "b", ".part", std::string(249, 'a') + ".part"},  // not half é
        {std::string(248, 'a') + e + "b", ".part", std::string(248, 'a') + e + ".part"},
        {"stem", std::string(300, 's'), std::string(300, 's')},  // no room left for the stem
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FitName(c.stem, c.suffix), c.fitted) << c.stem.size() << " + " << c.suffix.size();
        EXPECT_LE(FitName(c.stem, c.suffix).size(), std::max<size_t>(kNameMax, c.suffix.size()));
    }
}

}  // namespace
