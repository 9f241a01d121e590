#include "engine/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "engine/app_paths.h"

std::atomic<int> g_bLogging{0};

void WriteLog(const std::string& text) {
    const std::string path = LogFilePath();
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

void DeleteLogFile() { ::unlink(LogFilePath().c_str()); }
