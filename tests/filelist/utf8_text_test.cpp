/*
 * Checks the helpers that repair, count, cut, encode and decode UTF-8 text. Repair puts one U+FFFD
 * in place of each ill-formed byte, and the length counts characters as they stand after repair,
 * so a text and its repaired form have equal lengths.
 */
#include "filelist/utf8_text.h"

#include <gtest/gtest.h>

namespace {

struct Utf8Case {
    const char* what;
    std::string input;
    std::string valid;
    std::size_t length;
};

// Has to stay above kCases, whose rows use it: strings like these are built in the order of their
// definitions. It is three bytes but counts as one character.
const std::string R = "\xEF\xBF\xBD";  // U+FFFD

const Utf8Case kCases[] = {
    {"ASCII", "abc", "abc", 3},
    {"empty", "", "", 0},
    {"two-byte", "é", "é", 1},
    {"three-byte", "€", "€", 1},
    {"four-byte", "🎵", "🎵", 1},
    {"highest code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF", 1},
    {"Latin-1 byte", "caf\xE9", "caf" + R, 4},
    {"stray continuation",
     "\x80"
     "a",
     R + "a", 2},
    {"truncated at the end", "a\xE2\x82", "a" + R + R, 3},
    {"truncated before ASCII",
     "\xE2\x82"
     "a",
     R + R + "a", 3},
    {"overlong two-byte", "\xC0\x80", R + R, 2},
    {"overlong three-byte", "\xE0\x80\xAF", R + R + R, 3},
    {"surrogate", "\xED\xA0\x80", R + R + R, 3},
    {"above U+10FFFF", "\xF4\x90\x80\x80", R + R + R + R, 4},
    {"invalid lead bytes", "\xF8\xFF\xFE", R + R + R, 3},
    {"NUL kept", std::string("a\0b", 3), std::string("a\0b", 3), 3},
};

TEST(Utf8Text, ValidUtf8AndLength) {
    for (const Utf8Case& c : kCases) {
        EXPECT_EQ(ValidUtf8(c.input), c.valid) << c.what;
        EXPECT_EQ(Utf8Length(c.input), c.length) << c.what;
        EXPECT_EQ(Utf8Length(c.valid), c.length) << c.what;
        // Repairing twice must change nothing, since U+FFFD is itself valid text.
        EXPECT_EQ(ValidUtf8(c.valid), c.valid) << c.what << ": already valid stays";
    }
}

TEST(Utf8Text, PrintableReplacesControlCharacters) {
    // Each control character becomes one U+FFFD whatever its size in bytes, so C2 9B gives one,
    // not two. The printable text around it stays.
    const std::pair<std::string, std::string> cases[] = {
        {"plain é €", "plain é €"},
        {"a\nb\rc\td", "a" + R + "b" + R + "c" + R + "d"},
        {"\x1B]0;title\x07", R + "]0;title" + R},
        {std::string("nul\0", 4), "nul" + R},
        {"del\x7F", "del" + R},
        {"c1 \xC2\x9B", "c1 " + R},        // U+009B, a terminal's CSI
        {"nbsp\xC2\xA0", "nbsp\xC2\xA0"},  // U+00A0 is printable
        {"caf\xE9", "caf" + R},
    };
    for (const auto& [input, printable] : cases) {
        EXPECT_EQ(PrintableUtf8(input), printable) << input;
    }
}

TEST(Utf8Text, PrefixCountsCharacters) {
    // The characters take 1, 2, 3, 4 and 1 bytes, so a prefix of 3 is 6 bytes long. A count past
    // the end returns the whole text.
    const std::string s = "aé€🎵z";
    EXPECT_EQ(Utf8Prefix(s, 0), "");
    EXPECT_EQ(Utf8Prefix(s, 1), "a");
    EXPECT_EQ(Utf8Prefix(s, 2), "aé");
    EXPECT_EQ(Utf8Prefix(s, 3), "aé€");
    EXPECT_EQ(Utf8Prefix(s, 4), "aé€🎵");
    EXPECT_EQ(Utf8Prefix(s, 5), s);
    EXPECT_EQ(Utf8Prefix(s, 50), s);
}

TEST(Utf8Text, AppendEncodesEveryRange) {
    // Covers each encoded length from one to four bytes.
    const std::pair<char32_t, std::string> cases[] = {
        {0x41, "A"}, {0xE9, "é"}, {0x20AC, "€"}, {0x1F3B5, "🎵"}, {0xFFFD, R}};
    for (const auto& [cp, bytes] : cases) {
        std::string out;
        AppendUtf8(out, cp);
        EXPECT_EQ(out, bytes);
        std::size_t i = 0;
        char32_t back = 0;
        // Decoding starts at i and moves it past the character: for U+1F3B5 from 0 to 4. U+FFFD
        // written as text decodes successfully, so it is not taken for an error.
        EXPECT_TRUE(DecodeUtf8(out, i, back));
        EXPECT_EQ(back, cp);
        EXPECT_EQ(i, out.size());
    }
}

}  // namespace
