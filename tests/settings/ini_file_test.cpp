/*
 * Checks how CIniFile reads, looks up, converts and writes settings, with string streams in place
 * of a file on disk. Parse and Loaded feed bytes to ReadFrom, Bytes collects what WriteTo puts
 * out, and most tests compare whole Groups values or whole byte strings, so order and duplicates
 * count too. In the format, a group is a name line, entry lines split at their first TAB, and an
 * empty line that closes it. The round-trip tests join both directions: what was written must read
 * back as the groups held in memory. Each test builds its own objects, so the tests can run in any
 * order.
 */
#include "settings/ini_file.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Group = CIniFile::Group;
using Groups = std::vector<CIniFile::Group>;

// Gives back only the stored groups, not how reading ended, so a case for cut or unfinished input
// shows its effect by which groups are there.
Groups Parse(const std::string& bytes) {
    CIniFile ini("unused.ini");
    std::istringstream in(bytes);
    ini.ReadFrom(in);
    return ini.Groups();
}

// Works on the groups in memory, so a test can look at the written form after WriteString or
// WriteInt without saving anything.
std::string Bytes(const CIniFile& ini) {
    std::ostringstream out;
    ini.WriteTo(out);
    return out.str();
}

// Spells out CR, LF and TAB so that a failure message stays on one line and shows which line end
// the input had. Other bytes, a zero byte included, pass through unchanged.
std::string Printable(const std::string& bytes) {
    std::string shown;
    for (const char c : bytes) {
        if (c == '\r')
            shown += "\\r";
        else if (c == '\n')
            shown += "\\n";
        else if (c == '\t')
            shown += "\\t";
        else
            shown += c;
    }
    return shown;
}

// The expected groups are in file order, and so are the entries in each; a case with the right
// contents in another order fails.
struct ParseCase {
    const char* what;
    std::string bytes;
    Groups expected;
};

// The longest line that is still read whole, its line end not counted; k1024 is the shortest that
// gets cut. Neither holds a TAB, so as an entry line each becomes the "corrupt" entry with an
// empty value.
const std::string k1023(1023, 'x');
const std::string k1024(1024, 'x');

std::vector<ParseCase> ParseCases() {
    // A group is stored when its empty line arrives or when one of its lines is cut; if the input
    // ends before that, it is lost with its finished entries. An empty line where a name is due
    // ends reading, so nothing after it is found. Lengths in the cut cases count the whole line:
    // "k", TAB and 1022 v make 1024 characters, 1023 stay, and the value keeps 1021. With "key"
    // and TAB in front, 1023 - 4 leaves 1019.
    return {
        {"empty file", "", {}},
        {"first line empty", "\r\nglobal\r\nlogging\t1\r\n\r\n", {}},
        {"one group, CR LF", "global\r\nlogging\t0\r\n\r\n", {{"global", {{"logging", "0"}}}}},
        {"one group, LF alone", "global\nlogging\t0\n\n", {{"global", {{"logging", "0"}}}}},
        {"mixed line ends",
         "a\nk\t1\r\n\nb\r\nk\t2\n\r\n",
         {{"a", {{"k", "1"}}}, {"b", {{"k", "2"}}}}},
        {"group without entries", "a\r\n\r\nb\r\nk\tv\r\n\r\n", {{"a", {}}, {"b", {{"k", "v"}}}}},
        {"last group without its empty line is lost",
         "a\r\nk\tv\r\n\r\nb\r\nk\tv\r\n",
         {{"a", {{"k", "v"}}}}},
        {"last entry without a line end is lost with its group",
         "a\r\nk\tv\r\n\r\nb\r\nx\ty",
         {{"a", {{"k", "v"}}}}},
        {"only a name line", "global\r\n", {}},
        {"name without a line end", "global", {}},
        {"a CR alone is no empty line", "a\r\nk\tv\r\n\r", {}},
        {"two empty lines end reading",
         "a\r\nk\tv\r\n\r\n\r\nb\r\nx\ty\r\n\r\n",
         {{"a", {{"k", "v"}}}}},
        {"value keeps later TABs",
         "global\r\nlogging\t1\tx\r\n\r\n",
         {{"global", {{"logging", "1\tx"}}}}},
        {"empty key", "g\r\n\tv\r\n\r\n", {{"g", {{"", "v"}}}}},
        {"empty value", "g\r\nk\t\r\n\r\n", {{"g", {{"k", ""}}}}},
        {"a line without TAB is the corrupt entry",
         "g\r\njunk line\r\nk\tv\r\n\r\n",
         {{"g", {{"corrupt", ""}, {"k", "v"}}}}},
        {"duplicates are kept",
         "g\r\nk\t1\r\nk\t2\r\n\r\ng\r\nk\t3\r\n\r\n",
         {{"g", {{"k", "1"}, {"k", "2"}}}, {"g", {{"k", "3"}}}}},
        {"a CR inside a line is kept", "g\r\nk\ta\rb\r\n\r\n", {{"g", {{"k", "a\rb"}}}}},
        {"only the CR next to the LF ends the line",
         "g\r\nk\tv\r\r\n\r\n",
         {{"g", {{"k", "v\r"}}}}},
        {"blanks and brackets are not trimmed",
         "  [g] \r\n k \t v \r\n\r\n",
         {{"  [g] ", {{" k ", " v "}}}}},
        {"a 1023-character line is whole and reading goes on",
         "g\r\n" + k1023 + "\r\n\r\nh\r\nk\tv\r\n\r\n",
         {{"g", {{"corrupt", ""}}}, {"h", {{"k", "v"}}}}},
        {"1023 characters then LF alone",
         "g\r\nk\t" + std::string(1021, 'v') + "\n\r\nh\r\n\r\n",
         {{"g", {{"k", std::string(1021, 'v')}}}, {"h", {}}}},
        {"a 1023-character last line without a line end is lost", "g\r\n" + k1023, {}},
        {"a 1024-character line is cut and ends reading after its group",
         "g\r\nk\t" + std::string(1022, 'v') + "\r\nlost\tyes\r\n\r\nh\r\nk\tv\r\n\r\n",
         {{"g", {{"k", std::string(1021, 'v')}}}}},
        {"a 2000-character value is cut to 1023 characters of line",
         "global\r\nlogging\t1\r\nkey\t" + std::string(1996, 'v') +
             "\r\n\r\nmainframe\r\nleft\t1\r\n\r\n",
         {{"global", {{"logging", "1"}, {"key", std::string(1019, 'v')}}}}},
        {"a cut line without TAB is the corrupt entry",
         "g\r\n" + k1024 + "\r\n\r\n",
         {{"g", {{"corrupt", ""}}}}},
        {"a cut name is a group without entries",
         std::string(2000, 'n') + "\r\nk\tv\r\n\r\n",
         {{std::string(1023, 'n'), {}}}},
        {"a cut line at the end of the file still keeps its group",
         "g\r\n" + k1024,
         {{"g", {{"corrupt", ""}}}}},
    };
}

TEST(IniFileRead, ReadsTheFormatByItsRules) {
    for (const ParseCase& c : ParseCases()) {
        // The first 80 bytes are enough to recognise a case and keep the long-line inputs from
        // flooding the output.
        SCOPED_TRACE(std::string(c.what) + ": " + Printable(c.bytes.substr(0, 80)));
        EXPECT_EQ(Parse(c.bytes), c.expected);
    }
}

// True means one more group was stored, even one without entries such as "b". The fourth call
// checks that the end of the input stays the end when asked again, which a loop over ReadGroup
// relies on.
TEST(IniFileRead, ReadGroupSaysWhenAGroupWasStored) {
    std::istringstream in("a\r\nk\tv\r\n\r\nb\r\n\r\n");
    CIniFile ini("unused.ini");
    EXPECT_TRUE(ini.ReadGroup(in));
    EXPECT_TRUE(ini.ReadGroup(in));
    EXPECT_FALSE(ini.ReadGroup(in));
    EXPECT_FALSE(ini.ReadGroup(in));
    EXPECT_EQ(ini.Groups().size(), 2u);
}

// The call that meets the cut line still returns true, because its group is stored. The failure
// shows only afterwards, and it lasts: "h" is well formed and still in the stream, yet it is never
// reached.
TEST(IniFileRead, AfterACutLineEveryFurtherGroupReadFails) {
    std::istringstream in("g\r\n" + k1024 + "\r\n\r\nh\r\nk\tv\r\n\r\n");
    CIniFile ini("unused.ini");
    EXPECT_TRUE(ini.ReadGroup(in));
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(ini.ReadGroup(in));
    ASSERT_EQ(ini.Groups().size(), 1u);
}

// Like Parse, but hands over the whole object, for tests that go on to look up, change or write
// what was read.
CIniFile Loaded(const std::string& bytes) {
    CIniFile ini("unused.ini");
    std::istringstream in(bytes);
    ini.ReadFrom(in);
    return ini;
}

TEST(IniFileLookup, FirstMatchWinsAndNamesAreCaseSensitive) {
    // The same key stands twice in the first group, and the same group name twice in the file, so
    // a search that took the last match or went on into the later group would give 2, 4 or 5.
    const CIniFile ini = Loaded(
        "global\r\nlogging\t1\r\nLogging\t7\r\nlogging\t2\r\n\r\n"
        "Global\r\nlogging\t3\r\n\r\n"
        "global\r\nonlylater\t4\r\nlogging\t5\r\n\r\n");
    struct Case {
        const char* group;
        const char* key;
        const char* expected;  // null: not found
    } cases[] = {
        {"global", "logging", "1"},
        {"global", "Logging", "7"},
        {"Global", "logging", "3"},
        {"GLOBAL", "logging", nullptr},
        {"global", "LOGGING", nullptr},
        {"global", "onlylater", nullptr},  // only the first "global" group is searched
        {"global", "loggin", nullptr},
        {"globa", "logging", nullptr},
        {"", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.group) + "/" + c.key);
        // A marker that no entry holds, to prove that a failed Lookup leaves the caller's string
        // alone.
        std::string value = "untouched";
        const bool found = ini.Lookup(c.group, c.key, value);
        EXPECT_EQ(found, c.expected != nullptr);
        EXPECT_EQ(value, c.expected ? c.expected : "untouched");
        EXPECT_EQ(ini.ReadString(c.group, c.key, "dflt"), c.expected ? c.expected : "dflt");
    }
}

// Leading white space and one sign are accepted, then digits up to the first other character; with
// no digits the result is 0. Unlike plain atoi, where a number out of range is undefined, the
// result here must stop at INT_MAX or INT_MIN: 2147483648 gives 2147483647.
TEST(IniFileLookup, ReadIntConvertsLikeAtoi) {
    struct Case {
        std::string value;
        int expected;
    } cases[] = {
        {"0", 0},
        {"1\tx", 1},
        {"  42abc", 42},
        {"abc", 0},
        {"", 0},
        {"-17", -17},
        {"+5", 5},
        {"\t\n\v\f\r 7", 7},
        {"- 5", 0},
        {"--5", 0},
        {"5 6", 5},
        {"0x1F", 0},
        {"007", 7},
        {"9869055", 9869055},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", INT_MAX},
        {"-2147483649", INT_MIN},
        {"99999999999999999999999999", INT_MAX},
        {"-99999999999999999999999999", INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("value \"" + Printable(c.value) + "\"");
        CIniFile ini("unused.ini");
        // Set in memory rather than parsed from bytes, since one of the values contains a line
        // feed and could not pass through the file format.
        ini.WriteString("g", "k", c.value);
        // The default -999 is none of the expected results, so falling back to it for an entry
        // that exists would show.
        EXPECT_EQ(ini.ReadInt("g", "k", -999), c.expected);
        EXPECT_EQ(IniTextToInt(c.value), c.expected);
    }
}

// An entry that is there but empty, or not a number, counts as found: "word" with "abc" reads as 0
// and not as 77. The default is for a missing key or a missing group.
TEST(IniFileLookup, OnlyAMissingEntryGivesTheDefault) {
    const CIniFile ini = Loaded("g\r\nempty\t\r\nword\tabc\r\n\r\n");
    EXPECT_EQ(ini.ReadInt("g", "missing", 77), 77);
    EXPECT_EQ(ini.ReadInt("nogroup", "empty", 77), 77);
    EXPECT_EQ(ini.ReadInt("g", "empty", 77), 0);
    EXPECT_EQ(ini.ReadInt("g", "word", 77), 0);
    EXPECT_EQ(ini.ReadString("g", "empty", "dflt"), "");
    EXPECT_EQ(ini.ReadString("g", "missing", "dflt"), "dflt");
}

TEST(IniFileWrite, WritesTheFileFormatByteForByte) {
    CIniFile ini("unused.ini");
    ini.WriteInt("global", "logging", 0);
    EXPECT_EQ(Bytes(ini), "global\r\nlogging\t0\r\n\r\n");

    CIniFile empty("unused.ini");
    EXPECT_EQ(Bytes(empty), "");
}

// A group takes its place when it is first written to, and so does a key within its group. Hence
// "b" stays ahead of "a" although it is written to again later, and k1 stays ahead of k2 after its
// value is replaced.
TEST(IniFileWrite, ReplacesTheFirstMatchAndAppendsInOrderOfFirstWrite) {
    CIniFile ini("unused.ini");
    ini.WriteString("b", "k1", "first");
    ini.WriteInt("a", "n", -5);
    ini.WriteString("b", "k2", "v2");
    ini.WriteString("b", "k1", "second");  // replaces, keeps its place
    ini.WriteString("B", "k1", "other");   // another group: names are case-sensitive
    ini.WriteString("a", "N", "x");        // another key
    ini.WriteInt("a", "min", INT_MIN);
    EXPECT_EQ(Bytes(ini),
              "b\r\nk1\tsecond\r\nk2\tv2\r\n\r\n"
              "a\r\nn\t-5\r\nN\tx\r\nmin\t-2147483648\r\n\r\n"
              "B\r\nk1\tother\r\n\r\n");
}

// Writing must pick the same group as Lookup, or a value just written could not be read back. So
// "only2" is added to the first "g" although the second already has one, and the second stays as
// it was.
TEST(IniFileWrite, WritingGoesIntoTheFirstOfTwoNamesakeGroups) {
    CIniFile ini = Loaded("g\r\nk\t1\r\n\r\ng\r\nk\t2\r\nonly2\t3\r\n\r\n");
    ini.WriteString("g", "k", "new");
    ini.WriteString("g", "only2", "added");
    EXPECT_EQ(Bytes(ini), "g\r\nk\tnew\r\nonly2\tadded\r\n\r\ng\r\nk\t2\r\nonly2\t3\r\n\r\n");
}

// Text the reader would split, cut or misread must not reach the file: left in, a folder name
// with a line break in it would end its group early and lose every group after it.
TEST(IniFileWrite, LeavesOutWhatWouldNotReadBackAsItself) {
    // The outcomes describe the bytes written, not the object. A bad key or value costs that one
    // entry; a bad group name costs the group with all its entries, as there is no name line to
    // put them under.
    enum Outcome { kWritten, kEntryLeftOut, kGroupLeftOut };
    struct Case {
        const char* what;
        std::string group, key, value;
        Outcome outcome;
    } cases[] = {
        {"line break in value", "g", "k", "a\nb", kEntryLeftOut},
        {"CR LF in value", "g", "k", "a\r\n\r\nb", kEntryLeftOut},
        {"TAB in key", "g", "k\tx", "v", kEntryLeftOut},
        {"line break in key", "g", "k\n", "v", kEntryLeftOut},
        {"line of 1024 characters", "g", "k", std::string(1022, 'v'), kEntryLeftOut},
        {"line of 1023 characters", "g", "k", std::string(1021, 'v'), kWritten},
        {"TAB in value", "g", "k", "a\tb", kWritten},
        {"lone CR in value", "g", "k", "a\rb\r", kWritten},
        {"empty key and value", "g", "", "", kWritten},
        {"empty group name", "", "k", "v", kGroupLeftOut},
        {"line break in group name", "g\nh", "k", "v", kGroupLeftOut},
        {"group name of 1024 characters", std::string(1024, 'g'), "k", "v", kGroupLeftOut},
        {"group name of 1023 characters", std::string(1023, 'g'), "k", "v", kWritten},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CIniFile ini("unused.ini");
        // Groups on both sides show that leaving something out does not disturb its neighbours.
        ini.WriteString("before", "b", "1");
        ini.WriteString(c.group, c.key, c.value);
        // A harmless second entry in the same group tells the two kinds of omission apart: it
        // survives when only the entry is left out and goes when the group is.
        ini.WriteString(c.group, "fine", "2");
        ini.WriteString("after", "a", "3");
        Groups expected = {{"before", {{"b", "1"}}}};
        // For kGroupLeftOut neither this line nor the next adds anything, so "before" must be
        // followed directly by "after".
        if (c.outcome == kWritten) expected.push_back({c.group, {{c.key, c.value}, {"fine", "2"}}});
        if (c.outcome == kEntryLeftOut) expected.push_back({c.group, {{"fine", "2"}}});
        expected.push_back({"after", {{"a", "3"}}});
        EXPECT_EQ(Parse(Bytes(ini)), expected);
        // What stays in memory is untouched.
        std::string value;
        EXPECT_TRUE(ini.Lookup(c.group, c.key, value));
        EXPECT_EQ(value, c.value);
    }
}

TEST(IniFileRoundTrip, WhatIsWrittenReadsBackTheSame) {
    CIniFile ini("unused.ini");
    ini.WriteString("list_settings", "filetypes", ".mp3;.mp2;");
    ini.WriteInt("list_settings", "color_bad", 9869055);
    // The TAB in the value survives because only the first TAB of a line separates key from value;
    // the accented letters must come back as the same bytes.
    ini.WriteString("tree_settings", "initdir", "/home/zoé/Musique/été 2024\t(live)");
    ini.WriteString("tree_settings", "", "empty key");
    ini.WriteString("x", "trailing blanks ", "  ");
    // Written out, this value is followed by the line end's own CR. It reads back intact because
    // just the CR next to the LF is dropped.
    ini.WriteString("x", "cr", "\r");
    ini.WriteString("y", "k", std::string(1021, 'z'));
    const std::string bytes = Bytes(ini);
    EXPECT_EQ(Parse(bytes), ini.Groups());
    CIniFile again = Loaded(bytes);
    EXPECT_EQ(Bytes(again), bytes);
}

// Whatever the bytes, reading ends, and what was read writes out and reads back unchanged.
TEST(IniFileRoundTrip, ArbitraryBytesReadSafelyAndRewriteStably) {
    // A fixed seed, so that a failing round can be run again with the same input.
    std::mt19937 random(20240611);
    // The line feed is listed twice to make line ends, and so finished groups, more frequent. The
    // zero byte is a real element of the array, not a terminator, so sizeof counts exactly the 11
    // choices.
    const char alphabet[] = {'a', 'b', '\t', '\r', '\n', '\n', ' ', '0', '\0', '\xe9', '\xff'};
    for (int round = 0; round < 2000; ++round) {
        std::string bytes;
        // Every tenth round may be up to 3000 bytes long, the others up to 60.
        const int length =
            std::uniform_int_distribution<int>(0, round % 10 == 0 ? 3000 : 60)(random);
        for (int i = 0; i < length; ++i) {
            const bool longRun = round % 10 == 0;
            // In the long rounds six bytes of seven are 'x', which makes their lines longer than
            // in the short ones.
            bytes += longRun && i % 7 ? 'x' : alphabet[random() % sizeof alphabet];
        }
        SCOPED_TRACE(Printable(bytes.substr(0, 100)));
        const CIniFile first = Loaded(bytes);
        const std::string written = Bytes(first);
        // The input itself need not come back, as "junk line" is rewritten as the key "corrupt"
        // with a TAB. But whatever was read must be fit to write, with nothing left out, and a
        // second pass must change nothing more.
        EXPECT_EQ(Parse(written), first.Groups());
        EXPECT_EQ(Bytes(Loaded(written)), written);
    }
}

}  // namespace
