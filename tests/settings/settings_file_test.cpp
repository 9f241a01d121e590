/*
 * Checks reading and saving the settings file against real files in a temporary folder, down to
 * the exact bytes. Most save tests put known old bytes at a path, save the sample settings there,
 * then compare the file with either the new or the old text and list the folder to catch stray
 * files. Failures are provoked through the file system itself: a missing folder, a folder in the
 * file's place, a size limit, and permissions. The last test calls the replace function directly.
 */
#include "settings/settings_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/runtime/atomic_file.h"
#include "settings/ini_file.h"
#include "tests/support/dac_override.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Must stay in step with kSampleBytes, which spells out the same groups and keys in the order they
// are set here.
CIniFile SampleSettings(const std::string& path) {
    CIniFile ini(path);
    ini.WriteInt("mainframe", "left", 10);
    ini.WriteString("list_settings", "filetypes", ".mp3;");
    return ini;
}

// A group is its name, one line per key with a tab before the value, then an empty line, all with
// CRLF ends; 56 bytes in total.
const std::string kSampleBytes =
    "mainframe\r\nleft\t10\r\n\r\nlist_settings\r\nfiletypes\t.mp3;\r\n\r\n";
// Shares no group with the sample, so a merged or partly overwritten file matches neither text.
const std::string kOldBytes = "global\r\nlogging\t1\r\n\r\nold\r\nkept\tif the write fails\r\n\r\n";

// Sorted because directory iteration has no set order. Names starting with a dot are listed too,
// so a hidden temporary file would show up.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SettingsFile, AMissingFileReadsAsNoGroups) {
    TempFolder folder;
    CIniFile ini(folder.File("tavlero.ini"));
    EXPECT_FALSE(ReadSettingsFile(ini));
    EXPECT_TRUE(ini.Groups().empty());
    EXPECT_EQ(ini.ReadInt("global", "logging", 0), 0);
    // Reading must not create the file as a side effect.
    EXPECT_FALSE(Exists(folder.File("tavlero.ini")));
}

// On POSIX a folder can be opened read-only and only the read fails, so a successful open is not
// proof of a readable file.
TEST(SettingsFile, AFolderInPlaceOfTheFileReadsAsNoGroups) {
    TempFolder folder;
    fs::create_directory(folder.File("tavlero.ini"));
    CIniFile ini(folder.File("tavlero.ini"));
    EXPECT_FALSE(ReadSettingsFile(ini));
    EXPECT_TRUE(ini.Groups().empty());
}

TEST(SettingsFile, WritesExactBytesAndReadsThemBack) {
    TempFolder folder;
    const std::string path = folder.File("tavlero.ini");
    WriteBytes(path, kOldBytes + std::string(5000, 'z'));  // longer than the new text
    ASSERT_TRUE(WriteSettingsFile(SampleSettings(path)));
    EXPECT_EQ(ReadBytes(path), kSampleBytes);
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"tavlero.ini"});

    CIniFile reread(path);
    EXPECT_TRUE(ReadSettingsFile(reread));
    EXPECT_EQ(reread.Groups(), SampleSettings(path).Groups());
}

TEST(SettingsFile, ReadsAFileWithLfLineEnds) {
    TempFolder folder;
    const std::string path = folder.File("tavlero.ini");
    WriteBytes(path, "global\nlogging\t1\n\n");
    CIniFile ini(path);
    EXPECT_TRUE(ReadSettingsFile(ini));
    EXPECT_EQ(ini.ReadInt("global", "logging", 0), 1);
}

TEST(SettingsFile, KeepsPermissionsAndSymbolicLinks) {
    TempFolder folder;
    const std::string real = folder.File("real.ini");
    const std::string link = folder.File("tavlero.ini");
    WriteBytes(real, kOldBytes);
    ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
    // The target is relative, so it has to be resolved from the link's folder, not the working
    // directory.
    fs::create_symlink("real.ini", link);

    ASSERT_TRUE(WriteSettingsFile(SampleSettings(link)));
    // Renaming a new file onto the link's own path would turn the link into a plain file and leave
    // real.ini with the old bytes.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadBytes(real), kSampleBytes);
    struct stat st {};
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"real.ini", "tavlero.ini"}));
}

// Every way the write can fail leaves the old file as it was and no stray file beside it.
TEST(SettingsFile, AFileThatCannotBeWrittenIsLeftAsItWas) {
    TempFolder folder;
    const std::string path = folder.File("tavlero.ini");

    // The folder does not exist.
    EXPECT_FALSE(WriteSettingsFile(SampleSettings(folder.File("missing/tavlero.ini"))));
    EXPECT_FALSE(Exists(folder.File("missing")));

    // A folder stands where the file belongs.
    fs::create_directory(path);
    EXPECT_FALSE(WriteSettingsFile(SampleSettings(path)));
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"tavlero.ini"});
    // Removes only an empty folder and throws otherwise, so a file left inside it would fail the
    // test here.
    fs::remove(path);

    // The disk fills up halfway: the new text is refused by a file size limit.
    WriteBytes(path, kOldBytes);
    struct sigaction ignore {
    }, previous{};
    // By default SIGXFSZ ends the process; ignored, it lets the write fail with EFBIG instead.
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &previous), 0);
    rlimit oldLimit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
    rlimit small = oldLimit;
    // Only the soft limit drops, so it can be raised again without privileges. Of the 56 new
    // bytes, 16 fit before the write is refused.
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked later, so the limit and signal action are restored before the
    // checks run.
    const bool written = WriteSettingsFile(SampleSettings(path));
    ::setrlimit(RLIMIT_FSIZE, &oldLimit);
    ::sigaction(SIGXFSZ, &previous, nullptr);
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadBytes(path), kOldBytes);
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"tavlero.ini"});
}

// The superuser is held to the permissions here like anyone else.
TEST(SettingsFile, AReadOnlyFileOrFolderIsLeftAsItWas) {
    TempFolder folder;
    const std::string path = folder.File("tavlero.ini");
    WriteBytes(path, kOldBytes);

    // Renaming over a file needs write permission on the folder, not on the file, so a save by
    // rename has to honour the 0444 itself.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    {
        tavlero_test::CDacOverrideDropped asAnyUser;
        EXPECT_FALSE(WriteSettingsFile(SampleSettings(path)));
    }
    EXPECT_EQ(ReadBytes(path), kOldBytes);

    // With the file writable again, the folder's 0555 is the only obstacle: no new file can be
    // made beside it, and overwriting in place is not an accepted way out.
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0555), 0);
    {
        tavlero_test::CDacOverrideDropped asAnyUser;
        EXPECT_FALSE(WriteSettingsFile(SampleSettings(path)));
    }
    ::chmod(folder.Path().c_str(), 0755);
    EXPECT_EQ(ReadBytes(path), kOldBytes);
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"tavlero.ini"});
}

TEST(FileReplace, CreatesAFileThatDidNotExistAndRefusesAnEmptyPath) {
    TempFolder folder;
    const std::string path = folder.File("new.ini");
    EXPECT_TRUE(ReplaceFileContents(path, "abc", Durability::Synced));
    EXPECT_EQ(ReadBytes(path), "abc");
    // Empty contents are valid and leave an empty file; only an empty path is refused.
    EXPECT_TRUE(ReplaceFileContents(path, "", Durability::Synced));
    EXPECT_EQ(ReadBytes(path), "");
    EXPECT_FALSE(ReplaceFileContents("", "abc", Durability::Synced));
}

}  // namespace
