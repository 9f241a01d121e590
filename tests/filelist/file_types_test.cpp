#include "filelist/file_types.h"

#include <gtest/gtest.h>

namespace {

struct TypeCase {
    const char* path;
    const char* types;
    bool accepted;
};

const TypeCase kCases[] = {
    {"/m/song.mp3", ".mp3;", true},
    {"/m/SONG.MP3", ".mp3;", true},   // the extension is lower-cased before the compare
    {"/m/song.Mp3", ".mp3", true},    // no trailing ";" needed
    {"/m/song.mp3", ".MP3;", false},  // stored types are compared as written
    {"/m/song.mp2", ".mp3;", false},
    {"/m/song.mp2", ".mp3;.mp2;", true},
    {"/m/song.mp3", ";;.mp2;;.mp3;;", true},  // empty parts are ignored
    {"/m/song.mp3", "mp3", false},            // without the dot nothing matches
    {"/m/song.mp3", "", false},
    {"/m/song", ".mp3;", false},
    {"/m/song.mp3.part", ".mp3;", false},
    {"/m/album.mp3/cover", ".mp3;", false},  // only the last path element counts
    {"/m/.mp3", ".mp3;", true},
    {"/m/song.", ".;", true},
    {"/m/song.mp3", ".mp3;.mp", true},
    {"/m/song.mp", ".mp3;", false},
};

TEST(FileTypeAccepted, ByTheLastExtensionOfTheName) {
    for (const TypeCase& c : kCases) {
        EXPECT_EQ(FileTypeAccepted(c.path, c.types), c.accepted) << c.path << " with " << c.types;
    }
}

TEST(FileTypeAccepted, DefaultTypes) {
    EXPECT_TRUE(FileTypeAccepted("a.mp3", kDefaultFileTypes));
    EXPECT_FALSE(FileTypeAccepted("a.bit", kDefaultFileTypes));
}

}  // namespace
