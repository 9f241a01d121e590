/*
 * Sorts a path into unreadable, empty or neither by opening it and asking the descriptor about its
 * type and size. Both public functions rest on that one check, so the text and the classification
 * agree; no content is read.
 */
#include "platform/runtime/unscanned_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

struct RegularFileCheck {
    std::string problem;
    int error = 0;
    bool empty = false;
};

// Non-blocking, so that checking a FIFO does not wait for a writer.
RegularFileCheck CheckRegularFile(const std::string& path) {
    RegularFileCheck check;
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        check.error = errno;
        check.problem = std::strerror(check.error);
        return check;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        check.error = errno;
        check.problem = std::strerror(check.error);
    } else if (!S_ISREG(st.st_mode)) {
        // Only a folder has a matching errno; for other kinds no call failed, so error stays 0 and
        // the text alone marks the problem.
        check.error = S_ISDIR(st.st_mode) ? EISDIR : 0;
        check.problem = S_ISDIR(st.st_mode) ? "is a folder" : "not a regular file";
    } else {
        check.empty = st.st_size == 0;
    }
    close(fd);
    return check;
}

}  // namespace

std::string RegularFileProblem(const std::string& path) { return CheckRegularFile(path).problem; }

UnreadableFile ExamineUnscannedFile(const std::string& path) {
    const RegularFileCheck check = CheckRegularFile(path);
    UnreadableFile file;
    // Tests the text, not the error, because a FIFO has a problem with error 0. A non-empty
    // regular file keeps the default kind, NotMp3.
    if (!check.problem.empty()) {
        file.kind = UnreadableFile::Kind::Unreadable;
        file.error = check.error;
        file.systemText = check.problem;
    } else if (check.empty) {
        file.kind = UnreadableFile::Kind::Empty;
    }
    return file;
}
