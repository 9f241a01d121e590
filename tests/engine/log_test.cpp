// The log file and the program's settings folder.

#include "engine/log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/app_paths.h"
#include "frame_writer.h"

namespace {

// Binary mode keeps the bytes as they are on disk, so a comparison sees the exact line ends. A
// file that cannot be opened gives an empty string, not an error.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class LogFile : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets a folder named after itself, so lines appended by one test can't turn up
        // in another's log.
        dir = TestDataDir() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        ::setenv("TAVLERO_CONFIG_DIR", dir.c_str(), 1);
    }
    // The environment belongs to the whole process; left set, the override would still apply in
    // later tests, among them the one expecting the executable's folder.
    void TearDown() override { ::unsetenv("TAVLERO_CONFIG_DIR"); }
    std::string dir;
};

TEST_F(LogFile, OneLinePerCallAppended) {
    EXPECT_EQ(LogFilePath(), dir + "/tavlero.log");
    WriteLog("CTavleroList::OnFill");
    WriteLog("CTavleroList::AddItemToList:\t/music/a b.mp3");
    WriteLog("two\nlines");
    // An empty text still costs a newline, which is why the expected contents end in two. The
    // newline inside the previous text is written through unchanged.
    WriteLog("");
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
    std::filesystem::create_directories(LogFilePath());  // a folder where the file should be
    WriteLog("lost");
    EXPECT_TRUE(std::filesystem::is_directory(LogFilePath()));
    ::setenv("TAVLERO_CONFIG_DIR", "/proc/tavlero-no-such-place", 1);
    // Nothing can be read back here; the test passes if this call and the delete after it return
    // without throwing or crashing.
    WriteLog("lost too");
    DeleteLogFile();
}

TEST(ConfigDirectory, Rule) {
    struct Case {
        const char *overrideDir, *exeDir, *xdg, *home, *expected;
    };
    // The first usable source wins: override, executable folder, XDG folder, home. The first two
    // are taken as they stand, the XDG folder gets "/tavlero" appended, and home gets
    // "/.config/tavlero". Trailing slashes are dropped, and a relative XDG path is passed over.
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
    const std::string dir = TestDataDir() + "/made/on/demand";
    ::setenv("TAVLERO_CONFIG_DIR", dir.c_str(), 1);
    // The call itself must create the missing folders, parents included; the next line relies on
    // that.
    EXPECT_EQ(ConfigDirectory(), dir);
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    EXPECT_EQ(SettingsFilePath(), dir + "/tavlero.ini");
    ::unsetenv("TAVLERO_CONFIG_DIR");
    // The test executable's own folder is writable.
    EXPECT_EQ(ConfigDirectory(),
              std::filesystem::canonical("/proc/self/exe").parent_path().string());
}

}  // namespace
