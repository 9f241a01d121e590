#include "engine/byte_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

class FileSource final : public ByteSource {
public:
    FileSource(int fd, int64_t size) : m_fd(fd), m_size(size) {}
    ~FileSource() override { ::close(m_fd); }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    int64_t Size() const override { return m_size; }

    size_t ReadAt(int64_t pos, void* out, size_t n) override {
        if (pos < 0) return 0;
        size_t done = 0;
        auto* dst = static_cast<unsigned char*>(out);
        while (done < n) {
            const ssize_t got = ::pread(m_fd, dst + done, n - done, off_t(pos + int64_t(done)));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;  // end of file or a read error: what was read stands
            done += size_t(got);
        }
        return done;
    }

private:
    int m_fd;
    int64_t m_size;
};

class MemoryBytes final : public ByteSource {
public:
    MemoryBytes(const void* data, size_t size)
        : m_data(static_cast<const unsigned char*>(data)), m_size(size) {}

    int64_t Size() const override { return int64_t(m_size); }

    size_t ReadAt(int64_t pos, void* out, size_t n) override {
        if (pos < 0 || uint64_t(pos) >= m_size) return 0;
        const size_t avail = m_size - size_t(pos);
        const size_t count = n < avail ? n : avail;
        if (count) std::memcpy(out, m_data + pos, count);
        return count;
    }

private:
    const unsigned char* m_data;
    size_t m_size;
};

}  // namespace

std::unique_ptr<ByteSource> OpenFileSource(const std::string& path) {
    if (path.empty()) return nullptr;
    // O_NONBLOCK so that opening a FIFO returns at once; it is refused just below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    // Regular files ignore O_NONBLOCK for reads; clear it anyway to keep reads plain.
    const int fl = ::fcntl(fd, F_GETFL);
    if (fl >= 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return std::make_unique<FileSource>(fd, int64_t(st.st_size));
}

std::unique_ptr<ByteSource> MemorySource(const void* data, size_t size) {
    if (data == nullptr) size = 0;
    return std::make_unique<MemoryBytes>(data, size);
}
