/*
 * Checks which of two list items goes first for a given sort column and direction, and then the
 * order a whole vector gets from those rules. Fixtures build the items, a setter or member pointer
 * taken from a table fills the field under test, and Cmp passes the pair to Compare. A result of
 * -1 puts the first item ahead, 1 puts it behind and 0 leaves the two unordered. Scan state
 * outranks the column key, so tests of a key start from ScannedItem, which sets bScanned.
 */
#include "filelist/item_compare.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "item_fixtures.h"

namespace {

// Built on the first call and kept for the rest of the run, so the comparisons and the loops over
// Order() work on the same columns.
const CColumnCatalogue& Catalogue() {
    static const CColumnCatalogue catalogue;
    return catalogue;
}

// Tests expect exactly -1, 0 or 1 from here, not merely a sign, so a Compare that returned a plain
// difference of keys would fail them.
int Cmp(int column, bool reverse, const LVItemData& a, const LVItemData& b) {
    return Compare(Catalogue(), SortOrder{column, reverse}, a, b);
}

TEST(Compare, TwoUnscannedItemsAreEqualForEveryColumnAndDirection) {
    auto a = MakeListItem("/m/a.mp3");
    auto b = MakeListItem("/m/b.mp3");
    // The sizes differ so that 0 for the size column shows the scan state being looked at before
    // the key.
    a->result.fileSize = 1;
    b->result.fileSize = 2;
    for (int id : Catalogue().Order()) {
        EXPECT_EQ(Cmp(id, false, *a, *b), 0) << id;
        EXPECT_EQ(Cmp(id, true, *a, *b), 0) << id;
    }
}

TEST(Compare, ScannedItemComesFirstInBothDirections) {
    // By name "z.mp3" would follow "a.mp3", so -1 in ascending name order can only come from the
    // scan state.
    auto scanned = ScannedItem("z.mp3");
    auto waiting = MakeListItem("/m/a.mp3");
    for (int id : Catalogue().Order()) {
        for (bool reverse : {false, true}) {
            EXPECT_EQ(Cmp(id, reverse, *scanned, *waiting), -1) << id;
            EXPECT_EQ(Cmp(id, reverse, *waiting, *scanned), 1) << id;
        }
    }
}

// One pair of keys for a column. "lower" means the key expected first in ascending order, not the
// smaller number: the problem rows pass 2 and then 1, because an error sorts ahead of a warning.
struct IntCase {
    const char* what;
    int column;
    // Takes long long so that a size above 2147483647 reaches fileSize whole; the setters for int
    // fields narrow it themselves.
    void (*set)(LVItemData&, long long);
    long long lower, higher;
};

void SetSize(LVItemData& i, long long v) {
    i.result.fileSize = v;
    i.texts.sizeText = std::to_string(v);  // as text "9" would sort after "10"
}
void SetQuality(LVItemData& i, long long v) { i.texts.quality = static_cast<int>(v); }
// Number and text are set together. As text "96" would come after "128", so the bitrate row passes
// only when the number is the key.
void SetBitrate(LVItemData& i, long long v) {
    i.result.avgBitrate = static_cast<int>(v);
    i.texts.bitrateText = std::to_string(v);
}
// The same trap as for the bitrate: "999+" sorts after "1000+" as text, while 999 is below 1000.
void SetFrames(LVItemData& i, long long v) {
    i.result.frames = static_cast<int>(v);
    i.texts.framesText = std::to_string(v) + "+";
}
void SetDuration(LVItemData& i, long long v) { i.result.duration = static_cast<int>(v); }
void SetRate(LVItemData& i, long long v) { i.result.sampleRate = static_cast<int>(v); }
void SetSync(LVItemData& i, long long v) { i.result.syncErrors = static_cast<int>(v); }
void SetVbr(LVItemData& i, long long v) { i.result.vbr = static_cast<int>(v); }
void SetCueSheet(LVItemData& i, long long v) { i.result.cueSheet = static_cast<int>(v); }
void SetReservoir(LVItemData& i, long long v) { i.result.maxReservoir = static_cast<int>(v); }
// A problem of the given severity (-1: none), its text the other way round to the severities,
// so that an order by the text would fail.
void SetProblem(LVItemData& i, long long severity) {
    // The equal-key check sets the same item a second time, so the problem from the first call has
    // to go before another is added.
    i.integrity.problems.clear();
    if (severity >= 0) {
        // Indexed by severity: 0 is a note, 1 a warning, 2 an error. The test for -1 above keeps
        // "no problem" from reaching the array.
        const char* texts[] = {"c note", "b avertissement", "a erreur"};
        i.integrity.problems.push_back({"kind", static_cast<ProblemSeverity>(severity),
                                        texts[static_cast<int>(severity)], -1});
    }
}
// Cut-offs in Hz: a text order would put "9,9" after "16,1".
void SetCutoff(LVItemData& i, long long hz) {
    SetSpectrum(i, double(hz), SpectrumVerdict::Consistent);
}
// The verdicts in their order, lossy sources by their rate: consistent (0), lossy at 96 (1) and
// at 128 kbit/s (2), not conclusive (3). Their texts would order them otherwise.
void SetSource(LVItemData& i, long long rank) {
    // The rank indexes both arrays and must stay within 0 to 3. Ranks 1 and 2 share a verdict, so
    // only the rates 96 and 128 can tell them apart.
    const SpectrumVerdict verdicts[] = {SpectrumVerdict::Consistent, SpectrumVerdict::LossySource,
                                        SpectrumVerdict::LossySource,
                                        SpectrumVerdict::Inconclusive};
    const std::optional<int> rates[] = {{}, 96, 128, {}};
    // The cut-off is the same for each rank, so it cannot be what orders the source column.
    SetSpectrum(i, 15000.0, verdicts[rank], rates[rank]);
}

// Each row names its two keys in ascending order. The size row with 3000000000 guards against a
// 32-bit key: cut to an int it would typically become -1294967296 and sort ahead of 2147483647.
const IntCase kIntCases[] = {
    {"size 9 before 10, not by its text", kColumnSize, SetSize, 9, 10},
    {"size beyond 2 GiB", kColumnSize, SetSize, 2147483647LL, 3000000000LL},
    {"quality bad before fair", kColumnQuality, SetQuality, 0, 1},
    {"quality fair before good", kColumnQuality, SetQuality, 1, 2},
    {"bitrate", kColumnBitrate, SetBitrate, 96, 128},
    {"frames", kColumnFrames, SetFrames, 999, 1000},
    {"duration", kColumnDuration, SetDuration, 59, 61},
    {"sample rate", kColumnFrequency, SetRate, 8000, 44100},
    {"sync errors", kColumnSyncErrors, SetSync, -1, 0},
    {"vbr flag", kColumnVbr, SetVbr, 0, 1},
    {"cue sheet flag", kColumnIndex, SetCueSheet, 0, 1},
    {"largest reservoir", kColumnReservoir, SetReservoir, 9, 10},
    {"problems: an error before a warning", kColumnProblems, SetProblem, 2, 1},
    {"problems: a warning before a note", kColumnProblems, SetProblem, 1, 0},
    {"problems: a note before no problem", kColumnProblems, SetProblem, 0, -1},
    {"cut-off 9.9 kHz before 16.1", kColumnCutoff, SetCutoff, 9900, 16100},
    {"cut-off a few hertz apart", kColumnCutoff, SetCutoff, 16040, 16060},
    {"source: consistent before a lossy source", kColumnSource, SetSource, 0, 1},
    {"source: the lower source rate first", kColumnSource, SetSource, 1, 2},
    {"source: a lossy source before not conclusive", kColumnSource, SetSource, 2, 3},
};

// Turning the direction round swaps measured files among themselves but must not lift the
// unmeasured ones to the top.
TEST(Compare, FilesTheSpectrumPassDidNotMeasureComeLastInBothDirections) {
    struct Case {
        const char* what;
        int column;
        void (*measure)(LVItemData&);
        void (*leave)(LVItemData&);
    };
    // What counts as measured depends on the column. An inconclusive verdict without a cut-off is
    // unmeasured for the cut-off column, yet it is a result for the source column and goes before
    // a file that has no spectrum. The empty lambdas leave the item as the fixture made it.
    const Case cases[] = {
        {"cut-off: not analysed", kColumnCutoff,
         [](LVItemData& i) { SetSpectrum(i, 20000.0, SpectrumVerdict::Consistent); },
         [](LVItemData&) {}},
        {"cut-off: analysed without a cliff", kColumnCutoff,
         [](LVItemData& i) { SetSpectrum(i, 20000.0, SpectrumVerdict::Consistent); },
         [](LVItemData& i) { SetSpectrum(i, {}, SpectrumVerdict::Inconclusive); }},
        {"source: not analysed", kColumnSource,
         [](LVItemData& i) { SetSpectrum(i, {}, SpectrumVerdict::Inconclusive); },
         [](LVItemData&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto measured = ScannedItem("a.mp3");
        auto other = ScannedItem("b.mp3");
        c.measure(*measured);
        c.leave(*other);
        for (bool reverse : {false, true}) {
            EXPECT_EQ(Cmp(c.column, reverse, *measured, *other), -1) << reverse;
            EXPECT_EQ(Cmp(c.column, reverse, *other, *measured), 1) << reverse;
        }
    }
}

TEST(Compare, IntegerColumnsOrderByTheirKey) {
    for (const IntCase& c : kIntCases) {
        SCOPED_TRACE(c.what);
        // A new pair for each row, so no field set for one column can influence the next.
        auto lo = ScannedItem("a.mp3");
        auto hi = ScannedItem("b.mp3");
        c.set(*lo, c.lower);
        c.set(*hi, c.higher);
        EXPECT_EQ(Cmp(c.column, false, *lo, *hi), -1);
        EXPECT_EQ(Cmp(c.column, false, *hi, *lo), 1);
        // Descending, the item with the higher key has to come first, hence -1 with hi as the
        // first argument.
        EXPECT_EQ(Cmp(c.column, true, *hi, *lo), -1);
        EXPECT_EQ(Cmp(c.column, true, *lo, *hi), 1);
        // Equal keys never compare equal: 1 in both directions and both orders.
        c.set(*hi, c.lower);
        EXPECT_EQ(Cmp(c.column, false, *lo, *hi), 1);
        EXPECT_EQ(Cmp(c.column, false, *hi, *lo), 1);
        EXPECT_EQ(Cmp(c.column, true, *lo, *hi), 1);
    }
}

struct TextCase {
    const char* a;
    const char* b;
    int expected;  // Compare(a, b) ascending
};

// "B.mp3" against "a.mp3" gives 1 only after folding: by bytes the capital B (0x42) would come
// before the small a (0x61).
const TextCase kNameCases[] = {
    {"abc.mp3", "ABC.mp3", 0},
    {"abc.mp3", "abd.mp3", -1},
    {"B.mp3", "a.mp3", 1},
    {"", "a.mp3", -1},
    {"", "", 0},
    {"Été.mp3", "été.mp3", 0},  // case folding beyond ASCII
    {"ÉCOLE.mp3", "école.mp3", 0},
};

TEST(Compare, NamesCompareWithoutRegardToCase) {
    for (const TextCase& c : kNameCases) {
        SCOPED_TRACE(std::string(c.a) + " | " + c.b);
        auto a = ScannedItem(c.a);
        auto b = ScannedItem(c.b);
        // Overwrites the name MakeListItem cut from the path, so the compared text is exactly the
        // table's, also for the empty name.
        a->strName = c.a;
        b->strName = c.b;
        const int forward = Cmp(kColumnName, false, *a, *b);
        if (c.expected == 0) {
            EXPECT_EQ(forward, 0);
        } else {
            EXPECT_EQ(forward, c.expected);
        }
        // Reversed, b's text comes first.
        EXPECT_EQ(Cmp(kColumnName, true, *a, *b), -forward);
    }
}

TEST(Compare, TextColumnsUseTheirText) {
    auto a = ScannedItem("x.mp3");
    auto b = ScannedItem("y.mp3");
    a->texts.encoder = "FhG";
    b->texts.encoder = "lame 3.90";
    EXPECT_EQ(Cmp(kColumnEncoder, false, *a, *b), -1);
    EXPECT_EQ(Cmp(kColumnEncoder, true, *a, *b), 1);
    // Now the two encoders differ in case alone, which must count as equal in both directions.
    a->texts.encoder = "LAME 3.90";
    EXPECT_EQ(Cmp(kColumnEncoder, false, *a, *b), 0);
    EXPECT_EQ(Cmp(kColumnEncoder, true, *a, *b), 0);
}

TEST(Compare, EachTextColumnOrdersByItsOwnText) {
    struct Case {
        int column;
        // A pointer to member lets one loop fill whichever text belongs to the column.
        std::string Mp3Texts::*text;
    };
    const Case cases[] = {
        {kColumnEncoder, &Mp3Texts::encoder},
        {kColumnMode, &Mp3Texts::modeText},
        {kColumnComplete, &Mp3Texts::completeText},
        {kColumnType, &Mp3Texts::typeText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        // Every other text and number the same, so only the column's own text can order them.
        auto a = ScannedItem("same.mp3");
        auto b = ScannedItem("same.mp3");
        // With identical fillings, a column that read some other text would see equal values and
        // return 0 instead of -1.
        FillDistinctTexts(*a);
        FillDistinctTexts(*b);
        (*a).texts.*c.text = "alpha";
        (*b).texts.*c.text = "Beta";
        EXPECT_EQ(Cmp(c.column, false, *a, *b), -1);
        EXPECT_EQ(Cmp(c.column, false, *b, *a), 1);
        EXPECT_EQ(Cmp(c.column, true, *a, *b), 1);
        (*b).texts.*c.text = "ALPHA";
        EXPECT_EQ(Cmp(c.column, false, *a, *b), 0);
    }
}

// Both items are scanned and their names differ, so 0 also shows that an unknown column does not
// fall back to the name.
TEST(Compare, UnknownSortColumnOrdersNothing) {
    auto a = ScannedItem("a.mp3");
    auto b = ScannedItem("b.mp3");
    EXPECT_EQ(Cmp(42, false, *a, *b), 0);
    // The scanned-first rule still holds.
    auto waiting = MakeListItem("/m/c.mp3");
    EXPECT_EQ(Cmp(42, false, *waiting, *a), 1);
}

// Sorts the caller's vector in place and returns a copy of the names. A second call therefore
// starts from the order the first one left.
std::vector<std::string> SortedNames(std::vector<std::unique_ptr<LVItemData>>& items,
                                     SortOrder order) {
    SortItems(Catalogue(), order, items.begin(), items.end());
    std::vector<std::string> names;
    for (const auto& i : items) names.push_back(i->strName);
    return names;
}

TEST(SortItems, ScannedRowsInOrderThenTheWaitingOnes) {
    std::vector<std::unique_ptr<LVItemData>> items;
    const std::pair<const char*, int> scanned[] = {{"c.mp3", 2}, {"a.mp3", 0}, {"b.mp3", 1}};
    // One waiting item goes in ahead of the scanned ones and one after them, so the sort has to
    // move the first past all three.
    items.push_back(MakeListItem("/m/waiting1.mp3"));
    for (const auto& [name, quality] : scanned) {
        items.push_back(ScannedItem(name));
        items.back()->texts.quality = quality;
    }
    items.push_back(MakeListItem("/m/waiting2.mp3"));

    auto names = SortedNames(items, {kColumnQuality, false});
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3),
              (std::vector<std::string>{"a.mp3", "b.mp3", "c.mp3"}));
    names = SortedNames(items, {kColumnQuality, true});
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3),
              (std::vector<std::string>{"c.mp3", "b.mp3", "a.mp3"}));
    // Waiting items compare equal to each other, so their mutual order is left open and only the
    // start of the name is checked. rfind with position 0 matches at the beginning or not at all.
    for (std::size_t i = 3; i < names.size(); ++i) {
        EXPECT_EQ(names[i].rfind("waiting", 0), 0u) << names[i];
    }
}

TEST(SortItems, ByNameIgnoresCase) {
    std::vector<std::unique_ptr<LVItemData>> items;
    for (const char* name : {"delta.mp3", "Bravo.mp3", "charlie.mp3", "ALPHA.mp3"}) {
        items.push_back(ScannedItem(name));
    }
    EXPECT_EQ(SortedNames(items, {kColumnName, false}),
              (std::vector<std::string>{"ALPHA.mp3", "Bravo.mp3", "charlie.mp3", "delta.mp3"}));
    // The items are in ascending order by now, so this call has to turn the whole vector round.
    EXPECT_EQ(SortedNames(items, {kColumnName, true}),
              (std::vector<std::string>{"delta.mp3", "charlie.mp3", "Bravo.mp3", "ALPHA.mp3"}));
}

}  // namespace
