#include "cli/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "cli/interrupt_cleanup.h"

namespace {

mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

COutputFile::~COutputFile() { Discard(); }

std::string COutputFile::Open(const std::string& path) {
    m_path = path;
    struct stat st {};
    mode_t mode = 0;
    if (lstat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            m_direct = true;
            m_stream = std::fopen(path.c_str(), "wb");
            return m_stream ? std::string() : std::strerror(errno);
        }
        // The old file would be replaced, not written: refuse what writing would refuse.
        if (access(path.c_str(), W_OK) != 0) return std::strerror(errno);
        mode = st.st_mode & 07777;
    } else if (errno == ENOENT) {
        mode = NewFileMode();
    } else {
        return std::strerror(errno);
    }
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".")
                               : slash == 0               ? std::string("/")
                                                          : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string temp = folder + "/." + name + ".XXXXXX";
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    m_tempPath = temp;
    SetInterruptTempFile(m_tempPath.c_str());
    if (fchmod(fd, mode) != 0 || !(m_stream = fdopen(fd, "wb"))) {
        const std::string error = std::strerror(errno);
        if (!m_stream) close(fd);
        Discard();
        return error;
    }
    return {};
}

std::string COutputFile::Commit() {
    if (!m_stream) return std::strerror(EBADF);
    const int closed = std::fclose(m_stream);
    m_stream = nullptr;
    if (closed != 0) {
        const std::string error = std::strerror(errno);
        Discard();
        return error;
    }
    if (m_direct) return {};
    if (std::rename(m_tempPath.c_str(), m_path.c_str()) != 0) {
        const std::string error = std::strerror(errno);
        Discard();
        return error;
    }
    SetInterruptTempFile(nullptr);
    m_tempPath.clear();
    return {};
}

void COutputFile::Discard() {
    if (m_stream) {
        std::fclose(m_stream);
        m_stream = nullptr;
    }
    if (!m_tempPath.empty()) {
        SetInterruptTempFile(nullptr);
        unlink(m_tempPath.c_str());
        m_tempPath.clear();
    }
}
