#include "platform/runtime/log_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

#include "engine/log.h"
#include "platform/runtime/app_paths.h"

namespace {

// Read by every writer thread, replaced only by StartLogFile() and DeleteLogFile().
std::mutex g_pathMutex;
std::string g_path;

std::string PathInUse() {
    std::lock_guard lock(g_pathMutex);
    return g_path;
}

// Appends text + "\n" in one write; a file that cannot be opened loses the line.
void AppendLine(const std::string& text) {
    const std::string path = PathInUse();
    if (path.empty()) return;
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    // One write with O_APPEND: lines of several threads follow each other, never interleave.
    const std::string line = text + "\n";
    ssize_t written;
    do {
        written = ::write(fd, line.data(), line.size());
    } while (written < 0 && errno == EINTR);
    ::close(fd);
}

}  // namespace

void StartLogFile() {
    std::string path = LogFilePath();
    {
        std::lock_guard lock(g_pathMutex);
        g_path = std::move(path);
    }
    SetLogSink(&AppendLine);
}

void DeleteLogFile() {
    StartLogFile();
    ::unlink(PathInUse().c_str());
}
