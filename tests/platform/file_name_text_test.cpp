// File names between the file system's bytes and Qt text: a name in UTF-8 comes back as the
// same bytes, in any normalisation form; a byte that is not UTF-8 does not, which is why callers
// that hand a name back to the file system compare the round trip first.
#include "platform/file_name_text.h"

#include <gtest/gtest.h>

namespace {

TEST(FileNameText, Utf8NamesComeBackAsTheSameBytes) {
    for (const char* name : {"", "a.mp3", "/musique/\xC3\xA9t\xC3\xA9.mp3", "e\xCC\x81.mp3",
                             "/\xE6\x97\xA5\xE6\x9C\xAC/\xF0\x9F\x8E\xB5.mp3", "a b\tc"}) {
        const QString text = FileNameToQString(name);
        EXPECT_EQ(FileNameFromQString(text), name) << name;
    }
    EXPECT_EQ(FileNameToQString("/m/\xC3\xA9.mp3"), QString::fromUtf8("/m/\xC3\xA9.mp3"));
}

TEST(FileNameText, AByteThatIsNotUtf8DoesNotSurviveTheRoundTrip) {
    const std::string latin1 = "/m/\xE9t\xE9.mp3";
    const QString text = FileNameToQString(latin1);
    EXPECT_NE(FileNameFromQString(text), latin1);
    EXPECT_TRUE(text.contains(QChar::ReplacementCharacter));
}

}  // namespace
