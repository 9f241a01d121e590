// Evidence from fixed places of the file: the Xing header, encoder marks, the last frame.

#include <algorithm>
#include <cstring>
#include <string_view>

#include "engine/big_endian.h"
#include "engine/mp3_file.h"

namespace {

// The bytes after a mark, up to `count`, cut at the first byte that is not printable ASCII
// (a zero, or the next frame's header where a short frame ends right after lame's mark) and
// at the end of the block.
std::string BytesAfter(std::string_view block, size_t at, size_t count) {
    const size_t end = std::min(block.size(), at + count);
    size_t stop = at;
    auto printable = [](char c) { return uint8_t(c) >= 0x20 && uint8_t(c) < 0x7F; };
    while (stop < end && printable(block[stop])) ++stop;
    return std::string(block.substr(at, stop - at));
}

}  // namespace

bool CMp3File::FindXingHeader(XingHeader& xing) {
    const int64_t noted = Tell();
    // Behind a leading tag: a cover picture easily takes more than the block.
    uint8_t block[kXingBlock];
    Seek(m_audioStart);
    const size_t got = Read(block, sizeof block);
    Seek(noted);

    const std::string_view bytes(reinterpret_cast<const char*>(block), got);
    const size_t at = bytes.find("Xing");
    if (at == std::string_view::npos || at > size_t(kXingLastOffset)) return false;

    // Near the end of a short file only the bytes that exist are copied; the rest is zero.
    uint8_t copy[sizeof(XingHeader)] = {};
    std::memcpy(copy, block + at, std::min(sizeof copy, got - at));
    std::memcpy(xing.magic, copy, 4);
    xing.flags = int32_t(BigEndian32(copy + 4));
    xing.frameCount = int32_t(BigEndian32(copy + 8));
    std::memcpy(xing.byteCount, copy + 12, 4);
    std::memcpy(xing.toc, copy + 16, 100);
    return true;
}

std::string CMp3File::MatchEncoderString(const uint8_t* block, size_t length) {
    if (block == nullptr) return std::string();
    const std::string_view bytes(reinterpret_cast<const char*>(block), length);
    size_t at = bytes.find("LAME");
    if (at != std::string_view::npos) return "Lame " + BytesAfter(bytes, at + 4, 4);
    static constexpr std::string_view kRca = "RCA mp3PRO Encoder";
    at = bytes.find(kRca);
    if (at != std::string_view::npos) return "RCA " + BytesAfter(bytes, at + kRca.size(), 5);
    if (bytes.find("VBRI") != std::string_view::npos) return "FhG";
    if (bytes.find("MPGE") != std::string_view::npos) return "Gogo (before 3.0)";
    if (bytes.find("GOGO") != std::string_view::npos) return "Gogo (3.0 or later)";
    return std::string();
}

std::string CMp3File::FindEncoderString() {
    uint8_t block[kEncoderBlock];
    SkipID3v2();
    size_t got = Read(block, sizeof block);
    std::string tag = MatchEncoderString(block, got);
    if (tag.empty()) {
        // A file smaller than the block is searched whole.
        Seek(std::max<int64_t>(0, m_fileSize - kEncoderBlock));
        got = Read(block, sizeof block);
        Seek(0);
        tag = MatchEncoderString(block, got);
    }
    return tag;
}

int CMp3File::FindLastFrame(uint8_t* tail10) {
    Seek(std::max<int64_t>(0, m_fileSize - kTailArea));
    if (FindSync(kSyncChain) < 0) return -1;
    int64_t pos = Tell();
    int64_t end = pos;
    for (;;) {
        Seek(pos);
        const int length = FrameLengthOfWord(ReadHeaderWord());
        if (length == 0) {
            end = pos;
            break;
        }
        const int64_t next = pos + length;
        if (next == m_fileSize) {
            end = next;
            break;
        }
        if (next > m_fileSize) return -1;  // the last frame is cut short
        pos = next;
    }
    if (tail10) {
        // A frame is never shorter than 24 bytes, so end - 11 lies inside the file.
        uint8_t bytes[10] = {};
        Seek(end - 11);
        Read(bytes, sizeof bytes);
        std::memcpy(tail10, bytes, sizeof bytes);
    }
    return 1;
}
