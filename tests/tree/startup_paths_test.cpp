// What the tree opens on at start-up, from the arguments it was given.

#include "tree/startup_paths.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using Paths = std::vector<std::string>;

// The name becomes the suffix of the test's name, so it must be unique within its suite and made
// of letters and digits only.
struct SplitCase {
    const char* name;
    std::string commandLine;
    Paths expected;
};
// GoogleTest finds this overload by argument type and prints the case name instead of a dump of
// the object's bytes.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class SplitQuotedPathsTest : public testing::TestWithParam<SplitCase> {};

// The parameter is the whole command line as one string, and the text between each pair of quotes
// becomes one path.
TEST_P(SplitQuotedPathsTest, CutsTheCommandLineAtQuotePairs) {
    EXPECT_EQ(SplitQuotedPaths(GetParam().commandLine), GetParam().expected);
}

// With quotes present, only complete pairs count: in the text with junk, more and tail, the quotes
// enclose /m/a and /m/b and the rest is lost. A quote without a partner adds nothing, so a lone
// quote gives an empty list. Without any quote the whole text is one path, even when it is empty,
// which gives a list of one empty string.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitQuotedPathsTest,
    testing::Values(SplitCase{"NoQuoteIsOnePathBlanksAndAll",
                              "/music/my album/a b.mp3",
                              {"/music/my album/a b.mp3"}},
                    SplitCase{"ThreeQuotedPaths",
                              R"("/m/a" "/m/b.mp3" "/m/c.MP3")",
                              {"/m/a", "/m/b.mp3", "/m/c.MP3"}},
                    SplitCase{"TextOutsideQuotesIsDropped",
                              R"(junk "/m/a" more "/m/b" tail)",
                              {"/m/a", "/m/b"}},
                    SplitCase{"QuotesWithoutBlanksBetween", R"("/a""/b")", {"/a", "/b"}},
                    SplitCase{"FinalQuoteEndsTheSplitting", R"("/m/a" ")", {"/m/a"}},
                    SplitCase{"QuoteWithoutPartnerEndsTheSplitting", R"("/m/a" "/m/b)", {"/m/a"}},
                    SplitCase{"LoneQuote", "\"", {}}, SplitCase{"EmptyPair", "\"\"", {""}},
                    SplitCase{"EmptyCommandLineIsOneEmptyPath", "", {""}}),
    [](const testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

struct ArgumentsCase {
    const char* name;
    Paths args;
    std::string cwd;
    std::set<std::string> existing;  // what is on disk
    Paths expected;
};
void PrintTo(const ArgumentsCase& c, std::ostream* os) { *os << c.name; }

class PathsFromArgumentsTest : public testing::TestWithParam<ArgumentsCase> {};

// Splitting needs three things at once: a single argument, quotes in it, and no file of that very
// name. The cases below take these away in turn.
TEST_P(PathsFromArgumentsTest, EachArgumentIsOnePathUnlessOneArgumentHoldsAQuotedList) {
    const ArgumentsCase& c = GetParam();
    // The lookup goes to the case's own set and compares exact strings, so the result does not
    // depend on the machine's files.
    const auto exists = [&](const std::string& path) { return c.existing.count(path) != 0; };
    EXPECT_EQ(PathsFromArguments(c.args, c.cwd, exists), c.expected);
}

// The name with "best" in quotes is on disk and stays whole; split, it would shrink to the word
// best. The quoted list is not on disk, so it is cut first and each part is then resolved against
// the working directory: rel/b.mp3 becomes /home/u/rel/b.mp3. Empty parts are dropped, since
// MakeAbsolutePath turns an empty path into the base folder and would add a folder nobody named.
INSTANTIATE_TEST_SUITE_P(
    Cases, PathsFromArgumentsTest,
    testing::Values(
        ArgumentsCase{"None", {}, "/home/u", {}, {}},
        ArgumentsCase{"SeveralFilesMadeAbsolute",
                      {"a.mp3", "sub/b.mp3"},
                      "/home/u",
                      {},
                      {"/home/u/a.mp3", "/home/u/sub/b.mp3"}},
        ArgumentsCase{"BlanksNeedNoQuotes",
                      {"My Music/Best of"},
                      "/home/u",
                      {},
                      {"/home/u/My Music/Best of"}},
        ArgumentsCase{
            "DotsAndDoubleSlashesResolved", {"../x/./y//z/"}, "/home/u", {}, {"/home/x/y/z"}},
        ArgumentsCase{"AbsoluteStaysAbsolute", {"/srv/music"}, "/home/u", {}, {"/srv/music"}},
        ArgumentsCase{"ANameWithQuotesThatExistsIsOnePath",
                      {R"(/m/the "best" of.mp3)"},
                      "/",
                      {R"(/m/the "best" of.mp3)"},
                      {R"(/m/the "best" of.mp3)"}},
        ArgumentsCase{"SeveralArgumentsWithQuotesAreNotSplit",
                      {R"(/m/"a".mp3)", "/m/b.mp3"},
                      "/",
                      {},
                      {R"(/m/"a".mp3)", "/m/b.mp3"}},
        ArgumentsCase{"OneArgumentHoldingAQuotedList",
                      {R"("/m/a" "rel/b.mp3")"},
                      "/home/u",
                      {},
                      {"/m/a", "/home/u/rel/b.mp3"}},
        ArgumentsCase{"EmptyArgumentsAreDropped", {"", "a.mp3"}, "/w", {}, {"/w/a.mp3"}},
        ArgumentsCase{"AnEmptyQuotedPairNamesNothing", {R"("" "/m/b")"}, "/", {}, {"/m/b"}}),
    [](const testing::TestParamInfo<ArgumentsCase>& info) { return std::string(info.param.name); });

// In these cases folder is filled only for SelectFolder and files only for AddFiles; the unused
// one is expected to be empty.
struct ChoiceCase {
    const char* name;
    Paths paths;
    StartupChoice::Kind kind;
    std::string folder;
    Paths files;
};
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class ChooseStartupTest : public testing::TestWithParam<ChoiceCase> {};

// All three fields are compared, so a value left behind in the field that the kind does not use
// fails the test too.
TEST_P(ChooseStartupTest, OneFolderIsSelectedAnythingElseHandsTheMp3FilesOver) {
    const ChoiceCase& c = GetParam();
    const StartupChoice choice = ChooseStartup(c.paths);
    EXPECT_EQ(choice.kind, c.kind);
    EXPECT_EQ(choice.folder, c.folder);
    EXPECT_EQ(choice.files, c.files);
}

using Kind = StartupChoice::Kind;
// ChooseStartup gets nothing but the paths, and none of these files is created, so the extension
// decides: a lone /m/a.wav is selected as if it were a folder. With several paths the kind is
// AddFiles even if no MP3 is among them, and the list is then empty. From /m/b.mp3, /m/dir and
// /m/a.MP3 the folder drops out and the other two keep their order and spelling.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChooseStartupTest,
    testing::Values(ChoiceCase{"NothingGivenOpensTheStartFolder", {}, Kind::InitialFolder, "", {}},
                    ChoiceCase{"OneFolder", {"/m/Jazz"}, Kind::SelectFolder, "/m/Jazz", {}},
                    ChoiceCase{"OneFileOfAnotherTypeIsSelectedLikeAFolder",
                               {"/m/a.wav"},
                               Kind::SelectFolder,
                               "/m/a.wav",
                               {}},
                    ChoiceCase{"DotMp3InsideAFolderNameDoesNotCount",
                               {"/m/x.mp3/y"},
                               Kind::SelectFolder,
                               "/m/x.mp3/y",
                               {}},
                    ChoiceCase{"OneMp3InAnyCase", {"/m/a.Mp3"}, Kind::AddFiles, "", {"/m/a.Mp3"}},
                    ChoiceCase{"TwoOfThreeAreMp3InOrder",
                               {"/m/b.mp3", "/m/dir", "/m/a.MP3"},
                               Kind::AddFiles,
                               "",
                               {"/m/b.mp3", "/m/a.MP3"}},
                    ChoiceCase{
                        "TwoFoldersGiveAnEmptyList", {"/m/a", "/m/b"}, Kind::AddFiles, "", {}},
                    ChoiceCase{"Mp3AsAPrefixOfTheExtensionDoesNotCount",
                               {"/m/a.mp3x", "/m/b.mp"},
                               Kind::AddFiles,
                               "",
                               {}}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

}  // namespace
