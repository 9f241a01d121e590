#include "engine/mp3_file.h"

#include <algorithm>
#include <cstring>

#include "engine/big_endian.h"
#include "engine/crc16.h"
#include "engine/read_plan.h"

CMp3File::CMp3File() = default;

CMp3File::~CMp3File() { Close(); }

void CMp3File::Close() {
    m_source.reset();
    m_fileSize = 0;
    m_pos = 0;
    m_bufStart = 0;
    m_bufLen = 0;
    m_audioStart = 0;
    m_id3v1Pos = -1;
    StopByteCrc();
}

bool CMp3File::Attach(std::unique_ptr<ByteSource> source, const std::string& name, bool readTag) {
    Close();
    m_fileName = name;
    if (!source) {
        if (readTag) m_tag.Parse(name, nullptr, 0);
        return false;
    }
    m_source = std::move(source);
    m_fileSize = m_source->Size();
    // A small file needs no more buffer than its own size.
    const size_t wanted = size_t(std::clamp<int64_t>(m_fileSize, 4096, int64_t(kReadBuffer)));
    if (m_bufCapacity < wanted) {
        m_buf = std::make_unique_for_overwrite<uint8_t[]>(wanted);
        m_bufCapacity = wanted;
    }
    if (readTag) {
        // Only a file that begins with "ID3" needs more than its first bytes.
        uint8_t head[10];
        const size_t got = m_source->ReadAt(0, head, sizeof head);
        if (got >= 3 && std::memcmp(head, "ID3", 3) == 0) {
            std::vector<uint8_t> data(CID3Tag::kMaxRead);
            data.resize(m_source->ReadAt(0, data.data(), data.size()));
            m_tag.Parse(name, data.data(), data.size());
        } else {
            m_tag.Parse(name, head, got);
        }
    }
    m_audioStart = LeadingTagEnd();
    Seek(0);
    return true;
}

bool CMp3File::Open(const std::string& fileName) {
    return Attach(OpenFileSource(fileName), fileName, true);
}

bool CMp3File::OpenForScan(const std::string& fileName, int frameLimit) {
    return AttachForScan(OpenFileSource(fileName), fileName, frameLimit);
}

bool CMp3File::AttachForScan(std::unique_ptr<ByteSource> source, const std::string& name,
                             int frameLimit) {
    if (source) {
        const int64_t size = source->Size();
        // A head in memory: the file was announced ahead of its scan, or read not long ago.
        if (!source->InMemoryAt(0)) {
            for (const ReadRange& r : PlannedReads(size, frameLimit))
                source->WillNeed(r.from, r.to);
        }
        if (std::vector<ReadRange> twice = RangesReadTwice(size, frameLimit); !twice.empty()) {
            source = KeepRanges(std::move(source), twice);
        }
    }
    return Attach(std::move(source), name, true);
}

bool CMp3File::OpenMemory(const void* data, size_t size, const std::string& name) {
    return Attach(MemorySource(data, size), name, true);
}

bool CMp3File::IsMp3(const std::string& fileName) {
    return Attach(OpenFileSource(fileName), fileName, false) && SyncFromMiddle();
}

bool CMp3File::IsMp3Memory(const void* data, size_t size) {
    return Attach(MemorySource(data, size), std::string(), false) && SyncFromMiddle();
}

bool CMp3File::SyncFromMiddle() {
    const int64_t middle = m_fileSize / 2;
    // A large leading tag can hold the middle of the file: search behind the tag first.
    const int64_t start = std::max(middle, m_audioStart);
    Seek(start);
    if (FindSync(kSyncChain) >= 0) return true;
    if (start == middle) return false;
    Seek(middle);
    return FindSync(kSyncChain) >= 0;
}

int64_t CMp3File::LeadingTagEnd() {
    uint8_t head[10];
    if (m_source->ReadAt(0, head, sizeof head) != sizeof head) return 0;
    if (std::memcmp(head, "ID3", 3) != 0) return 0;
    const int64_t end = 10 + ID3v2SizeFromBytes(head + 6);
    return end < m_fileSize ? end : 0;
}

// --- buffered reads ---

void CMp3File::FillBuffer(int64_t pos) {
    if (!m_source) {
        m_bufStart = pos;
        m_bufLen = 0;
        return;
    }
    // Bytes already held from pos on stay: a frame that straddles the end of the buffer, or
    // a sync search that moves on, does not read them again.
    size_t kept = 0;
    if (pos >= m_bufStart && pos < m_bufStart + int64_t(m_bufLen)) {
        const size_t from = size_t(pos - m_bufStart);
        kept = m_bufLen - from;
        if (from) std::memmove(m_buf.get(), m_buf.get() + from, kept);
    }
    m_bufStart = pos;
    m_bufLen = kept;
    // Nothing is asked past the end of the file: no read that can only return nothing.
    const int64_t rest = m_fileSize - (pos + int64_t(kept));
    const size_t want =
        rest > 0 ? size_t(std::min<int64_t>(rest, int64_t(m_bufCapacity - kept))) : 0;
    if (want > 0) {
        CatchUpByteCrc(pos + int64_t(kept));
        const size_t got = m_source->ReadAt(pos + int64_t(kept), m_buf.get() + kept, want);
        FeedByteCrc(pos + int64_t(kept), m_buf.get() + kept, got);
        m_bufLen += got;
    }
}

void CMp3File::StartByteCrc(int64_t from, int64_t to) {
    m_byteCrc = ByteCrc{from, from, to, 0};
    FeedByteCrc(m_bufStart, m_buf.get(), m_bufLen);
}

// The walk reads a frame's head and steps over its body, so a buffer fill may start up to a
// frame past where the running CRC stands: those few bytes are read for it alone, which costs
// far less than reading the whole audio again afterwards.
void CMp3File::CatchUpByteCrc(int64_t upTo) {
    constexpr int64_t kLargestGap = 8192;  // above the largest frame
    const ByteCrc& c = m_byteCrc;
    if (c.next >= c.end || upTo <= c.next || upTo - c.next > kLargestGap) return;
    uint8_t gap[kLargestGap];
    const int64_t stop = std::min(upTo, c.end);
    const size_t got = m_source->ReadAt(c.next, gap, size_t(stop - c.next));
    FeedByteCrc(c.next, gap, got);
}

void CMp3File::FeedByteCrc(int64_t pos, const uint8_t* bytes, size_t n) {
    ByteCrc& c = m_byteCrc;
    if (c.next >= c.end) return;  // none running (-1, -1), or done
    const int64_t end = pos + int64_t(n);
    if (pos > c.next || end <= c.next) return;  // a gap, or nothing new
    const int64_t stop = std::min(end, c.end);
    c.crc =
        Crc16Arc(std::span<const uint8_t>(bytes + (c.next - pos), size_t(stop - c.next)), c.crc);
    c.next = stop;
}

const uint8_t* CMp3File::Buffered(int64_t from, int64_t to) {
    if (from >= m_bufStart && to <= m_bufStart + int64_t(m_bufLen)) {
        return m_buf.get() + (from - m_bufStart);
    }
    if (!m_source || from < 0 || to > m_fileSize || to - from > int64_t(m_bufCapacity)) {
        return nullptr;
    }
    FillBuffer(from);
    if (to > m_bufStart + int64_t(m_bufLen)) return nullptr;  // a read error
    return m_buf.get();
}

size_t CMp3File::Read(void* out, size_t n) {
    if (!m_source) return 0;
    auto* dst = static_cast<uint8_t*>(out);
    size_t done = 0;
    while (done < n) {
        if (m_pos >= m_bufStart && m_pos < m_bufStart + int64_t(m_bufLen)) {
            const size_t off = size_t(m_pos - m_bufStart);
            const size_t count = std::min(n - done, m_bufLen - off);
            std::memcpy(dst + done, m_buf.get() + off, count);
            done += count;
            m_pos += int64_t(count);
            continue;
        }
        if (m_pos >= m_fileSize) break;
        if (n - done >= m_bufCapacity) {
            // Large reads go straight to the caller.
            CatchUpByteCrc(m_pos);
            const size_t got = m_source->ReadAt(m_pos, dst + done, n - done);
            FeedByteCrc(m_pos, dst + done, got);
            done += got;
            m_pos += int64_t(got);
            break;
        }
        FillBuffer(m_pos);
        if (m_bufLen == 0) break;
    }
    return done;
}

int CMp3File::ReadByte() {
    if (!(m_pos >= m_bufStart && m_pos < m_bufStart + int64_t(m_bufLen))) {
        if (!m_source || m_pos >= m_fileSize) return -1;
        FillBuffer(m_pos);
        if (m_bufLen == 0) return -1;
    }
    return m_buf[size_t(m_pos++ - m_bufStart)];
}

uint32_t CMp3File::ReadHeaderWord() {
    uint8_t b[4];
    const size_t got = Read(b, 4);
    return BigEndian32At(std::span<const uint8_t>(b, got), 0).value_or(0xFFFFFFFFu);
}

uint32_t CMp3File::ReadBits(int count) {
    count = std::clamp(count, 0, 32);
    uint64_t value = 0;
    while (count > 0) {
        while (m_bitCount <= 24) {
            const int b = ReadByte();
            m_bitAccu = (m_bitAccu << 8) | uint32_t(b < 0 ? 0 : b);
            m_bitCount += 8;
        }
        const int take = std::min(count, m_bitCount);
        const uint64_t part = (uint64_t(m_bitAccu) >> (m_bitCount - take)) & ((1ull << take) - 1);
        m_bitCount -= take;
        value = (value << take) | part;
        count -= take;
    }
    return uint32_t(value);
}

// --- sync search ---

int CMp3File::FindSync(int chain) {
    if (chain < 1) chain = 1;
    const int64_t p0 = m_pos;
    const int64_t avail = m_source ? std::max<int64_t>(0, m_fileSize - p0) : 0;
    // The length of the block the search is defined over: every position a chain reaches
    // must leave four bytes before its end. Nothing past it is ever read.
    const size_t n = size_t(std::min<int64_t>(int64_t(kSyncBlock), avail));
    const size_t candidates = n / 2;
    // Bytes that could not be read count as zeros, an invalid word.
    auto wordAt = [&](size_t keep, size_t pos) -> uint32_t {
        // Keep the candidate's bytes when the chain still fits in the buffer with them.
        if (pos + 4 - keep > m_bufCapacity) keep = pos;
        const uint8_t* p = Buffered(p0 + int64_t(keep), p0 + int64_t(pos) + 4);
        return p ? BigEndian32(p + (pos - keep)) : 0;
    };

    size_t i = 0;
    while (i < candidates) {
        if (i + 4 >= n) {
            m_pos = p0 + int64_t(n);
            return -1;
        }
        // A candidate whose first byte is not FF is an invalid word: its chain stops at once,
        // and its only effect is the end test above, which holds up to n - 4. Skip to the
        // next FF byte within that range.
        const size_t stop = std::min(candidates, n - 4);
        bool found = chain == 1;  // a chain of one accepts any word
        while (!found && i < stop) {
            // What the buffer holds from i on, or a fresh buffer from i when it holds nothing.
            const int64_t at = p0 + int64_t(i);
            const int64_t held = m_bufStart + int64_t(m_bufLen) - at;
            size_t span =
                std::min(stop - i, at >= m_bufStart && held > 0 ? size_t(held) : m_bufCapacity);
            const uint8_t* p = Buffered(at, at + int64_t(span));
            if (!p) {
                // A read error: what was read stands, the rest counts as zeros (no FF byte).
                const int64_t got = m_bufStart + int64_t(m_bufLen) - at;
                if (at < m_bufStart || got <= 0) {
                    i += span;
                    continue;
                }
                span = size_t(got);
                p = m_buf.get() + (at - m_bufStart);
            }
            const void* ff = std::memchr(p, 0xFF, span);
            if (ff) {
                i += size_t(static_cast<const uint8_t*>(ff) - p);
                found = true;
                break;
            }
            i += span;
        }
        if (!found) continue;  // i == stop: the end test or the end of the candidates

        size_t pos = i;
        int examined = 0;
        int length = 0;
        for (;;) {
            length = FrameLengthOfWord(wordAt(i, pos));
            pos += size_t(length);
            ++examined;
            if (pos + 4 >= n) {
                m_pos = p0 + int64_t(n);
                return -1;
            }
            if (examined == chain || length == 0) break;
        }
        if (examined == chain) {
            m_pos = p0 + int64_t(i);
            return int(i);
        }
        ++i;
    }
    m_pos = p0;
    return -1;
}

// --- ID3 tags in the stream ---

int CMp3File::SkipID3v2() {
    Seek(0);
    uint8_t id[3] = {0, 0, 0};
    if (Read(id, 3) == 3 && std::memcmp(id, "ID3", 3) == 0) {
        uint8_t size[4] = {0, 0, 0, 0};
        Seek(6);
        Read(size, 4);
        Seek(10 + ID3v2SizeFromBytes(size));
        return 1;
    }
    Seek(0);
    return 0;
}

int64_t CMp3File::GetID3v1Pos() {
    int64_t result = -1;
    if (m_fileSize >= 128) {
        Seek(m_fileSize - 128);
        uint8_t id[3] = {0, 0, 0};
        if (Read(id, 3) == 3 && std::memcmp(id, "TAG", 3) == 0) result = m_fileSize - 128;
    }
    Seek(0);
    return result;
}
