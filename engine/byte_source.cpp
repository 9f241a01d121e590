#include "engine/byte_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/read_plan.h"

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
        auto* dst = static_cast<unsigned char*>(out);
        size_t done = 0;
        while (done < n) {
            const ssize_t got = ::pread(m_fd, dst + done, n - done, off_t(pos + int64_t(done)));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;  // end of file or a read error: what was read stands
            done += size_t(got);
        }
        return done;
    }

    void WillNeed(int64_t from, int64_t to) override {
        from = std::max<int64_t>(from, 0);
        to = std::min(to, m_size);
        if (to > from) ::posix_fadvise(m_fd, off_t(from), off_t(to - from), POSIX_FADV_WILLNEED);
    }

    void ReadsToTheEnd() override { ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_SEQUENTIAL); }

    bool InMemoryAt(int64_t pos) override { return PageInMemory(m_fd, pos); }

private:
    int m_fd;
    int64_t m_size;
};

// Announces the frame walk's reads, in calls of at least kStep bytes: the walk's estimate of
// where it ends grows a little as it goes. A file whose walk is in memory already (asked once,
// at InMemoryProbe, a byte no announcement made ahead of the scan covers) is left alone.
class WalkAnnouncer final : public ByteSource {
public:
    explicit WalkAnnouncer(std::unique_ptr<ByteSource> inner) : m_inner(std::move(inner)) {}

    int64_t Size() const override { return m_inner->Size(); }
    size_t ReadAt(int64_t pos, void* out, size_t n) override {
        return m_inner->ReadAt(pos, out, n);
    }
    void WillNeed(int64_t from, int64_t to) override { m_inner->WillNeed(from, to); }
    bool InMemoryAt(int64_t pos) override { return m_inner->InMemoryAt(pos); }

    void WalkWillRead(int64_t from, int64_t to) override {
        constexpr int64_t kStep = 64 * 1024;
        if (m_off) return;
        if (!m_asked) {
            m_asked = true;
            m_off = m_inner->InMemoryAt(InMemoryProbe(Size()));
            if (m_off) return;
        }
        from = std::max(from, m_to);
        to = std::min(to, Size());
        if (to - from < kStep && to < Size()) return;
        if (to <= from) return;
        m_inner->WillNeed(from, to);
        m_to = to;
    }

    void ReadsToTheEnd() override {
        m_off = true;  // the system reads ahead from here on
        m_inner->ReadsToTheEnd();
    }

private:
    std::unique_ptr<ByteSource> m_inner;
    bool m_asked = false;
    bool m_off = false;
    int64_t m_to = 0;
};

// Ranges of the source read whole on the first read that touches them, and kept.
class RangeKeeper final : public ByteSource {
public:
    RangeKeeper(std::unique_ptr<ByteSource> inner, const std::vector<ReadRange>& ranges)
        : m_inner(std::move(inner)) {
        for (const ReadRange& r : ranges) {
            const int64_t to = std::min(r.to, m_inner->Size());
            if (to > r.from && r.from >= 0) m_kept.push_back(Kept{r.from, to, {}, false});
        }
        std::sort(m_kept.begin(), m_kept.end(),
                  [](const Kept& a, const Kept& b) { return a.from < b.from; });
    }

    int64_t Size() const override { return m_inner->Size(); }

    size_t ReadAt(int64_t pos, void* out, size_t n) override {
        if (pos < 0) return 0;
        auto* dst = static_cast<unsigned char*>(out);
        size_t done = 0;
        while (done < n) {
            const int64_t at = pos + int64_t(done);
            const size_t want = n - done;
            Kept* kept = KeptAt(at);
            if (kept == nullptr) {
                // Up to the next kept range, from the source.
                const Kept* next = KeptAfter(at);
                const size_t span =
                    next ? size_t(std::min<int64_t>(int64_t(want), next->from - at)) : want;
                const size_t got = m_inner->ReadAt(at, dst + done, span);
                done += got;
                if (got < span) break;
                continue;
            }
            if (!kept->loaded) Load(*kept);
            const int64_t have = kept->from + int64_t(kept->bytes.size());
            if (at >= have) {
                // Cut short by a read error: the source is asked again.
                const size_t got = m_inner->ReadAt(at, dst + done, want);
                done += got;
                break;
            }
            const size_t count = std::min(want, size_t(have - at));
            std::memcpy(dst + done, kept->bytes.data() + (at - kept->from), count);
            done += count;
        }
        return done;
    }

    void WillNeed(int64_t from, int64_t to) override { m_inner->WillNeed(from, to); }
    void WalkWillRead(int64_t from, int64_t to) override { m_inner->WalkWillRead(from, to); }
    void ReadsToTheEnd() override { m_inner->ReadsToTheEnd(); }
    bool InMemoryAt(int64_t pos) override { return m_inner->InMemoryAt(pos); }

private:
    struct Kept {
        int64_t from;
        int64_t to;
        std::vector<unsigned char> bytes;
        bool loaded;
    };

    Kept* KeptAt(int64_t pos) {
        for (Kept& k : m_kept) {
            if (pos >= k.from && pos < k.to) return &k;
        }
        return nullptr;
    }
    const Kept* KeptAfter(int64_t pos) const {
        for (const Kept& k : m_kept) {
            if (k.from > pos) return &k;
        }
        return nullptr;
    }
    void Load(Kept& k) {
        k.loaded = true;
        k.bytes.resize(size_t(k.to - k.from));
        k.bytes.resize(m_inner->ReadAt(k.from, k.bytes.data(), k.bytes.size()));
    }

    std::unique_ptr<ByteSource> m_inner;
    std::vector<Kept> m_kept;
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

bool PageInMemory(int fd, int64_t pos) {
    // A read that must not wait fails at once when the byte is not in the page cache.
    char byte = 0;
    struct iovec one = {&byte, 1};
    return ::preadv2(fd, &one, 1, off_t(pos), RWF_NOWAIT) == 1;
}

std::unique_ptr<ByteSource> OpenFileSource(const std::string& path) {
    std::unique_ptr<ByteSource> raw = OpenUnkeptFileSource(path);
    return raw ? KeepHead(AnnounceReadsAhead(std::move(raw))) : nullptr;
}

std::unique_ptr<ByteSource> AnnounceReadsAhead(std::unique_ptr<ByteSource> inner) {
    return std::make_unique<WalkAnnouncer>(std::move(inner));
}

std::unique_ptr<ByteSource> KeepHead(std::unique_ptr<ByteSource> inner) {
    return KeepRanges(std::move(inner), {{0, kHeadBytes}});
}

std::unique_ptr<ByteSource> KeepRanges(std::unique_ptr<ByteSource> inner,
                                       const std::vector<ReadRange>& ranges) {
    return std::make_unique<RangeKeeper>(std::move(inner), ranges);
}

std::unique_ptr<ByteSource> OpenUnkeptFileSource(const std::string& path) {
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
    // No read-ahead of the system's own: a scan reads a few known parts of the file and
    // announces them (WillNeed, ReadAheadUpTo, ReadsToTheEnd).
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_RANDOM);
    return std::make_unique<FileSource>(fd, int64_t(st.st_size));
}

std::unique_ptr<ByteSource> MemorySource(const void* data, size_t size) {
    if (data == nullptr) size = 0;
    return std::make_unique<MemoryBytes>(data, size);
}
