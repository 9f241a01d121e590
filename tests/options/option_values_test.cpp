// The option pages' value rules: frame counts, extensions, column moves, change flags, the
// start-up path's length and where the sheet opens.

#include "options/option_values.h"

#include <gtest/gtest.h>

#include <climits>

#include "options/prop_pages.h"
#include "options/sheet_placement.h"

namespace {

using Titles = std::vector<std::string>;

// Blanks around a number are accepted, but a text of blanks alone is no number. 65535 is the last
// value that fits 16 bits, so 65536 is refused. The two longest texts go past a 32-bit int and
// past 64 bits: both must be refused, not wrapped round to a value that looks valid.
TEST(FrameCount, AcceptsWholeNumbersFromZeroTo65535) {
    // The scan request carries the count in 16 bits: anything larger would be cut silently.
    const struct {
        const char* text;
        std::optional<int> expected;
    } cases[] = {
        {"1000", 1000},
        {"0", 0},
        {"  42", 42},
        {"42 ", 42},
        {"65535", 65535},
        {"65536", std::nullopt},
        {"-1", std::nullopt},
        {"-5", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"12a", std::nullopt},
        {"abc", std::nullopt},
        {"2147483648", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseFrameCount(c.text), c.expected) << '"' << c.text << '"';
}

// The dot is added only when the first character is not one already, so "..x" stays as it is. A
// leading blank counts as that first character, which gives ". a;b". Case is kept, and an empty
// text gives no entry.
TEST(NewExtension, PutsADotInFrontAndKeepsTheRestAsTyped) {
    const struct {
        const char* typed;
        std::optional<std::string> entry;
    } cases[] = {
        {"mp2", ".mp2"},
        {".mp2", ".mp2"},
        {"MP3", ".MP3"},
        {"", std::nullopt},
        {" a;b", ". a;b"},
        {"..x", "..x"},
        // The settings file is line based: an entry with a line break could not be kept.
        {"mp2\nmp3", std::nullopt},
        {"mp2\r", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(NewExtensionEntry(c.typed), c.entry) << c.typed;
}

// Empty pieces between semicolons are dropped when the text is split, so ";;.mp3;;.mp2;" gives two
// entries. Joining writes one semicolon after each entry, the last included, so a stored text may
// come back in another form with the same entries.
TEST(FileTypesPage, SplitsTheStoredListAndJoinsItBackWithASemicolonAfterEach) {
    const struct {
        const char* stored;
        Titles entries;
        const char* applied;
    } cases[] = {
        {".mp3;", {".mp3"}, ".mp3;"},
        {".mp3;.mp2", {".mp3", ".mp2"}, ".mp3;.mp2;"},  // no final ";" still gives two entries
        {";;.mp3;;.mp2;", {".mp3", ".mp2"}, ".mp3;.mp2;"},
        {"", {}, ""},
    };
    for (const auto& c : cases) {
        CPropListFiletypes page;
        page.m_strFiletypes = c.stored;
        EXPECT_EQ(page.Entries(), c.entries) << c.stored;
        // The entries just read go straight back in, as when the user presses OK without touching
        // the list.
        page.Apply(page.Entries());
        EXPECT_EQ(page.m_strFiletypes, c.applied) << c.stored;
    }
    CPropListFiletypes page;
    page.Apply({".mp3", ".mp2"});
    EXPECT_EQ(page.m_strFiletypes, ".mp3;.mp2;");
    // The page still holds two extensions here, so this also shows that Apply replaces the text
    // instead of adding to it.
    page.Apply({});
    EXPECT_EQ(page.m_strFiletypes, "") << "no entries store the empty text";
}

// The answer is -1 when the copy went in before the source, 1 when it went in at the source's
// index or later, and 0 when nothing was inserted. With source 2, a drop on item 0 gives -1 and a
// drop on item 2 itself gives 1. A hit below the last item appends; a hit beside an item or
// outside the list leaves the list alone.
TEST(ColumnMoves, InsertAnswersWhereTheCopyWentRelativeToItsSource) {
    const struct {
        ListHit hit;
        int source;
        int answer;
        Titles after;
    } cases[] = {
        {{ListHit::kItem, 0}, 2, -1, {"x", "a", "b", "c"}},
        {{ListHit::kItem, 2}, 2, 1, {"a", "b", "x", "c"}},
        {{ListHit::kItem, 1}, 0, 1, {"a", "x", "b", "c"}},
        {{ListHit::kBelowLast, -1}, 0, 1, {"a", "b", "c", "x"}},
        {{ListHit::kBesideItem, -1}, 0, 0, {"a", "b", "c"}},
        {{ListHit::kOutside, -1}, 0, 0, {"a", "b", "c"}},
    };
    for (const auto& c : cases) {
        Titles list = {"a", "b", "c"};
        EXPECT_EQ(InsertAtHit(list, "x", c.hit, c.source), c.answer);
        EXPECT_EQ(list, c.after);
    }
    // An empty list has no item to hit, so its first title arrives through a drop below the last.
    // It lands at index 0, and with source 0 the answer is 1.
    Titles empty;
    EXPECT_EQ(InsertAtHit(empty, "x", {ListHit::kBelowLast, -1}, 0), 1);
    EXPECT_EQ(empty, Titles{"x"});
}

// The result is the index where the item ends up, or -1 without a selection. Taking the item out
// shifts those after it: moving a (0) onto c (2) first leaves b, c, d with c at 1, so a goes in at
// 1 and the list reads b, a, c, d.
TEST(ColumnMoves, WithinAListAnItemGoesBeforeTheItemItIsDroppedOn) {
    const struct {
        int selected;
        ListHit hit;
        Titles after;
        int at;
    } cases[] = {
        {2, {ListHit::kItem, 0}, {"c", "a", "b", "d"}, 0},
        {2, {ListHit::kItem, 2}, {"a", "b", "c", "d"}, 2},  // on itself
        {2, {ListHit::kItem, 3}, {"a", "b", "c", "d"}, 2},  // on the item right below it
        {0, {ListHit::kItem, 2}, {"b", "a", "c", "d"}, 1},  // behind b: dropped on the item after b
        {0, {ListHit::kBelowLast, -1}, {"b", "c", "d", "a"}, 3},
        {3, {ListHit::kBelowLast, -1}, {"a", "b", "c", "d"}, 3},
        {1, {ListHit::kBesideItem, -1}, {"a", "b", "c", "d"}, 1},
        {1, {ListHit::kOutside, -1}, {"a", "b", "c", "d"}, 1},
        {-1, {ListHit::kItem, 0}, {"a", "b", "c", "d"}, -1},  // no selection
    };
    for (const auto& c : cases) {
        Titles list = {"a", "b", "c", "d"};
        EXPECT_EQ(MoveWithinList(list, c.selected, c.hit), c.at)
            << c.selected << " " << c.hit.index;
        EXPECT_EQ(list, c.after) << c.selected << " " << c.hit.index;
    }
}

// The insertion decides: a hit beside an item or outside the target inserts nothing, so the source
// keeps its title. A selection past the end, such as 5 in a list of two, also answers false and
// leaves both lists as they were.
TEST(ColumnMoves, BetweenListsTheTitleLeavesItsSourceOnlyWhenItWentIn) {
    const struct {
        int selected;
        ListHit hit;
        bool moved;
        Titles from;
        Titles to;
    } cases[] = {
        {1, {ListHit::kItem, 0}, true, {"Mode"}, {"Vbr", "Nom "}},
        {0, {ListHit::kBelowLast, -1}, true, {"Vbr"}, {"Nom ", "Mode"}},
        {0, {ListHit::kBesideItem, -1}, false, {"Mode", "Vbr"}, {"Nom "}},
        {0, {ListHit::kOutside, -1}, false, {"Mode", "Vbr"}, {"Nom "}},
        {5, {ListHit::kItem, 0}, false, {"Mode", "Vbr"}, {"Nom "}},
    };
    for (const auto& c : cases) {
        Titles from = {"Mode", "Vbr"}, to = {"Nom "};
        EXPECT_EQ(MoveBetweenLists(from, c.selected, to, c.hit), c.moved);
        EXPECT_EQ(from, c.from);
        EXPECT_EQ(to, c.to);
    }
}

// Each case starts from 1000 frames, unknown 1, initial 0, and the flag goes up only if a stored
// value ends up different. A refused count still counts as a change here, because 1000 becomes 0.
TEST(GeneralPage, AChangeOfAnyValueMarksTheSettingsChanged) {
    const struct {
        const char* frames;
        int unknown, initial;
        bool valid;
        int nFrames, nUnknown, nInitial, changed;
    } cases[] = {
        {"1000", 1, 0, true, 1000, 1, 0, 0},
        {"500", 1, 0, true, 500, 1, 0, 1},
        {"1000", 0, 0, true, 1000, 0, 0, 1},  // only "L'Encodeur est inconnu"
        {"1000", 1, 1, true, 1000, 1, 1, 1},
        // Not a number: 0 is stored, the boxes keep their values from before.
        {"", 0, 1, false, 0, 1, 0, 1},
        {"99999999999", 0, 1, false, 0, 1, 0, 1},
        {"65536", 0, 1, false, 0, 1, 0, 1},  // more than the scan request carries
        {"65535", 1, 0, true, 65535, 1, 0, 1},
    };
    for (const auto& c : cases) {
        int changed = 0;
        // The page reports through the pointer it is given, so the flag must outlive the page's
        // Apply calls.
        CPropListGeneral page{1000, 1, 0, &changed};
        EXPECT_EQ(page.Apply(c.frames, c.unknown, c.initial), c.valid) << c.frames;
        EXPECT_EQ(page.m_nFrames, c.nFrames) << c.frames;
        EXPECT_EQ(page.m_nReadAllUnknown, c.nUnknown) << c.frames;
        EXPECT_EQ(page.m_nReadAllInitial, c.nInitial) << c.frames;
        EXPECT_EQ(changed, c.changed) << c.frames;
    }
    // The count is refused here too, but the 0 stored for it equals the 0 already there. The
    // ticked boxes are not read, so they raise no flag either.
    int changed = 0;
    CPropListGeneral page{0, 0, 0, &changed};
    EXPECT_FALSE(page.Apply("", 1, 1));
    EXPECT_EQ(changed, 0) << "an empty field over 0 frames changes nothing";
}

// The colour is changed before the first Apply to show that it leaves the flag at 0. Apply(0) then
// repeats the stored rule, and Apply(1) is the first real change of it.
TEST(QualityPage, OnlyTheMonoRuleMarksTheSettingsChanged) {
    int changed = 0;
    CPropListQuality page{&changed, 1, 2, 3, 0};
    page.m_crGood = 0x00FF00;
    page.Apply(0);
    EXPECT_EQ(changed, 0);
    page.Apply(1);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(page.m_nMonoQuality, 1);
}

// The three outcomes are a path that fits, stored with the box; a longer one, stored cut with the
// box unread; and one with a line break, which stores neither.
TEST(StartupPage, KeepsAtMost259CharactersAndATooLongPathLeavesTheBoxAlone) {
    const std::string fits(259, 'a');
    const std::string tooLong = "/" + std::string(300, 'b');
    std::string accented;
    // Each "é" takes two bytes in UTF-8, so 259 of them fill 518 bytes. A limit counted in bytes
    // would keep only 129 of them and half of the next.
    for (int i = 0; i < 259; ++i) accented += "é";

    CPropTree page;
    page.SetInitDir(tooLong);
    EXPECT_EQ(page.m_strInitDir, tooLong.substr(0, 259));
    page.SetInitDir(accented + "x");
    EXPECT_EQ(page.m_strInitDir, accented) << "cut by characters, never inside one";

    page.m_nUseRecent = 0;
    EXPECT_TRUE(page.Apply(fits, 1));
    EXPECT_EQ(page.m_strInitDir, fits);
    EXPECT_EQ(page.m_nUseRecent, 1);
    // The box is passed as 0 while 1 is stored, so reading it by mistake would show. The answer is
    // false although the cut path is kept.
    EXPECT_FALSE(page.Apply(tooLong, 0));
    EXPECT_EQ(page.m_strInitDir, tooLong.substr(0, 259));
    EXPECT_EQ(page.m_nUseRecent, 1) << "the box is not read";
    EXPECT_TRUE(page.Apply("", 0));
    EXPECT_EQ(page.m_strInitDir, "");

    // The settings file is line based: a path with a line break is not stored, nor is the box.
    EXPECT_TRUE(page.Apply("/music", 0));
    // The line break is tried in the middle, at the end and as the whole text. The box is passed
    // as 1 against the stored 0, so a change of either value would show.
    for (const char* broken : {"/music\n/other", "/new\r", "\n"}) {
        EXPECT_FALSE(page.Apply(broken, 1)) << broken;
        EXPECT_EQ(page.m_strInitDir, "/music") << broken;
        EXPECT_EQ(page.m_nUseRecent, 0) << broken;
    }
}

TEST(CheckStates, OutsideZeroToTwoIsUnticked) {
    for (const auto& [in, out] : {std::pair{0, 0}, {1, 1}, {2, 2}, {3, 0}, {-1, 0}, {INT_MAX, 0}})
        EXPECT_EQ(CheckState(in), out) << in;
}

// For a 400 by 300 sheet, the first owner's centre is (500, 400), which puts the corner at (300,
// 250). Centring over the third owner would give (1000, 600), which is drawn back to 1280 - 400 =
// 880 and 800 - 300 = 500.
TEST(SheetPlacement, CentresOverTheOwnerAndStaysInsideTheWorkArea) {
    const QRect work(0, 0, 1280, 800);
    const struct {
        std::optional<QRect> owner;
        QRect expected;
    } cases[] = {
        {QRect(100, 100, 800, 600), QRect(300, 250, 400, 300)},
        {std::nullopt, QRect(440, 250, 400, 300)},                // hidden owner: the work area
        {QRect(1000, 600, 400, 300), QRect(880, 500, 400, 300)},  // pushed back in at right, bottom
        {QRect(-300, -200, 200, 100), QRect(0, 0, 400, 300)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CentredSheetRect(QSize(400, 300), c.owner, work), c.expected);
    // The sheet is larger than the work area, so it can't fit on both sides. The left and top
    // edges win, which keeps its top left corner on the screen.
    EXPECT_EQ(CentredSheetRect(QSize(2000, 1000), QRect(0, 0, 100, 100), work).topLeft(),
              QPoint(0, 0));
}

}  // namespace
