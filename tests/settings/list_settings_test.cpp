/*
 * Runs ListSettings through loading and saving with CIniFile objects filled in memory, comparing
 * fields after Load and exact bytes after Save. Column widths live outside the settings object: a
 * test hands over its own ColumnWidths, usually a copy of kCatalogueWidths, and Load updates the
 * entries of the columns it accepts. WithListKeys builds the input and Bytes gives the output
 * text, and the round-trip test joins both directions by feeding saved bytes to ReadFrom. The
 * rules for the column list sit in a table that one loop runs with fresh settings and widths for
 * each row.
 */
#include "settings/list_settings.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "settings/ini_file.h"

namespace {

// Stand-in catalogue widths; the "Nom " column (id 0) starts at -1 like the real one.
const ColumnWidths kCatalogueWidths = {-1, 100, 70,  80,  90, 100, 50, 60,
                                       65, 75,  100, 100, 85, 95,  55, 150};

// Puts the pairs into the list group in the order given. An empty vector writes nothing, which
// gives an ini without the group, the same as an empty file.
CIniFile WithListKeys(const std::vector<std::pair<std::string, std::string>>& keys) {
    CIniFile ini("unused.ini");
    for (const auto& [key, value] : keys) ini.WriteString(kListGroup, key, value);
    return ini;
}

// Returns the whole serialized file, separators and line ends included, so a comparison also
// catches a changed key order or an extra key.
std::string Bytes(const CIniFile& ini) {
    std::ostringstream out;
    ini.WriteTo(out);
    return out.str();
}

TEST(ListSettings, AnEmptyFileGivesTheDefaults) {
    ListSettings settings;
    // These fields start away from their defaults, so the checks below prove that Load resets them
    // when the keys are absent instead of leaving them alone.
    settings.frameres = 5;
    settings.columns = {3};
    settings.fileTypes = "x";
    ColumnWidths widths = kCatalogueWidths;
    settings.Load(CIniFile("unused.ini"), widths);

    EXPECT_EQ(settings.frameres, 1000);
    EXPECT_EQ(settings.readAllUnknown, 1);
    EXPECT_EQ(settings.readAllInitial, 0);
    EXPECT_EQ(settings.sortColId, 0);
    EXPECT_EQ(settings.sortReverse, 0);
    EXPECT_EQ(settings.monoQuality, 0);
    EXPECT_EQ(settings.colors, (std::array<int, 3>{9869055, 9895935, 9895830}));
    EXPECT_EQ(settings.autosize, 1);
    EXPECT_EQ(settings.columns, (std::vector<int>{0, 1, 2, 9, 4, 5, 6, 7}));
    EXPECT_EQ(settings.fileTypes, ".mp3;");
    // Without a stored column count, the default columns appear at their catalogue widths, so Load
    // must not touch the array.
    EXPECT_EQ(widths, kCatalogueWidths);
    EXPECT_EQ(settings, ListSettings());
}

TEST(ListSettings, DefaultColoursAreThePastels) {
    EXPECT_EQ(kDefaultColorBad, 0x9696FF);
    EXPECT_EQ(kDefaultColorFair, 0x96FFFF);
    EXPECT_EQ(kDefaultColorGood, 0x96FF96);
    // Red goes in the lowest byte and blue in the third: 0x12, 0x34, 0x56 gives 0x563412. The
    // default for bad, 0x9696FF, is therefore red 255 with green and blue at 150, and is stored in
    // the file as decimal 9869055.
    EXPECT_EQ(MakeColorRef(0x12, 0x34, 0x56), 0x563412);
}

TEST(ListSettings, ReadsEveryScalarKey) {
    const CIniFile ini = WithListKeys({{"frameres", "0"},
                                       {"readallunknown", "0"},
                                       {"readallinitial", "1"},
                                       {"sortcolid", "14"},
                                       {"sort_reverse", "1"},
                                       {"monoquality", "1"},
                                       {"color_bad", "255"},
                                       {"color_notbad", "65535"},
                                       {"color_good", "65280"},
                                       {"autosize", "0"},
                                       {"filetypes", ".mp3;.mp2;"}});
    ListSettings settings;
    ColumnWidths widths = kCatalogueWidths;
    settings.Load(ini, widths);
    EXPECT_EQ(settings.frameres, 0);
    EXPECT_EQ(settings.readAllUnknown, 0);
    EXPECT_EQ(settings.readAllInitial, 1);
    EXPECT_EQ(settings.sortColId, 14);
    EXPECT_EQ(settings.sortReverse, 1);
    EXPECT_EQ(settings.monoQuality, 1);
    // The array runs bad, fair, good, and the middle entry comes from the key color_notbad. Three
    // different values show that no two keys are swapped.
    EXPECT_EQ(settings.colors, (std::array<int, 3>{255, 65535, 65280}));
    EXPECT_EQ(settings.autosize, 0);
    EXPECT_EQ(settings.fileTypes, ".mp3;.mp2;");
}

TEST(ListSettings, ASortColumnOutsideTheCatalogueBecomesTheFirst) {
    const std::string last = std::to_string(kListColumnCount - 1);
    const std::string past = std::to_string(kListColumnCount);
    // Numbers are read leniently: " 7x" gives 7, as the blank is skipped and the tail ignored, and
    // "abc" gives 0. A result below 0 or at kListColumnCount and beyond also becomes 0, so
    // sortColId is always a valid catalogue id after loading.
    const std::pair<std::string, int> cases[] = {
        {"0", 0},  {"9", 9},  {"14", 14},   {"15", 15}, {last, kListColumnCount - 1},
        {past, 0}, {"-1", 0}, {"99999", 0}, {"abc", 0}, {" 7x", 7},
    };
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(stored);
        ListSettings settings;
        ColumnWidths widths = kCatalogueWidths;
        settings.Load(WithListKeys({{"sortcolid", stored}}), widths);
        EXPECT_EQ(settings.sortColId, expected);
    }
}

// One row of the column table: keys to store, the ids expected in display order, and the widths
// that should differ from the catalogue.
struct ColumnCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> keys;
    std::vector<int> columns;
    std::vector<std::pair<int, int>> changedWidths;  // id, width; every other width unchanged
};

// Every position the defaults would fill holds an id the catalogue does not know; the stored
// keys past the catalogue's size are the only columns.
std::vector<std::pair<std::string, std::string>> HugeCountKeys() {
    // The count is the largest 32-bit int, so a loader that walked every position, or computed one
    // past the last, would hang or overflow.
    std::vector<std::pair<std::string, std::string>> keys = {{"num_columns2", "2147483647"}};
    for (int i = 0; i < kListColumnCount; ++i) keys.push_back({"colid" + std::to_string(i), "99"});
    // Stored out of order on purpose: the expected columns are {3, 4}, because position 20 comes
    // before position 1000000 by number. Id 3 has no width key and gets 100. Index 2147483647
    // equals the count, and valid positions end one below it, so id 5 must not appear.
    keys.insert(keys.end(), {{"colid1000000", "4"},
                             {"colwidth1000000", "44"},
                             {"colid20", "3"},
                             {"colid2147483647", "5"}});
    return keys;
}

// The ids in ascending order, which is what a huge count yields when no id is stored: each
// position defaults to its own number until the catalogue ends.
std::vector<int> EveryCatalogueId() {
    std::vector<int> ids;
    for (int id = 0; id < kListColumnCount; ++id) ids.push_back(id);
    return ids;
}

std::vector<std::pair<int, int>> EveryCatalogueIdAtWidth100() {
    std::vector<std::pair<int, int>> widths;
    for (int id = 0; id < kListColumnCount; ++id) widths.push_back({id, 100});
    return widths;
}

// Rows are strings on purpose, so that they go through the same parsing as a real file. With a
// count present, a missing id means the position itself and a missing width means 100; a stored
// width of 0 means keep the catalogue width. These defaults apply to each position separately.
std::vector<ColumnCase> ColumnCases() {
    // The repeated-id row mixes stored and default ids: position 0 stores 2, position 1 defaults
    // to 1, and position 2 defaults to 2, which is already shown. That last position is dropped
    // together with its width 23, so id 2 keeps 21. In the canonical-spelling row, "colid01",
    // "colid 1" and "colid+1" are not taken for position 1, which leaves both positions at their
    // defaults.
    return {
        {"no count: the default columns at their catalogue widths",
         {{"colid0", "3"}, {"colwidth0", "33"}},
         {0, 1, 2, 9, 4, 5, 6, 7},
         {}},
        {"count 3 with only colid0: missing ids default to the position, widths to 100",
         {{"num_columns2", "3"}, {"colid0", "5"}},
         {5, 1, 2},
         {{5, 100}, {1, 100}, {2, 100}}},
        {"stored widths win; 0 keeps the catalogue width",
         {{"num_columns2", "3"},
          {"colid0", "5"},
          {"colwidth0", "250"},
          {"colwidth1", "0"},
          {"colwidth2", "-1"}},
         {5, 1, 2},
         {{5, 250}, {2, -1}}},
        {"width 0 keeps -1 for the name column",
         {{"num_columns2", "1"}, {"colid0", "0"}, {"colwidth0", "0"}},
         {0},
         {}},
        {"ids the catalogue does not hold are skipped with their widths",
         {{"num_columns2", "4"},
          {"colid0", std::to_string(kListColumnCount)},
          {"colwidth0", "11"},
          {"colid1", "-1"},
          {"colwidth1", "12"},
          {"colid2", "14"},
          {"colwidth2", "13"},
          {"colid3", "99"}},
         {14},
         {{14, 13}}},
        {"a repeated id is shown once, with its first width",
         {{"num_columns2", "3"}, {"colid0", "2"}, {"colwidth0", "21"}, {"colwidth2", "23"}},
         {2, 1},
         {{2, 21}, {1, 100}}},
        {"the count bounds the reading: keys of a longer old list are ignored",
         {{"num_columns2", "2"},
          {"colid0", "7"},
          {"colid1", "8"},
          {"colid2", "9"},
          {"colwidth2", "1"}},
         {7, 8},
         {{7, 100}, {8, 100}}},
        {"a negative count leaves no visible column",
         {{"num_columns2", "-3"}, {"colid0", "1"}},
         {},
         {}},
        {"a non-numeric id reads as 0, not as the position",
         {{"num_columns2", "2"}, {"colid0", "9"}, {"colid1", "abc"}, {"colwidth1", "0"}},
         {9, 0},
         {{9, 100}}},
        {"only canonical index spellings are keys",
         {{"num_columns2", "2"}, {"colid01", "9"}, {"colid 1", "9"}, {"colid+1", "9"}},
         {0, 1},
         {{0, 100}, {1, 100}}},
        {"a huge count reads the stored keys past the catalogue's size",
         HugeCountKeys(),
         {3, 4},
         {{3, 100}, {4, 44}}},
        {"a huge count with defaults gives every catalogue column once",
         {{"num_columns2", "2147483647"}},
         EveryCatalogueId(),
         EveryCatalogueIdAtWidth100()},
    };
}

TEST(ListSettings, ColumnListRules) {
    for (const ColumnCase& c : ColumnCases()) {
        SCOPED_TRACE(c.what);
        ListSettings settings;
        // A fresh copy per row, since Load writes into it and a width left from one row would
        // spoil the next comparison.
        ColumnWidths widths = kCatalogueWidths;
        settings.Load(WithListKeys(c.keys), widths);
        EXPECT_EQ(settings.columns, c.columns);
        ColumnWidths expected = kCatalogueWidths;
        // Starting from the catalogue and applying only the listed changes means that a width
        // altered for any other id makes the comparison fail.
        for (const auto& [id, width] : c.changedWidths) expected[static_cast<size_t>(id)] = width;
        EXPECT_EQ(widths, expected);
    }
}

// A file may hold two groups of the same name. The second one here carries a count and column ids,
// including one at the far position 40, so the test fails if either the plain key lookup or the
// search for column keys goes beyond the first group.
TEST(ListSettings, OnlyTheFirstListGroupCounts) {
    CIniFile ini("unused.ini");
    std::istringstream in(
        "list_settings\r\nframeres\t200\r\n\r\n"
        "list_settings\r\nframeres\t300\r\nnum_columns2\t1\r\ncolid0\t3\r\ncolid40\t4\r\n\r\n");
    ini.ReadFrom(in);
    ListSettings settings;
    ColumnWidths widths = kCatalogueWidths;
    settings.Load(ini, widths);
    EXPECT_EQ(settings.frameres, 200);
    EXPECT_EQ(settings.columns, (std::vector<int>{0, 1, 2, 9, 4, 5, 6, 7}));
}

TEST(ListSettings, AFileWithEveryOlderColumnLoadsAsItWasWritten) {
    // Written when the catalogue ended at "Erreur Sync" (14): all of its columns, reordered,
    // each with a width. The column added since keeps its own width and stays hidden.
    std::vector<std::pair<std::string, std::string>> keys = {{"num_columns2", "15"}};
    std::vector<int> order;
    // Position 0 gets id 14 at width 214, and position 14 gets id 0 at width 200. Tying the width
    // to the id rather than the position shows up any mix-up between the two.
    for (int i = 0; i < 15; ++i) {
        const int id = 14 - i;
        order.push_back(id);
        keys.push_back({"colid" + std::to_string(i), std::to_string(id)});
        keys.push_back({"colwidth" + std::to_string(i), std::to_string(200 + id)});
    }
    ListSettings settings;
    ColumnWidths widths = kCatalogueWidths;
    settings.Load(WithListKeys(keys), widths);
    EXPECT_EQ(settings.columns, order);
    for (int id = 0; id < 15; ++id) EXPECT_EQ(widths[size_t(id)], 200 + id) << id;
    EXPECT_EQ(widths[15], kCatalogueWidths[15]);
}

// Widths are looked up by column id but written by position: position 1 holds id 9, so colwidth1
// is widths[9], here 140. The colour keys are written good, notbad, bad, the reverse of the array
// order, and filetypes follows the columns.
TEST(ListSettings, SavesEveryKeyInItsOrder) {
    ListSettings settings;
    settings.columns = {0, 9, 3};
    ColumnWidths widths = kCatalogueWidths;
    widths[9] = 140;  // the user widened "Trames" before closing
    CIniFile ini("unused.ini");
    settings.Save(ini, widths);
    EXPECT_EQ(Bytes(ini),
              "list_settings\r\n"
              "frameres\t1000\r\nreadallunknown\t1\r\nreadallinitial\t0\r\nsortcolid\t0\r\n"
              "sort_reverse\t0\r\nmonoquality\t0\r\ncolor_good\t9895830\r\n"
              "color_notbad\t9895935\r\ncolor_bad\t9869055\r\nnum_columns2\t3\r\nautosize\t1\r\n"
              "colid0\t0\r\ncolwidth0\t-1\r\ncolid1\t9\r\ncolwidth1\t140\r\n"
              "colid2\t3\r\ncolwidth2\t80\r\nfiletypes\t.mp3;\r\n\r\n");
}

TEST(ListSettings, WhatIsSavedLoadsBackTheSame) {
    ListSettings saved;
    saved.frameres = 0;
    saved.readAllUnknown = 0;
    saved.readAllInitial = 1;
    saved.sortColId = 12;
    saved.sortReverse = 1;
    saved.monoQuality = 1;
    saved.colors = {MakeColorRef(200, 0, 0), MakeColorRef(0, 200, 0), MakeColorRef(0, 0, 200)};
    saved.autosize = 0;
    saved.columns = {14, 0, 7, 15, 3, 11};
    saved.fileTypes = ".mp3;.MP3;.mp2;";
    saved.listUnreadable = 1;
    ColumnWidths savedWidths = kCatalogueWidths;
    // The changed widths belong to ids 14, 15 and 0, which are all in the column list. Save writes
    // widths of visible columns only, so a change to a hidden one would be lost and the last
    // comparison would fail.
    savedWidths[14] = 321;
    savedWidths[15] = 333;
    savedWidths[0] = 222;

    CIniFile ini("unused.ini");
    saved.Save(ini, savedWidths);
    // Goes through the serialized text instead of loading from the same ini, so that the writer
    // and the parser are both part of the round trip.
    std::istringstream in(Bytes(ini));
    CIniFile reread("unused.ini");
    reread.ReadFrom(in);

    ListSettings loaded;
    ColumnWidths loadedWidths = kCatalogueWidths;
    loaded.Load(reread, loadedWidths);
    EXPECT_EQ(loaded, saved);
    EXPECT_EQ(loadedWidths, savedWidths);
}

// The key of the unreadable-files option is written once it was ever on: a file that never
// turned it on keeps exactly the keys it had.
TEST(ListSettings, TheUnreadableFilesKeyIsWrittenOnceItWasSet) {
    // Cuts out the text from the key up to, but not including, the carriage return. An absent key
    // gives an empty string, which differs from a key stored as 0.
    const auto keyLine = [](const CIniFile& ini) {
        const std::string bytes = Bytes(ini);
        const auto at = bytes.find("listunreadable\t");
        return at == std::string::npos ? std::string()
                                       : bytes.substr(at, bytes.find('\r', at) - at);
    };
    ColumnWidths widths = kCatalogueWidths;
    ListSettings settings;
    // One ini serves the three saves below. The last one writes 0 because the key is already
    // there; the first, with the same value but no key, writes nothing.
    CIniFile ini("unused.ini");
    settings.Save(ini, widths);
    EXPECT_EQ(keyLine(ini), "");
    settings.listUnreadable = 1;
    settings.Save(ini, widths);
    EXPECT_EQ(keyLine(ini), "listunreadable\t1");
    settings.listUnreadable = 0;
    settings.Save(ini, widths);
    EXPECT_EQ(keyLine(ini), "listunreadable\t0") << "turned off again, it stays off";

    ListSettings loaded;
    loaded.Load(WithListKeys({{"listunreadable", "1"}}), widths);
    EXPECT_EQ(loaded.listUnreadable, 1);
    // Loading again into the same object: the missing key must turn the option off, not keep the 1
    // from the load before.
    loaded.Load(WithListKeys({}), widths);
    EXPECT_EQ(loaded.listUnreadable, 0) << "off by default";
}

// The sub-folder toggle has a key of its own, written only while on, so a file that never had it
// on is byte for byte what it was; on, the folder column joins the default columns.
TEST(ListSettings, TheSubfolderToggleIsItsOwnKey) {
    ListSettings on;
    on.includeSubfolders = 1;
    CIniFile written("unused.ini");
    on.Save(written, kCatalogueWidths);
    // Searching for both lines as one string also pins the place of the new key, directly after
    // filetypes.
    EXPECT_NE(Bytes(written).find("filetypes\t.mp3;\r\ninclude_subfolders\t1\r\n"),
              std::string::npos);

    struct Case {
        const char* value;  // nullptr: no key
        int loaded;
        bool folderColumn;
    } cases[] = {{nullptr, 0, false}, {"0", 0, false}, {"1", 1, true}, {"7", 1, true}};
    // Any non-zero number loads as 1, as the "7" row shows. No column count is stored, so the
    // default column list applies, and that is the list the folder column is appended to.
    for (const Case& c : cases) {
        CIniFile ini("unused.ini");
        if (c.value) ini.WriteString(kListGroup, "include_subfolders", c.value);
        ListSettings loaded;
        ColumnWidths widths = kCatalogueWidths;
        loaded.Load(ini, widths);
        EXPECT_EQ(loaded.includeSubfolders, c.loaded) << (c.value ? c.value : "none");
        std::vector<int> columns = DefaultVisibleColumnIds();
        if (c.folderColumn) columns.push_back(kSubfolderColumnId);
        EXPECT_EQ(loaded.columns, columns) << (c.value ? c.value : "none");
    }
}

// Splits on semicolons and drops empty pieces, so leading, doubled and trailing separators have no
// effect: ";;.a;;;.b" gives .a and .b. Blanks are part of a piece and are not trimmed.
TEST(ListSettings, FileTypeParts) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {".mp3;", {".mp3"}},
        {".mp3;.mp2;", {".mp3", ".mp2"}},
        {".mp3;.mp2", {".mp3", ".mp2"}},
        {"mp3", {"mp3"}},
        {";;.a;;;.b", {".a", ".b"}},
        {";", {}},
        {"", {}},
        {" .mp3 ;", {" .mp3 "}},
    };
    for (const auto& [value, parts] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(FileTypeParts(value), parts);
    }
}

}  // namespace
