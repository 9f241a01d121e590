// The atomic writer: the target changes only at the commit, a write that is not committed
// leaves the earlier file and no temporary behind, an existing target is kept when it must not
// be replaced, and a name near the folder-entry limit still gets its temporary file.
#include "platform/runtime/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>

#include "platform/runtime/path_names.h"
#include "tests/support/temp_folder.h"

namespace {

// Comparing the whole folder as a set finds a leftover temporary under any name, whatever order
// the entries are listed in.
std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Only the permission bits are kept, without the file type; a file that cannot be examined gives
// 0.
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(AtomicFile, TheTargetChangesOnlyAtTheCommit) {
    for (const Durability durability : {Durability::RenameOnly, Durability::Synced}) {
        TempFolder dir;
        const std::string target = dir / "out.txt";
        ASSERT_TRUE(WriteBytes(target, "old"));
        CAtomicFile file;
        ASSERT_EQ(file.Open(target, mode_t(0640)), 0);
        // A rename is atomic only within one file system, so the temporary must lie in the
        // target's own folder.
        EXPECT_EQ(FolderOfPath(file.TempPath()), dir.Path()) << "beside the target";
        EXPECT_EQ(FileNameOfPath(file.TempPath()).rfind(".out.txt.", 0), 0u) << file.TempPath();
        ASSERT_TRUE(file.Write("new "));
        // Asking for the stream between two writes must not lose or reorder bytes: the commit
        // below has to give "new " and "bytes" joined.
        ASSERT_NE(file.Stream(), nullptr);  // the bytes may also go through a stream
        ASSERT_TRUE(file.Write("bytes"));
        EXPECT_EQ(ReadBytes(target), "old") << "not before the commit";
        EXPECT_EQ(file.Commit(durability), 0);
        EXPECT_EQ(ReadBytes(target), "new bytes");
        EXPECT_EQ(ModeOf(target), mode_t(0640));
        EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"out.txt"});
    }
}

TEST(AtomicFile, AWriteNeverCommittedLeavesTheEarlierFileAndNoTemporary) {
    TempFolder dir;
    const std::string target = dir / "out.txt";
    ASSERT_TRUE(WriteBytes(target, "old"));
    {
        // This writer goes out of scope without a commit, so its destructor has to remove the
        // temporary.
        CAtomicFile dropped;
        ASSERT_EQ(dropped.Open(target, std::nullopt), 0);
        ASSERT_TRUE(dropped.Write("half"));
    }
    CAtomicFile discarded;
    ASSERT_EQ(discarded.Open(target, std::nullopt), 0);
    ASSERT_TRUE(discarded.Write("half"));
    discarded.Discard();
    // After the discard there is nothing left to commit: the call reports an error and must leave
    // the target alone.
    EXPECT_EQ(discarded.Commit(Durability::RenameOnly), EBADF);
    EXPECT_EQ(ReadBytes(target), "old");
    // The discarded writer is still in scope here, so its temporary must have gone by Discard or
    // the refused Commit, not by the destructor.
    EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"out.txt"});
}

TEST(AtomicFile, WithoutReplaceAnExistingTargetIsKept) {
    TempFolder dir;
    const std::string target = dir / "out.txt";
    CAtomicFile first;
    ASSERT_EQ(first.Open(target, std::nullopt), 0);
    ASSERT_TRUE(first.Write("first"));
    // The last argument forbids replacing. It is no hindrance while the target does not exist, and
    // the second writer below, given the same argument, gets EEXIST.
    EXPECT_EQ(first.Commit(Durability::RenameOnly, false), 0) << "nothing there yet";
    CAtomicFile second;
    ASSERT_EQ(second.Open(target, std::nullopt), 0);
    ASSERT_TRUE(second.Write("second"));
    EXPECT_EQ(second.Commit(Durability::RenameOnly, false), EEXIST);
    EXPECT_EQ(ReadBytes(target), "first");
    // The second writer still exists at this point, so the refused commit itself must have cleared
    // its temporary away.
    EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"out.txt"});
}

TEST(AtomicFile, ANameNearTheLimitIsCutForTheTemporaryOnlyWhenAsked) {
    TempFolder dir;
    // 250 bytes ending in a two-byte letter that a cut must not split.
    const std::string name = std::string(246, 'a') + "\xC3\xA9.mp3";
    // The name takes 246 + 2 + 4 = 252 bytes, which fits the limit of 255 for one folder entry. A
    // temporary name adds a dot before it and a dot after it, which makes 254, and then a random
    // part, so the uncut form is too long.
    const std::string target = dir / name;
    CAtomicFile plain;
    EXPECT_EQ(plain.Open(target, std::nullopt), ENAMETOOLONG);
    CAtomicFile cut;
    ASSERT_EQ(cut.Open(target, std::nullopt, {".part-XXXXXX", true}), 0);
    const std::string temp = FileNameOfPath(cut.TempPath());
    EXPECT_LE(temp.size(), 255u);
    // The suffix ".part-XXXXXX" is 12 characters long, so its fixed 6 start 12 from the end. The
    // X's are replaced with other characters, so they are not compared.
    EXPECT_EQ(temp.compare(temp.size() - 12, 6, ".part-"), 0) << temp;
    ASSERT_TRUE(cut.Write("x"));
    EXPECT_EQ(cut.Commit(Durability::RenameOnly), 0);
    // Only the temporary's name was cut; the committed file is found under the full name.
    EXPECT_EQ(ReadBytes(target), "x");
}

TEST(AtomicFile, NoTemporaryInAFolderThatTakesNoNewFile) {
    CAtomicFile file;
    EXPECT_EQ(file.Open("/nonexistent-folder/out.txt", std::nullopt), ENOENT);
    // A failed Open leaves no path behind, and a later Write reports false instead of taking the
    // bytes.
    EXPECT_TRUE(file.TempPath().empty());
    EXPECT_FALSE(file.Write("x"));
}

}  // namespace
