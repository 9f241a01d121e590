#include "cli/interrupt_cleanup.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <string>

namespace {

// The handler reads these on whichever thread the signal lands; it touches the path only
// while the flag is up, and the path is changed only while it is down.
std::string g_tempFile;
std::atomic<bool> g_tempArmed{false};
std::atomic<int> g_barFd{-1};

extern "C" void OnInterrupt(int sig) {
    // Only async-signal-safe calls from here on.
    if (g_tempArmed.load()) unlink(g_tempFile.c_str());
    const int fd = g_barFd.load();
    if (fd >= 0) {
        const char wipe[] = "\r\033[K";
        [[maybe_unused]] const ssize_t n = write(fd, wipe, sizeof wipe - 1);
    }
    signal(sig, SIG_DFL);
    raise(sig);
}

}  // namespace

void InstallInterruptCleanup() {
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction now {};
        // A signal ignored at start (a job started in the background by a plain shell)
        // stays ignored, as the shell meant it.
        if (sigaction(sig, nullptr, &now) == 0 && now.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = OnInterrupt;
        sigemptyset(&action.sa_mask);
        sigaction(sig, &action, nullptr);
    }
}

void SetInterruptTempFile(const char* path) {
    g_tempArmed.store(false);
    if (!path) return;
    g_tempFile = path;
    g_tempArmed.store(true);
}

void SetInterruptBarFd(int fd) { g_barFd.store(fd); }
