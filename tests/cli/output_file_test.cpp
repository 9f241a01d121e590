// The -o file: an earlier file survives a run that fails or is interrupted, and only a whole
// output takes its name.

#include "cli/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "cli/interrupt_cleanup.h"
#include "cli_test_support.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawn below so that the
// child gets the test's environment.
extern char** environ;

namespace {

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    // Drops the file type bits and keeps the permissions with the set-id and sticky bits. If stat
    // fails, the zeroed struct makes this return 0.
    return st.st_mode & 07777;
}

TEST(OutputFile, AnEarlierFileIsReplacedOnlyByAWholeOutput) {
    // Without a commit, the end of the inner scope has to discard the new output, so the checks
    // after that scope see the work of the destructor too.
    for (const bool commit : {false, true}) {
        CTempDir tmp;
        const std::string path = tmp / "report.xml";
        WriteFile(path, "earlier report\n");
        // A mode that a new file would not get under the common mask 022 (that gives 0644), so the
        // later check tells a kept mode from a default one.
        ASSERT_EQ(chmod(path.c_str(), 0640), 0);
        {
            COutputFile file;
            ASSERT_EQ(file.Open(path), "");
            ASSERT_NE(file.WorkingPath(), path) << "written under another name until whole";
            std::fputs("new report\n", file.Stream());
            EXPECT_EQ(ReadBytes(path), "earlier report\n") << "untouched while being written";
            if (commit) {
                EXPECT_EQ(file.Commit(), "");
            }
        }
        EXPECT_EQ(ReadBytes(path), commit ? "new report\n" : "earlier report\n");
        EXPECT_EQ(ModeOf(path), 0640u) << "the replaced file keeps its permissions";
        EXPECT_EQ(NamesInFolder(tmp.Path()), std::vector<std::string>{"report.xml"})
            << "no temporary file is left behind";
    }
}

TEST(OutputFile, ANewFileAppearsOnlyWhenWhole) {
    for (const bool commit : {false, true}) {
        CTempDir tmp;
        const std::string path = tmp / "new.csv";
        {
            COutputFile file;
            ASSERT_EQ(file.Open(path), "");
            std::fputs("a,b\r\n", file.Stream());
            if (commit) {
                EXPECT_EQ(file.Commit(), "");
            }
        }
        EXPECT_EQ(NamesInFolder(tmp.Path()),
                  commit ? std::vector<std::string>{"new.csv"} : std::vector<std::string>{});
        if (commit) {
            // The mask can only be read by setting it, so the second call puts it back at once.
            // With a mask of 022 the expected mode is 0666 & ~022 = 0644.
            const mode_t mask = umask(0);
            umask(mask);
            EXPECT_EQ(ModeOf(path), 0666u & ~mask);
            EXPECT_EQ(ReadBytes(path), "a,b\r\n");
        }
    }
}

TEST(OutputFile, DevicesAndLinksAreWrittenIntoNeverReplaced) {
    CTempDir tmp;
    WriteFile(tmp / "target.txt", "old\n");
    // The link's target is relative, so it is resolved from the folder that holds the link.
    ASSERT_EQ(symlink("target.txt", (tmp / "link.txt").c_str()), 0);
    {
        COutputFile file;
        ASSERT_EQ(file.Open(tmp / "link.txt"), "");
        // Here the working path is the link itself. Renaming a temporary file over it would turn
        // the link into a regular file and leave target.txt with its old text.
        EXPECT_EQ(file.WorkingPath(), tmp / "link.txt");
        std::fputs("through the link\n", file.Stream());
        EXPECT_EQ(file.Commit(), "");
    }
    EXPECT_TRUE(std::filesystem::is_symlink(tmp / "link.txt"));
    EXPECT_EQ(ReadBytes(tmp / "target.txt"), "through the link\n");

    COutputFile null;
    ASSERT_EQ(null.Open("/dev/null"), "");
    EXPECT_EQ(null.WorkingPath(), "/dev/null") << "never a temporary file in /dev";
    EXPECT_EQ(null.Commit(), "");
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

TEST(OutputFile, WhatCannotBeWrittenIsRefusedAtOnce) {
    CTempDir tmp;
    COutputFile missing;
    EXPECT_EQ(missing.Open(tmp / "no/such/folder/out.txt"), "No such file or directory");
    COutputFile folder;
    EXPECT_EQ(folder.Open(tmp.Path()), "Is a directory");
    // Neither refused Open may leave a temporary file or create part of the missing path.
    EXPECT_EQ(NamesInFolder(tmp.Path()), std::vector<std::string>{});
}

TEST(OutputFileDeathTest, AnInterruptRemovesTheTemporaryFileAndKeepsTheEarlierOne) {
    // In this style the death test's child runs the test program anew instead of going on from a
    // bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CTempDir tmp;
    const std::string path = tmp / "report.txt";
    WriteFile(path, "earlier report\n");
    for (const int sig : {SIGINT, SIGTERM}) {
        // The child must die by the signal itself. The exit codes 3 (Open failed) and 4 (the
        // signal did not end the process) both fail this check.
        EXPECT_EXIT(
            {
                InstallInterruptCleanup();
                COutputFile file;
                if (!file.Open(path).empty()) std::_Exit(3);
                std::fputs("half a report", file.Stream());
                std::fflush(file.Stream());
                raise(sig);
                std::_Exit(4);
            },
            ::testing::KilledBySignal(sig), "");
        EXPECT_EQ(ReadBytes(path), "earlier report\n");
        EXPECT_EQ(NamesInFolder(tmp.Path()), std::vector<std::string>{"report.txt"});
    }
}

// The real program, stopped by Ctrl-C in the middle of a run: it blocks on a standard error
// nobody reads (one line per file that is not MP3), which holds it mid-scan for as long as
// the test wants.
TEST(OutputFile, CtrlCInTheMiddleOfARunLeavesTheEarlierReport) {
    CTempDir tmp;
    MakeFolder(tmp / "lib");
    WriteFile(tmp / "lib/0.mp3", "These are words, not frames.\n");
    // Hard links make 3000 names out of one small file. Each gives a message of at least 34 bytes
    // ("tavlero-scan: ", "/lib/1.mp3", ": not MP3" and a newline), so over 102000 bytes in all,
    // more than the 65536 a Linux pipe holds by default.
    for (int i = 1; i < 3000; ++i) {
        ASSERT_EQ(link((tmp / "lib/0.mp3").c_str(),
                       (tmp / ("lib/" + std::to_string(i) + ".mp3")).c_str()),
                  0);
    }
    const std::string report = tmp / "report.txt";
    WriteFile(report, "earlier report\n");

    int errPipe[2];
    ASSERT_EQ(pipe(errPipe), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The actions run in the order they were added, so the write end becomes descriptor 2 before
    // both pipe descriptors are closed.
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);
    posix_spawn_file_actions_addclose(&actions, errPipe[1]);
    // The child starts with SIGINT at its default, as under an interactive shell.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    // Without this flag the set of default signals is not applied, and a SIGINT ignored by the
    // parent would stay ignored in the child.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
    std::vector<std::string> argv = {TAVLERO_SCAN_EXE, "-j", "1", "-o", report, tmp / "lib"};
    // posix_spawn wants a null-terminated array of char pointers. They point into the strings of
    // argv, which must stay unchanged until the call is done.
    std::vector<char*> raw;
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, TAVLERO_SCAN_EXE, &actions, &attr, raw.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    // From here on only the child's side holds the write end.
    close(errPipe[1]);

    // Wait until the pipe is full: the program is stuck in the middle of its run.
    const int flags = fcntl(errPipe[0], F_GETFL);
    int pending = 0;
    // Waits at most 500 times 10 ms, about five seconds. The threshold is a little below the
    // pipe's 65536 bytes, so it does not depend on the last message filling it exactly.
    for (int i = 0; i < 500; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (ioctl(errPipe[0], FIONREAD, &pending) == 0 && pending >= 60000) break;
    }
    EXPECT_GE(pending, 60000) << "the program should be waiting on its standard error";
    kill(pid, SIGINT);
    // Let it go on so that it meets the signal.
    fcntl(errPipe[0], F_SETFL, flags | O_NONBLOCK);
    // Reads no longer block, so the loop can drain the pipe, which lets the child's pending write
    // return, and still come back to ask whether the child has ended. WNOHANG gives 0 as long as
    // it runs.
    int status = 0;
    char buffer[65536];
    while (waitpid(pid, &status, WNOHANG) == 0) {
        while (read(errPipe[0], buffer, sizeof buffer) > 0) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    close(errPipe[0]);
    // Ending by the signal, not by an exit code, is what lets a calling shell see that the run was
    // interrupted.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
    EXPECT_EQ(ReadBytes(report), "earlier report\n");
    EXPECT_EQ(NamesInFolder(tmp.Path()), (std::vector<std::string>{"lib", "report.txt"}));
}

}  // namespace
