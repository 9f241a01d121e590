// Rename, trash and copy/move on the file system, in temporary folders only; the trash is a
// fake one under a temporary XDG_DATA_HOME.

#include "filelist/window/file_operations.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

#include "platform/freedesktop_trash.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// lstat looks at the name itself and follows no link, so a symbolic link whose target is gone
// still counts as existing. An error of lstat reads as absent.
bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// The old extension is added only when the typed name holds no dot: "Chanson" gives "Chanson.mp3",
// while "Chanson." already counts as having one and stays as typed. Only the last extension is
// carried over, so "a.b.mp3" renamed to "c" becomes "c.mp3". Bytes that are not UTF-8 pass through
// unchanged.
TEST(RenameTarget, ATypedNameWithoutExtensionKeepsTheOldOne) {
    const struct {
        const char* old;
        const char* typed;
        const char* expected;
    } cases[] = {
        {"/m/Titre.mp3", "Chanson", "/m/Chanson.mp3"},
        {"/m/Titre.mp3", "Chanson.old", "/m/Chanson.old"},
        {"/m/Titre.mp3", "Chanson.", "/m/Chanson."},
        {"/m/Titre", "Chanson", "/m/Chanson"},
        {"/m.d/Titre", "Chanson", "/m.d/Chanson"},  // a dot in the folder is no extension
        {"/m/a.b.mp3", "c", "/m/c.mp3"},
        {"/m/\xFF.mp3", "\xFE", "/m/\xFE.mp3"},
    };
    for (const auto& c : cases) EXPECT_EQ(RenameTarget(c.old, c.typed), c.expected) << c.typed;
}

// A name made of blanks alone is refused, yet " a " is accepted, so blanks around other characters
// are no reason to refuse. Three dots are an ordinary name; only "." and ".." are special to the
// file system.
TEST(RenameTarget, NamesThatCannotNameAFile) {
    for (const char* bad : {"", ".", "..", "a/b", "/", " ", "  \t ", "\n"})
        EXPECT_FALSE(ValidFileName(bad)) << bad;
    // The length is given because a plain literal would end at the NUL and test the valid name "a"
    // instead.
    EXPECT_FALSE(ValidFileName(std::string("a\0b", 3)));
    for (const char* good : {"a", ".hidden", "...", "a b.mp3", "\xFF", " a "})
        EXPECT_TRUE(ValidFileName(good)) << good;
}

// Gives each test its own folder with an empty src and dst, and points XDG_DATA_HOME at a data
// folder inside it, so that trashing works on m_dir/data/Trash and not on the user's trash. The
// data folder is not created here: the trash code has to make it on first use.
class FileOpsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = m_temp.Path();
        // The old value is copied into a string before setenv runs, since the pointer from getenv
        // may not survive a change of the environment.
        m_previousDataHome = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
        ::setenv("XDG_DATA_HOME", (m_dir + "/data").c_str(), 1);
        fs::create_directory(m_dir + "/src");
        fs::create_directory(m_dir + "/dst");
    }
    // The environment belongs to the whole process, so it has to be put back or later tests would
    // look for their trash in this test's folder.
    void TearDown() override {
        if (m_previousDataHome.empty())
            ::unsetenv("XDG_DATA_HOME");
        else
            ::setenv("XDG_DATA_HOME", m_previousDataHome.c_str(), 1);
    }
    TempFolder m_temp;
    // An empty m_previousDataHome stands for a variable that was unset; one that was set but empty
    // is therefore unset afterwards, which the XDG rules treat alike.
    std::string m_dir, m_previousDataHome;
};

TEST_F(FileOpsTest, RenameRefusesATakenNameAndKeepsBothFiles) {
    WriteBytes(m_dir + "/src/a.mp3", "A");
    WriteBytes(m_dir + "/src/b.mp3", "B");
    std::string error;
    // The refusal has to come from the rename itself: a plain POSIX rename would replace b.mp3
    // without a word.
    EXPECT_FALSE(RenameNoReplace(m_dir + "/src/a.mp3", m_dir + "/src/b.mp3", error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadBytes(m_dir + "/src/a.mp3"), "A");
    EXPECT_EQ(ReadBytes(m_dir + "/src/b.mp3"), "B");

    const std::string odd = m_dir + "/src/\xFF\xFE.mp3";  // not UTF-8
    EXPECT_TRUE(RenameNoReplace(m_dir + "/src/a.mp3", odd, error)) << error;
    EXPECT_EQ(ReadBytes(odd), "A");
    EXPECT_FALSE(Exists(m_dir + "/src/a.mp3"));
    EXPECT_FALSE(RenameNoReplace(m_dir + "/src/missing.mp3", m_dir + "/src/c.mp3", error));

    // Two names that differ only in case and lead to one file: here a hard link stands for the
    // other name (a case-insensitive mount would show one entry). The rename takes its way
    // through a free name and comes back: the taken name is refused and both names stay.
    fs::create_hard_link(odd, m_dir + "/src/A.MP3");
    // The file went to the odd name above, so a.mp3 is free again; now a.mp3 and A.MP3 are two
    // links to one inode. A plain rename between such links does nothing and reports success,
    // which is why the refusal below is worth testing.
    fs::rename(odd, m_dir + "/src/a.mp3");
    EXPECT_FALSE(RenameNoReplace(m_dir + "/src/a.mp3", m_dir + "/src/A.MP3", error));
    EXPECT_EQ(ReadBytes(m_dir + "/src/a.mp3"), "A");
    EXPECT_EQ(ReadBytes(m_dir + "/src/A.MP3"), "A");
    // The three entries are a.mp3, A.MP3 and b.mp3; a fourth would be the free name used on the
    // way.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir + "/src"), fs::directory_iterator()), 3)
        << "nothing left on the way";
}

TEST_F(FileOpsTest, TrashKeepsTheFileAndARecordToRestoreIt) {
    EXPECT_EQ(HomeTrashDirectory(), m_dir + "/data/Trash");
    const std::string odd = m_dir + "/src/\xFF b.mp3";
    WriteBytes(odd, "first");
    std::string error;
    ASSERT_EQ(MoveToFreedesktopTrash(odd, error), TrashOutcome::Trashed) << error;
    EXPECT_FALSE(Exists(odd));
    EXPECT_EQ(ReadBytes(m_dir + "/data/Trash/files/\xFF b.mp3"), "first");
    // The record the desktop's trash reads: the absolute path percent-encoded, the local time of
    // the deletion without a zone.
    const std::string info = ReadBytes(m_dir + "/data/Trash/info/\xFF b.mp3.trashinfo");
    // rfind with position 0 can match only at the start, so this is a prefix test. The space
    // becomes %20 and the byte FF becomes %FF in the record, while the file in the trash keeps its
    // raw bytes.
    EXPECT_EQ(info.rfind("[Trash Info]\nPath=" + m_dir + "/src/%FF%20b.mp3\nDeletionDate=", 0), 0u)
        << info;
    EXPECT_TRUE(std::regex_search(
        info, std::regex("\nDeletionDate=\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}\n$")))
        << info;

    // A second file of the same name takes a free name; the first stays.
    WriteBytes(odd, "second");
    // The number goes before the extension, so the second file is "b.2.mp3" and keeps its type.
    // Its record follows the same name, because file and record are paired by name.
    ASSERT_EQ(MoveToFreedesktopTrash(odd, error), TrashOutcome::Trashed) << error;
    EXPECT_EQ(ReadBytes(m_dir + "/data/Trash/files/\xFF b.mp3"), "first");
    EXPECT_EQ(ReadBytes(m_dir + "/data/Trash/files/\xFF b.2.mp3"), "second");
    EXPECT_TRUE(Exists(m_dir + "/data/Trash/info/\xFF b.2.mp3.trashinfo"));
    // A file another program left in the trash without a record keeps its name too.
    WriteBytes(m_dir + "/data/Trash/files/\xFF b.3.mp3", "orphan");
    WriteBytes(odd, "third");
    ASSERT_EQ(MoveToFreedesktopTrash(odd, error), TrashOutcome::Trashed) << error;
    // A name is free only if neither a record nor a file holds it. Number 3 has no record but its
    // file exists, so the search goes on to 4 and must leave no record for 3, which would
    // otherwise describe the orphan.
    EXPECT_EQ(ReadBytes(m_dir + "/data/Trash/files/\xFF b.3.mp3"), "orphan");
    EXPECT_FALSE(Exists(m_dir + "/data/Trash/info/\xFF b.3.mp3.trashinfo"));
    EXPECT_EQ(ReadBytes(m_dir + "/data/Trash/files/\xFF b.4.mp3"), "third");
    EXPECT_TRUE(Exists(m_dir + "/data/Trash/info/\xFF b.4.mp3.trashinfo"));

    // A missing source is Failed, not NoTrash: the trash itself works. No record may remain for a
    // file that did not arrive.
    EXPECT_EQ(MoveToFreedesktopTrash(m_dir + "/src/missing.mp3", error), TrashOutcome::Failed);
    EXPECT_FALSE(Exists(m_dir + "/data/Trash/info/missing.mp3.trashinfo"));
}

// NoTrash means that no usable trash was found and the file is still in its place, so
// DeletePermanently can act on it afterwards.
TEST_F(FileOpsTest, AFileNoTrashTakesStaysUntilDeletedForGood) {
    // A trash that cannot be made: its place lies under a plain file.
    WriteBytes(m_dir + "/plain", "not a folder");
    ::setenv("XDG_DATA_HOME", (m_dir + "/plain/data").c_str(), 1);
    WriteBytes(m_dir + "/src/a.mp3", "a");
    std::string error;
    EXPECT_EQ(MoveToFreedesktopTrash(m_dir + "/src/a.mp3", error), TrashOutcome::NoTrash);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadBytes(m_dir + "/src/a.mp3"), "a");

    // A trash whose files folder is taken by a plain file: no record is left behind.
    ::setenv("XDG_DATA_HOME", (m_dir + "/data").c_str(), 1);
    fs::create_directories(m_dir + "/data/Trash/info");
    WriteBytes(m_dir + "/data/Trash/files", "taken");
    // Here the info folder is usable and only files is not, so a record written before the failed
    // move would be left over; the info folder must end up empty.
    EXPECT_EQ(MoveToFreedesktopTrash(m_dir + "/src/a.mp3", error), TrashOutcome::NoTrash);
    EXPECT_EQ(ReadBytes(m_dir + "/src/a.mp3"), "a");
    EXPECT_TRUE(fs::is_empty(m_dir + "/data/Trash/info"));

    EXPECT_TRUE(DeletePermanently(m_dir + "/src/a.mp3", error)) << error;
    EXPECT_FALSE(Exists(m_dir + "/src/a.mp3"));
    EXPECT_FALSE(DeletePermanently(m_dir + "/src/a.mp3", error));
    // Even an empty folder with a music file's name is refused, so deleting covers files and not
    // directories.
    fs::create_directory(m_dir + "/src/folder.mp3");
    EXPECT_FALSE(DeletePermanently(m_dir + "/src/folder.mp3", error));
    EXPECT_TRUE(fs::is_directory(m_dir + "/src/folder.mp3"));
}

TEST_F(FileOpsTest, PathsLongerThanTheOldLimitAreHandledWhole) {
    std::string deep = m_dir + "/src";
    // Each level adds 91 bytes with its slash, 364 in all, and the file name adds 125 more; the
    // folder's own path brings the total above 500. Each single name stays below the 255-byte
    // limit.
    for (int level = 0; level < 4; ++level) deep += "/" + std::string(90, char('a' + level));
    fs::create_directories(deep);
    const std::string file = deep + "/" + std::string(120, 'n') + ".mp3";
    ASSERT_GT(file.size(), 500u);
    WriteBytes(file, "long");
    std::string error;
    const std::string renamed = RenameTarget(file, std::string(150, 'r'));
    ASSERT_TRUE(RenameNoReplace(file, renamed, error)) << error;
    TransferOutcome outcome = TransferFiles({renamed}, m_dir + "/dst", false, {});
    ASSERT_TRUE(outcome.Succeeded());
    EXPECT_EQ(ReadBytes(m_dir + "/dst/" + std::string(150, 'r') + ".mp3"), "long");
    // The transfer above was a copy, so the original still lies in deep and this move meets a
    // taken name with no askOverwrite set. It must report no error, and the file in deep must
    // remain for the trash step.
    outcome = TransferFiles({m_dir + "/dst/" + std::string(150, 'r') + ".mp3"}, deep, true, {});
    EXPECT_TRUE(outcome.errors.empty());  // already there under another path: left alone
    ASSERT_EQ(MoveToFreedesktopTrash(renamed, error), TrashOutcome::Trashed) << error;
    EXPECT_NE(ReadBytes(m_dir + "/data/Trash/info/" + std::string(150, 'r') + ".mp3.trashinfo")
                  .find("Path=" + renamed + "\n"),
              std::string::npos);
}

// A name near the file system's limit of 255 bytes still copies, moves and goes to the trash:
// the helper names the program makes beside it (the copy being written, the trash record) must
// not outgrow that limit.
TEST_F(FileOpsTest, NamesNearTheLengthLimitCopyAndGoToTheTrash) {
    // 240 letters, three two-byte characters and ".mp3" make 250 bytes. Adding ".trashinfo" would
    // give 260, so the name in the trash has to be shortened to 245 bytes or less.
    const std::string name = std::string(240, 'n') + "\xC3\xA9\xC3\xA9\xC3\xA9.mp3";  // 250 bytes
    ASSERT_EQ(name.size(), 250u);
    const std::string file = m_dir + "/src/" + name;
    WriteBytes(file, "long name");
    TransferOutcome outcome = TransferFiles({file}, m_dir + "/dst", false, {});
    EXPECT_TRUE(outcome.Succeeded()) << (outcome.errors.empty() ? "" : outcome.errors[0]);
    EXPECT_EQ(ReadBytes(m_dir + "/dst/" + name), "long name");
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir + "/dst"), fs::directory_iterator()), 1)
        << "nothing left on the way";

    std::string error;
    ASSERT_EQ(MoveToFreedesktopTrash(file, error), TrashOutcome::Trashed) << error;
    EXPECT_FALSE(Exists(file));
    // The record still says where the file came from, whatever name the trash gave it.
    std::string record;
    // One record is expected. If there were none, the loop would check nothing, but record would
    // stay empty and the search for Path after the loop would fail.
    for (const auto& entry : fs::directory_iterator(m_dir + "/data/Trash/info")) {
        record = ReadBytes(entry.path().string());
        const std::string stem = entry.path().filename().string();
        ASSERT_LE(stem.size(), 255u);
        // Cutting ".trashinfo" off the record's name gives the name of its file, which shows that
        // both were shortened in the same way.
        const std::string inTrash = stem.substr(0, stem.size() - std::string(".trashinfo").size());
        EXPECT_EQ(ReadBytes(m_dir + "/data/Trash/files/" + inTrash), "long name");
        EXPECT_EQ(inTrash.substr(inTrash.size() - 4), ".mp3") << "the type stays readable";
    }
    EXPECT_NE(
        record.find("Path=" + m_dir + "/src/" + std::string(240, 'n') + "%C3%A9%C3%A9%C3%A9.mp3\n"),
        std::string::npos)
        << record;

    // Two such files with the same long name each get a place of their own.
    WriteBytes(file, "again");
    ASSERT_EQ(MoveToFreedesktopTrash(file, error), TrashOutcome::Trashed) << error;
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir + "/data/Trash/files"),
                            fs::directory_iterator()),
              2);
}

// Two of the three sources clash. Yes is asked for both, YesToAll once. No leaves those two behind
// but still transfers the third, while Cancel at the first question leaves all three, including
// those not reached yet.
TEST_F(FileOpsTest, CopyAndMoveAskPerClashAndFollowTheAnswers) {
    const struct {
        bool move;
        OverwriteAnswer answer;
        std::string aAfter, bAfter;  // destination contents
        bool sourcesStay, cancelled;
        size_t asked, left;  // left: sources that did not get into the folder
    } cases[] = {
        {false, OverwriteAnswer::Yes, "new a", "new b", true, false, 2, 0},
        {false, OverwriteAnswer::YesToAll, "new a", "new b", true, false, 1, 0},
        {false, OverwriteAnswer::No, "old a", "old b", true, false, 2, 2},
        {false, OverwriteAnswer::Cancel, "old a", "old b", true, true, 1, 3},
        {true, OverwriteAnswer::Yes, "new a", "new b", false, false, 2, 0},
        {true, OverwriteAnswer::No, "old a", "old b", true, false, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.answer) + 10 * c.move);
        // Each case rebuilds both folders, since the one before may have replaced the targets or
        // moved the sources away.
        fs::remove_all(m_dir + "/src");
        fs::remove_all(m_dir + "/dst");
        fs::create_directory(m_dir + "/src");
        fs::create_directory(m_dir + "/dst");
        WriteBytes(m_dir + "/src/a.mp3", "new a");
        WriteBytes(m_dir + "/src/b.mp3", "new b");
        WriteBytes(m_dir + "/src/\xFF.mp3", "odd");
        WriteBytes(m_dir + "/dst/a.mp3", "old a");
        WriteBytes(m_dir + "/dst/b.mp3", "old b");
        std::vector<std::string> asked;
        TransferCallbacks callbacks;
        callbacks.askOverwrite = [&](const std::string& target) {
            asked.push_back(target);
            return c.answer;
        };
        const TransferOutcome outcome =
            TransferFiles({m_dir + "/src/a.mp3", m_dir + "/src/b.mp3", m_dir + "/src/\xFF.mp3"},
                          m_dir + "/dst", c.move, callbacks);
        EXPECT_EQ(asked.size(), c.asked);
        EXPECT_EQ(asked.front(), m_dir + "/dst/a.mp3");
        EXPECT_EQ(ReadBytes(m_dir + "/dst/a.mp3"), c.aAfter);
        EXPECT_EQ(ReadBytes(m_dir + "/dst/b.mp3"), c.bAfter);
        EXPECT_EQ(outcome.cancelled, c.cancelled);
        EXPECT_EQ(outcome.left.size(), c.left);
        if (c.left > 0) {
            EXPECT_EQ(outcome.left.front(), m_dir + "/src/a.mp3");
        }
        // A refused overwrite or a cancel is the user's choice: it shows in left or cancelled, not
        // in errors.
        EXPECT_TRUE(outcome.errors.empty());
        EXPECT_EQ(Exists(m_dir + "/dst/\xFF.mp3"), !c.cancelled);
        EXPECT_EQ(Exists(m_dir + "/src/a.mp3"), c.sourcesStay);
        EXPECT_EQ(Exists(m_dir + "/src/\xFF.mp3"), !c.move || c.cancelled);
        // No half-written copy is left behind.
        for (const auto& entry : fs::directory_iterator(m_dir + "/dst"))
            EXPECT_EQ(entry.path().filename().string().find(".part-"), std::string::npos);
    }
}

TEST_F(FileOpsTest, ACopyKeepsContentModeAndTimeAndCanBeCancelled) {
    const std::string big(3 << 20, 'x');
    WriteBytes(m_dir + "/src/big.mp3", big);
    ::chmod((m_dir + "/src/big.mp3").c_str(), 0640);
    // The time is set a day back so that a kept time can be told from the time of the copying.
    const auto time = fs::last_write_time(m_dir + "/src/big.mp3") - std::chrono::hours(24);
    fs::last_write_time(m_dir + "/src/big.mp3", time);

    std::vector<std::uint64_t> seen;
    TransferCallbacks callbacks;
    // The callback gets bytes done and bytes in total for the job; returning true lets it go on,
    // false cancels it.
    callbacks.progress = [&](std::uint64_t done, std::uint64_t total) {
        EXPECT_EQ(total, big.size());
        seen.push_back(done);
        return true;
    };
    TransferOutcome outcome =
        TransferFiles({m_dir + "/src/big.mp3"}, m_dir + "/dst", false, callbacks);
    ASSERT_TRUE(outcome.Succeeded());
    EXPECT_EQ(outcome.written, std::vector<std::string>{m_dir + "/dst/big.mp3"});
    EXPECT_TRUE(ReadBytes(m_dir + "/dst/big.mp3") == big);
    EXPECT_EQ(fs::status(m_dir + "/dst/big.mp3").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(fs::last_write_time(m_dir + "/dst/big.mp3"), time);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), big.size());

    // Cancelled in the middle of the second copy (or, for a move within one device, once the
    // first file is there): the first stays whole, the second leaves no trace in the folder
    // and stays where it was.
    fs::remove(m_dir + "/dst/big.mp3");
    WriteBytes(m_dir + "/src/small.mp3", "small");
    // The copy has to come first: it leaves small.mp3 in src for the second round, whereas the
    // move takes it away.
    for (const bool move : {false, true}) {
        SCOPED_TRACE(move ? "move" : "copy");
        // small.mp3 is 5 bytes. The copy goes on at 5 and stops at the first report beyond it,
        // inside big.mp3. The move stops at the report of 5 itself, when small.mp3 has arrived and
        // big.mp3 has not been touched.
        callbacks.progress = [move](std::uint64_t done, std::uint64_t) {
            return move ? done < 5 : done <= 5;
        };
        outcome = TransferFiles({m_dir + "/src/small.mp3", m_dir + "/src/big.mp3"}, m_dir + "/dst",
                                move, callbacks);
        EXPECT_TRUE(outcome.cancelled);
        EXPECT_EQ(outcome.written, std::vector<std::string>{m_dir + "/dst/small.mp3"});
        EXPECT_EQ(outcome.left, std::vector<std::string>{m_dir + "/src/big.mp3"});
        EXPECT_EQ(ReadBytes(m_dir + "/dst/small.mp3"), "small");
        EXPECT_EQ(std::distance(fs::directory_iterator(m_dir + "/dst"), fs::directory_iterator()),
                  1)
            << "no half-written copy";
        EXPECT_TRUE(ReadBytes(m_dir + "/src/big.mp3") == big);
        fs::remove(m_dir + "/dst/small.mp3");
        if (move) {
            EXPECT_FALSE(Exists(m_dir + "/src/small.mp3"));
        }
    }
}

TEST_F(FileOpsTest, AFileIsNeverCopiedOrMovedOntoItself) {
    // One file under two names, as a case-insensitive mount shows it: a hard link, and a folder
    // reached through a symbolic link.
    WriteBytes(m_dir + "/src/a.mp3", "a");
    fs::create_hard_link(m_dir + "/src/a.mp3", m_dir + "/dst/a.mp3");
    fs::create_directory_symlink(m_dir + "/src", m_dir + "/linked");
    TransferCallbacks callbacks;
    // Being asked is already a failure. Answering Yes lets a wrong overwrite go ahead, so the
    // content checks below would show the damage too.
    callbacks.askOverwrite = [](const std::string& target) -> OverwriteAnswer {
        ADD_FAILURE() << "asked about " << target;
        return OverwriteAnswer::Yes;
    };
    // The target is the source itself in three ways: through a hard link, through a linked folder,
    // and in its own folder. Comparing path strings would find only the last.
    for (const std::string& folder : {m_dir + "/dst", m_dir + "/linked", m_dir + "/src"})
        for (const bool move : {false, true}) {
            SCOPED_TRACE(folder + (move ? " move" : " copy"));
            const TransferOutcome outcome =
                TransferFiles({m_dir + "/src/a.mp3"}, folder, move, callbacks);
            // Leaving the file alone counts as success: nothing is written, no error is given, and
            // the source is listed in left.
            EXPECT_TRUE(outcome.Succeeded());
            EXPECT_TRUE(outcome.written.empty());
            EXPECT_EQ(outcome.left, std::vector<std::string>{m_dir + "/src/a.mp3"});
            EXPECT_EQ(ReadBytes(m_dir + "/src/a.mp3"), "a");
            EXPECT_EQ(ReadBytes(m_dir + "/dst/a.mp3"), "a");
            // Both names must survive. A move that removed its source after finding the target in
            // place would bring the count down to 1.
            EXPECT_EQ(fs::hard_link_count(m_dir + "/src/a.mp3"), 2u);
        }
}

TEST_F(FileOpsTest, FoldersMissingFilesAndFilesAlreadyThere) {
    fs::create_directory(m_dir + "/src/folder.mp3");
    WriteBytes(m_dir + "/dst/here.mp3", "here");
    WriteBytes(m_dir + "/src/ok.mp3", "ok");
    TransferCallbacks callbacks;
    callbacks.askOverwrite = [](const std::string&) -> OverwriteAnswer {
        ADD_FAILURE() << "nothing to ask";
        return OverwriteAnswer::Cancel;
    };
    // The folder and the missing file each give an error, here.mp3 is already in the target folder
    // and is left without one, and ok.mp3 still moves: an error does not end the job.
    const TransferOutcome outcome =
        TransferFiles({m_dir + "/src/folder.mp3", m_dir + "/src/missing.mp3",
                       m_dir + "/dst/here.mp3", m_dir + "/src/ok.mp3"},
                      m_dir + "/dst", true, callbacks);
    ASSERT_EQ(outcome.errors.size(), 2u);
    EXPECT_EQ(outcome.errors[0].rfind(m_dir + "/src/folder.mp3: dossier", 0), 0u)
        << outcome.errors[0];
    // The sources left behind keep the order in which they were given, whatever the reason they
    // stayed.
    EXPECT_EQ(outcome.left,
              (std::vector<std::string>{m_dir + "/src/folder.mp3", m_dir + "/src/missing.mp3",
                                        m_dir + "/dst/here.mp3"}));
    EXPECT_FALSE(outcome.Succeeded());
    EXPECT_EQ(ReadBytes(m_dir + "/dst/here.mp3"), "here");
    EXPECT_EQ(ReadBytes(m_dir + "/dst/ok.mp3"), "ok");
    EXPECT_TRUE(fs::is_directory(m_dir + "/src/folder.mp3"));
}

}  // namespace
