// Window texts put together from a translated pattern: each %n takes its part once, whatever the
// part holds, and what has no part stays as written.
#include "platform/shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FilledText, EachMarkerTakesItsPartOnceAndThePartsAreNotReadAgain) {
    const struct {
        const char* pattern;
        std::initializer_list<std::string> parts;
        std::string expected;
    } cases[] = {
        {"Impossible de renommer « %1 » : %2",
         {"a.mp3", "Permission non accordée"},
         "Impossible de renommer « a.mp3 » : Permission non accordée"},
        {"%2 before %1", {"one", "two"}, "two before one"},      // a translation may reorder
        {"%1 and %2", {"100%2 sure", "b"}, "100%2 sure and b"},  // a file name with a marker
        {"%1, %1", {"x"}, "x, x"},
        {"%1 of %3", {"a", "b"}, "a of %3"},  // no part: left as written
        {"100 % sûr, %", {}, "100 % sûr, %"},
        {"%10", {"a"}, "a0"},  // one digit per marker
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilledText(QString::fromUtf8(c.pattern), c.parts), c.expected) << c.pattern;
}

}  // namespace
