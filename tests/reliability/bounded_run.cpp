/*
 * Starts the scan program as a child process, polls it until it ends or the deadline passes, and
 * returns its exit code with the text it wrote. Both output streams go to files in a temporary
 * folder instead of pipes, so the child cannot block on a full pipe while the parent only polls.
 * The files are read back after the wait loop has ended.
 */
#include "bounded_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

#include "tests/support/temp_folder.h"

extern char** environ;

BoundedRun RunScanBounded(const std::vector<std::string>& args, const RunLimits& limits) {
    BoundedRun run;
    const TempFolder dir("run");
    const std::string outPath = dir / "stdout", errPath = dir / "stderr";
    std::vector<std::string> argv = {TAVLERO_SCAN_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    // The pointers lead into the strings of argv, so argv must not change from here on. The array
    // is built before the fork because allocating in the child is not async-signal-safe.
    std::vector<char*> raw;
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        if (limits.withoutDacOverride) {
            // Dropped from the bounding set, the superuser's program starts without them.
            ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
            ::prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0);
        }
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // 126 tells a failed redirection from 127, a program that could not be started.
        if (in < 0 || out < 0 || err < 0) ::_exit(126);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::execve(raw[0], raw.data(), environ);
        ::_exit(127);
    }
    EXPECT_GT(pid, 0) << "cannot start " << TAVLERO_SCAN_EXE;
    if (pid <= 0) return run;

    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(limits.timeoutMs);
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) break;
        if (std::chrono::steady_clock::now() > deadline) {
            // The second wait blocks until the killed child is reaped, so no zombie is left. A run
            // killed here normally ends with exit code 128 + 9 = 137.
            run.timedOut = true;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = ReadBytes(outPath);
    run.err = ReadBytes(errPath);
    return run;
}
