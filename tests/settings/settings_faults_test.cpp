// Whatever state the settings file is in, the program starts with what it can read and the
// defaults for the rest, and a save either replaces the file whole or leaves it as it was.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "settings/ini_file.h"
#include "settings/list_settings.h"
#include "settings/mainframe_settings.h"
#include "settings/settings_file.h"
#include "tests/support/dac_override.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using tavlero_test::CDacOverrideDropped;

// The settings a run starts with, read from the file at `path`.
struct Loaded {
    bool opened = false;
    ListSettings list;
    MainFrameSettings frame;
};

Loaded Load(const std::string& path) {
    Loaded loaded;
    CIniFile ini(path);
    loaded.opened = ReadSettingsFile(ini);
    ColumnWidths widths{};
    loaded.list.Load(ini, widths);
    loaded.frame.Load(ini);
    return loaded;
}

// A file as a normal exit writes it, with values other than the defaults.
std::string SavedFile(const std::string& path, const std::string& fileTypes = ".mp3;.mp2;") {
    CIniFile ini(path);
    ListSettings list;
    list.frameres = 500;
    list.fileTypes = fileTypes;
    list.Save(ini, ColumnWidths{});
    MainFrameSettings frame;
    frame.left = 77;
    frame.Save(ini);
    std::ostringstream out;
    ini.WriteTo(out);
    return out.str();
}

TEST(SettingsFaults, AnUnreadableFileGivesTheDefaults) {
    TempFolder folder;
    const std::string path = folder.File("tavlero.ini");
    WriteBytes(path, SavedFile(path));
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    CDacOverrideDropped asAnyUser;
    const Loaded loaded = Load(path);
    EXPECT_FALSE(loaded.opened);
    EXPECT_EQ(loaded.list, ListSettings{});
    EXPECT_EQ(loaded.frame.left, MainFrameSettings{}.left);
}

TEST(SettingsFaults, GarbageGivesTheDefaults) {
    TempFolder folder;
    const std::string path = folder.File("tavlero.ini");
    std::mt19937 random(20261222);
    std::string garbage(64 * 1024, '\0');
    for (char& c : garbage) c = char(random() & 0xFF);
    WriteBytes(path, garbage);
    const Loaded loaded = Load(path);
    EXPECT_TRUE(loaded.opened);
    EXPECT_EQ(loaded.list, ListSettings{});
    EXPECT_EQ(loaded.frame.left, MainFrameSettings{}.left);
}

// A named pipe where the file belongs: reading must not wait for a writer, and a save leaves it.
TEST(SettingsFaults, APipeInPlaceOfTheFileNeitherBlocksNorIsReplaced) {
    TempFolder folder;
    const std::string path = folder.File("tavlero.ini");
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    auto done = std::make_shared<std::promise<Loaded>>();
    std::future<Loaded> loaded = done->get_future();
    std::thread([done, path] { done->set_value(Load(path)); }).detach();
    if (loaded.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "reading the settings waits on the pipe";
        const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);  // lets the reader go
        if (writer >= 0) ::close(writer);
        loaded.wait();
    }
    const Loaded result = loaded.get();
    EXPECT_FALSE(result.opened);
    EXPECT_EQ(result.list, ListSettings{});

    CIniFile fresh(path);
    fresh.WriteString("global", "logging", "1");
    EXPECT_FALSE(WriteSettingsFile(fresh));
    struct stat st {};
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// Cut at any byte, the file never gives half a value: each setting is the one saved or its
// default, since a last line without its line end is dropped with its group.
TEST(SettingsFaults, AFileCutShortAtAnyByteGivesWholeValuesOrDefaults) {
    TempFolder folder;
    const std::string path = folder.File("tavlero.ini");
    const std::string whole = SavedFile(path);
    for (std::size_t size = 0; size <= whole.size(); ++size) {
        WriteBytes(path, whole.substr(0, size));
        const Loaded loaded = Load(path);
        SCOPED_TRACE(size);
        EXPECT_TRUE(loaded.list.fileTypes == ".mp3;" || loaded.list.fileTypes == ".mp3;.mp2;")
            << loaded.list.fileTypes;
        EXPECT_TRUE(loaded.list.frameres == 1000 || loaded.list.frameres == 500)
            << loaded.list.frameres;
        EXPECT_TRUE(loaded.frame.left == MainFrameSettings{}.left || loaded.frame.left == 77);
    }
    EXPECT_EQ(Load(path).list.fileTypes, ".mp3;.mp2;") << "the whole file reads whole";
}

// A program killed while it saves leaves the file it had or the one it was writing, never a
// mix or a cut one. A child saves two different files in turn until it is killed at a random
// moment; each time the file must be one of them, whole.
TEST(SettingsFaults, AKillDuringASaveNeverLeavesAHalfWrittenFile) {
    TempFolder folder;
    const std::string path = folder.File("tavlero.ini");
    // Large, so that a kill often falls inside a write.
    const auto version = [&](char mark, int entries) {
        CIniFile ini(path);
        ini.WriteString(kListGroup, "filetypes", std::string(".") + mark + ";");
        for (int i = 0; i < entries; ++i)
            ini.WriteString("filler", "key" + std::to_string(i), std::string(60, mark));
        return ini;
    };
    const CIniFile versionA = version('a', 3000), versionB = version('b', 4000);
    const auto bytes = [](const CIniFile& ini) {
        std::ostringstream out;
        ini.WriteTo(out);
        return out.str();
    };
    const std::string a = bytes(versionA), b = bytes(versionB);
    ASSERT_TRUE(WriteSettingsFile(versionA));
    ASSERT_EQ(ReadBytes(path), a) << "a long value is written whole";

    std::mt19937 random(7);
    for (int round = 0; round < 30; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;) {
                WriteSettingsFile(versionB);
                WriteSettingsFile(versionA);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 20000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::string now = ReadBytes(path);
        ASSERT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes";
    }

    // What the killed saves left beside it goes with the next save, once it is old enough not
    // to be another save under way.
    const timespec longAgo[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
    std::vector<std::string> leftovers;
    for (const auto& e : fs::directory_iterator(folder.Path()))
        if (e.path().filename() != "tavlero.ini") leftovers.push_back(e.path().string());
    for (const std::string& leftover : leftovers)
        ::utimensat(AT_FDCWD, leftover.c_str(), longAgo, 0);
    const std::string fresh = folder.File(".tavlero.ini.Fresh1");
    WriteBytes(fresh, "a save under way");
    ASSERT_TRUE(WriteSettingsFile(versionA));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder.Path()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".tavlero.ini.Fresh1", "tavlero.ini"}))
        << leftovers.size() << " left by the kills";
}

}  // namespace
