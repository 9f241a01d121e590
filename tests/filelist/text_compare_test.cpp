// The list's text order in the C.UTF-8 locale (set for this test in CMakeLists.txt): case folded
// as Unicode folds it, then UTF-16 code units, which is the order the list has always had.

#include "filelist/text_compare.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A pair of texts and the result of comparing a with b.
struct Case {
    const char* what;
    // std::string rather than a char pointer, so that a text can hold a NUL: the last row passes
    // its length, 3, where a plain literal would end after "a".
    std::string a, b;
    int expected;
};

// Code units and code points part ways beyond U+FFFF. U+1F600 is the pair D83D DE00 in UTF-16, and
// D83D is below E000, so it sorts ahead of U+E000 despite the larger code point. The Cherokee rows
// show the direction of folding: U+AB70 becomes U+13A0, which is below U+13F0.
const Case kCases[] = {
    {"ASCII folds to lower case, so '_' sorts before letters", "_x", "a", -1},
    {"'[' lies between the capitals and the small letters", "[", "a", -1},
    {"accents by code point after z", "\xC3\xA9", "f", 1},
    {"final sigma and sigma are one letter", "\xCF\x82", "\xCF\x83", 0},
    {"micro sign and mu", "\xC2\xB5", "\xCE\xBC", 0},
    {"capital sharp s and sharp s", "\xE1\xBA\x9E", "\xC3\x9F", 0},
    {"sharp s is no ss", "\xC3\x9F", "ss", 1},
    {"Kelvin sign and k", "\xE2\x84\xAA", "k", 0},
    {"dotted capital I keeps its identity", "\xC4\xB0", "i", 1},
    {"dotless small i keeps its identity", "\xC4\xB1", "I", 1},
    {"Cherokee small and capital letters are one", "\xEA\xAD\xB0", "\xE1\x8E\xA0", 0},
    {"Cherokee folds to its capitals", "\xEA\xAD\xB0", "\xE1\x8F\xB0", -1},
    {"Deseret capital and small", "\xF0\x90\x90\x80", "\xF0\x90\x90\xA8", 0},
    {"beyond U+FFFF comes before U+E000", "\xF0\x9F\x98\x80", "\xEE\x80\x80", -1},
    {"beyond U+FFFF comes before U+FFFD", "\xF0\x9F\x98\x80", "\xEF\xBF\xBD", -1},
    {"an ill-formed byte is U+FFFD", "a\xFF", "a\xEF\xBF\xBD", 0},
    {"each byte of a cut sequence is one U+FFFD", "a\xE2\x82", "a\xEF\xBF\xBD\xEF\xBF\xBD", 0},
    {"each byte of a surrogate is one U+FFFD", "a\xED\xA0\x80",
     "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", 0},
    {"an opening byte order mark does not count",
     "\xEF\xBB\xBF"
     "abc",
     "ABC", 0},
    {"a byte order mark inside does",
     "a\xEF\xBB\xBF"
     "bc",
     "abc", 1},
    {"a text before its longer continuation", "ab", "abc", -1},
    {"a NUL is a character like the others", std::string("a\0b", 3), "a", 1},
};

TEST(CompareTextNoCase, FoldsAsUnicodeAndOrdersByCodeUnit) {
    for (const Case& c : kCases) {
        EXPECT_EQ(CompareTextNoCase(c.a, c.b), c.expected) << c.what;
        // Swapping the arguments must flip the sign, and 0 must stay 0, or a sort could depend on
        // which item it passes first.
        EXPECT_EQ(CompareTextNoCase(c.b, c.a), -c.expected) << c.what << " (swapped)";
    }
}

}  // namespace
