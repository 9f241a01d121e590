#include "cli/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "cli/interrupt_cleanup.h"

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
    if (const int code = m_file.Open(path, mode); code != 0) return std::strerror(code);
    SetInterruptTempFile(m_file.TempPath().c_str());
    if (!(m_stream = m_file.Stream())) {
        const std::string error = std::strerror(errno);
        Discard();
        return error;
    }
    return {};
}

std::string COutputFile::Commit() {
    if (!m_stream) return std::strerror(EBADF);
    std::FILE* stream = std::exchange(m_stream, nullptr);
    if (m_direct) return std::fclose(stream) == 0 ? std::string() : std::strerror(errno);
    // RenameOnly: a report the run can make again is not worth a wait for the disk.
    const int code = m_file.Commit(Durability::RenameOnly);
    SetInterruptTempFile(nullptr);
    return code == 0 ? std::string() : std::strerror(code);
}

void COutputFile::Discard() {
    std::FILE* stream = std::exchange(m_stream, nullptr);
    if (m_direct && stream) std::fclose(stream);
    // Forgotten by the interrupt cleanup before it goes; the atomic file owns its own stream.
    SetInterruptTempFile(nullptr);
    m_file.Discard();
}
