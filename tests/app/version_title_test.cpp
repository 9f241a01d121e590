// The version title: major.minor, the patch number glued on when it is not zero.

#include <gtest/gtest.h>

#include "platform/version_title.h"

namespace {

TEST(VersionTitleTest, FollowsTheProductVersionRule) {
  struct Case {
    unsigned major, minor, patch, build;
    const char* title;
  } cases[] = {
      {1, 0, 0, 0, "Tavlero 1.0"},   {2, 0, 1, 0, "Tavlero 2.01"},   {3, 5, 0, 0, "Tavlero 3.5"},
      {3, 5, 2, 0, "Tavlero 3.52"},  {1, 10, 12, 7, "Tavlero 1.1012"}, {0, 0, 0, 9, "Tavlero 0.0"},
      {65535, 65535, 65535, 0, "Tavlero 65535.6553565535"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MakeVersionTitle(c.major, c.minor, c.patch, c.build), c.title)
        << c.major << "." << c.minor << "." << c.patch << "." << c.build;
}

}  // namespace
