// The filter above the list: which rows its text and category let through.

#include "filelist/row_filter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "filelist/list_item.h"
#include "filelist/text_compare.h"

namespace {

std::unique_ptr<LVItemData> Item(const std::string& path, int quality) {
    auto item = MakeListItem(path);
    item->bScanned = true;
    item->texts.quality = quality;
    return item;
}

TEST(RowFilter, TextIsFoundInTheNameOrTheFolderBelowTheShownOneWhateverTheCase) {
    const auto song = Item("/music/Björk/Homogenic/Jóga.mp3", 2);
    const auto top = Item("/music/Intro.mp3", 2);
    const struct {
        const char* text;
        bool song;
        bool top;
    } cases[] = {
        {"", true, true},        {"jóga", true, false},
        {"JÓGA", true, false},    // case folds beyond ASCII
        {"joga", false, false},   // an accent is no case
        {"björk", true, false},   // the folder below the shown one
        {"k/homo", true, false},  // across the folder's parts
        {"music", false, false},  // the shown folder itself matches no row
        {".MP3", true, true},    {"intro", false, true},
        {"zzz", false, false},
    };
    for (const auto& c : cases) {
        RowFilter filter;
        filter.text = c.text;
        filter.root = "/music";
        EXPECT_EQ(filter.Accepts(*song), c.song) << c.text;
        EXPECT_EQ(filter.Accepts(*top), c.top) << c.text;
    }
    // Without a shown folder (dropped files) the whole folder counts.
    RowFilter dropped;
    dropped.text = "MUSIC";
    EXPECT_TRUE(dropped.Accepts(*top));
    // A folder that only begins like the shown one is not below it.
    RowFilter sibling;
    sibling.text = "music2";
    sibling.root = "/music";
    EXPECT_TRUE(sibling.Accepts(*Item("/music2/a.mp3", 2)));
}

TEST(RowFilter, CategoriesFollowTheProblemsCellAndTheGrade) {
    const auto good = Item("/m/good.mp3", 2);
    const auto bad = Item("/m/bad.mp3", 0);
    const auto warned = Item("/m/warned.mp3", 1);
    warned->integrity.problems = {{"truncatedFrame", ProblemSeverity::Warning, "Trame", 900}};
    const auto noted = Item("/m/noted.mp3", 2);
    noted->integrity.problems = {{"note", ProblemSeverity::Info, "Note", -1}};
    const auto empty = Item("/m/empty.mp3", -1);
    empty->unreadable = UnreadableFile{UnreadableFile::Kind::Empty, 0, "", "vide"};
    const struct {
        const LVItemData& item;
        bool all, problems, badGrade;
    } cases[] = {
        {*good, true, false, false}, {*bad, true, false, true},   {*warned, true, true, false},
        {*noted, true, true, false}, {*empty, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item.strName);
        RowFilter filter;
        EXPECT_EQ(filter.Accepts(c.item), c.all);
        EXPECT_FALSE(filter.Active());
        filter.category = RowCategory::WithProblems;
        EXPECT_EQ(filter.Accepts(c.item), c.problems);
        EXPECT_TRUE(filter.Active());
        filter.category = RowCategory::Bad;
        EXPECT_EQ(filter.Accepts(c.item), c.badGrade);
        filter.text = "a";  // both must hold
        EXPECT_EQ(filter.Accepts(c.item),
                  c.badGrade && c.item.strName.find('a') != std::string::npos);
    }
}

TEST(RowFilter, ContainsTextNoCaseFoldsAsTheListCompares) {
    EXPECT_TRUE(ContainsTextNoCase("ÉTÉ 85.mp3", "été"));
    EXPECT_TRUE(ContainsTextNoCase("STRASSE", "strasse"));
    EXPECT_TRUE(ContainsTextNoCase("ΣΟΦΊΑ", "σοφία"));
    EXPECT_TRUE(
        ContainsTextNoCase("\xEF\xBB\xBF"
                           "abc",
                           "abc"));  // a byte order mark is no text
    EXPECT_TRUE(
        ContainsTextNoCase("a\xFF"
                           "b",
                           "\xEF\xBF\xBD"
                           "B"));  // an ill-formed byte
    EXPECT_TRUE(ContainsTextNoCase("", ""));
    EXPECT_FALSE(ContainsTextNoCase("", "a"));
    EXPECT_FALSE(ContainsTextNoCase("ab", "abc"));
    // As in the sort, the dotted capital I keeps its own identity.
    EXPECT_EQ(ContainsTextNoCase("İstanbul", "istanbul"), CompareTextNoCase("İ", "i") == 0);
}

}  // namespace
