// The log file and the program's settings folder.

#include "engine/log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "frame_writer.h"
#include "platform/runtime/app_paths.h"
#include "platform/runtime/log_file.h"

namespace {

// A file that cannot be opened reads as empty, so tests that mean "no file" check for its
// existence separately.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Gives each test its own folder, named after the test, so that no test reads lines logged by
// another.
class LogFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = TestDataDir() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        ::setenv("TAVLERO_CONFIG_DIR", dir.c_str(), 1);
        // The log keeps the path it has found, so this must follow the change of the variable;
        // otherwise lines would go on to the previous test's folder.
        StartLogFile();
    }
    void TearDown() override { ::unsetenv("TAVLERO_CONFIG_DIR"); }
    std::string dir;
};

TEST_F(LogFile, OneLinePerCallAppended) {
    EXPECT_EQ(LogFilePath(), dir + "/tavlero.log");
    WriteLog("CTavleroList::OnFill");
    WriteLog("CTavleroList::AddItemToList:\t/music/a b.mp3");
    WriteLog("two\nlines");
    WriteLog("");
    // Each call adds one line end and changes nothing else: the newline inside "two\nlines" passes
    // through, and the empty text leaves an empty line. Four calls therefore give five lines.
    EXPECT_EQ(ReadAll(LogFilePath()),
              "CTavleroList::OnFill\nCTavleroList::AddItemToList:\t/music/a b.mp3\ntwo\nlines\n\n");
}

TEST_F(LogFile, DeleteStartsAnew) {
    DeleteLogFile();  // missing: no error
    WriteLog("old run");
    DeleteLogFile();
    EXPECT_FALSE(std::filesystem::exists(LogFilePath()));
    WriteLog("Tavlero 1.0");
    EXPECT_EQ(ReadAll(LogFilePath()), "Tavlero 1.0\n");
}

TEST_F(LogFile, AFileThatCannotBeOpenedLosesTheLine) {
    // A directory cannot be opened for writing even by the superuser, so the failure does not
    // depend on who runs the test.
    std::filesystem::create_directories(LogFilePath());  // a folder where the file should be
    WriteLog("lost");
    EXPECT_TRUE(std::filesystem::is_directory(LogFilePath()));
    ::setenv("TAVLERO_CONFIG_DIR", "/proc/tavlero-no-such-place", 1);
    // No folder can be made under /proc, so here the log's folder itself is missing. The three
    // calls have no result to check; the test holds if they return normally.
    StartLogFile();
    WriteLog("lost too");
    DeleteLogFile();
}

TEST_F(LogFile, ThePathIsFoundOnceAndAgainOnlyWhenAsked) {
    WriteLog("first");
    const std::string other = dir + "/elsewhere";
    ::setenv("TAVLERO_CONFIG_DIR", other.c_str(), 1);
    WriteLog("second");  // the config folder moved, the log did not
    EXPECT_EQ(ReadAll(dir + "/tavlero.log"), "first\nsecond\n");
    EXPECT_FALSE(std::filesystem::exists(other + "/tavlero.log"));

    StartLogFile();
    WriteLog("third");
    EXPECT_EQ(ReadAll(other + "/tavlero.log"), "third\n");
    // The old file is compared again to show that the third line went to the new place only, not
    // to both.
    EXPECT_EQ(ReadAll(dir + "/tavlero.log"), "first\nsecond\n");
}

// The helper builds its line from parts, and only while logging is on.
TEST_F(LogFile, LogJoinsItsPartsOnlyWhileLoggingIsOn) {
    const std::string name = "/music/a b.mp3";
    // Relies on logging being off when the test starts; this line must be missing from the file at
    // the end.
    Log("off: ", name);
    g_bLogging = 1;
    Log("CTavleroList::AddItemToList:\t", name);
    Log("Sync Error: ", std::string_view(name), ' ', "end");
    // The switch is a global that outlasts the test, so it is turned off again here, which also
    // sets up the last call.
    g_bLogging = 0;
    Log("off again");
    EXPECT_EQ(ReadAll(LogFilePath()),
              "CTavleroList::AddItemToList:\t/music/a b.mp3\nSync Error: /music/a b.mp3 end\n");
}

// The first usable place wins: the override, the executable's folder, the XDG folder, then the
// home folder. The first two are taken as they are, while the XDG folder gets "/tavlero" added and
// home gets "/.config/tavlero". A trailing slash is dropped, so "/tmp/conf/" gives "/tmp/conf". A
// relative XDG path is passed over, so "relative/cfg" falls through to "/home/u/.config/tavlero".
TEST(ConfigDirectory, Rule) {
    struct Case {
        const char *overrideDir, *exeDir, *xdg, *home, *expected;
    };
    const Case cases[] = {
        {"/tmp/conf/", "/opt/tavlero", "/x", "/home/u", "/tmp/conf"},
        {"", "/opt/tavlero", "/x", "/home/u", "/opt/tavlero"},
        {"", "", "/home/u/.cfg/", "/home/u", "/home/u/.cfg/tavlero"},
        {"", "", "relative/cfg", "/home/u", "/home/u/.config/tavlero"},
        {"", "", "", "/home/u/", "/home/u/.config/tavlero"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseConfigDirectory(c.overrideDir, c.exeDir, c.xdg, c.home), c.expected)
            << c.overrideDir << "|" << c.exeDir << "|" << c.xdg;
    }
}

TEST(ConfigDirectory, OverrideIsCreatedAndExecutableFolderIsTheDefault) {
    // Several levels deep, so that ConfigDirectory has to create the parents as well as the last
    // folder.
    const std::string dir = TestDataDir() + "/made/on/demand";
    ::setenv("TAVLERO_CONFIG_DIR", dir.c_str(), 1);
    EXPECT_EQ(ConfigDirectory(), dir);
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    EXPECT_EQ(SettingsFilePath(), dir + "/tavlero.ini");
    ::unsetenv("TAVLERO_CONFIG_DIR");
    // The test executable's own folder is writable.
    EXPECT_EQ(ConfigDirectory(),
              std::filesystem::canonical("/proc/self/exe").parent_path().string());
}

}  // namespace
