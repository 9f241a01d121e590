/*
 * Checks how three version numbers become a title and that the title of this build and the web
 * address have the expected start.
 */
#include "filelist/product_info.h"

#include <gtest/gtest.h>

#include "engine/version.h"

namespace {

TEST(VersionTitle, ThirdNumberIsGluedToTheSecond) {
    struct Case {
        int major, minor, third;
        const char* title;
    };
    // A third number of 0 is dropped, others follow without a dot: 2, 0, 1 gives 2.01 and 1, 12,
    // 10 gives 1.1210.
    const Case cases[] = {
        {1, 0, 0, "Tavlero 1.0"},  {2, 0, 1, "Tavlero 2.01"},     {3, 5, 0, "Tavlero 3.5"},
        {3, 5, 2, "Tavlero 3.52"}, {1, 12, 10, "Tavlero 1.1210"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MakeVersionTitle(c.major, c.minor, c.third), c.title);
    }
}

TEST(VersionTitle, ThisBuildUsesItsVersion) {
    EXPECT_EQ(VersionTitle(), MakeVersionTitle(kVersionMajor, kVersionMinor, kVersionPatch));
    EXPECT_EQ(VersionTitle().rfind("Tavlero ", 0), 0u);
}

TEST(MakerWebAddress, IsAnAddress) { EXPECT_EQ(MakerWebAddress().rfind("https://", 0), 0u); }

}  // namespace
