#pragma once
// The frames of a leading ID3v2 tag, read to learn whether the file carries a cue sheet.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ID3Frame {
    std::string data;
    char id[5] = {0, 0, 0, 0, 0};
    uint8_t flags[2] = {0, 0};
};

class CID3Tag {
public:
    static constexpr size_t kMaxRead = 100000;    // bytes read from the start of the file
    static constexpr uint32_t kMaxSize = 100000;  // larger tags and frames are refused

    virtual ~CID3Tag() = default;

    // 1 when a tag was read, else 0.
    int Read(const std::string& fileName);
    // The same over the first bytes of a file (at most kMaxRead are looked at).
    int Parse(const std::string& fileName, const uint8_t* data, size_t size);

    // Index of the first GEOB frame when its data holds "CUESHEET", else -1.
    int FindCueSheet(std::string* frameId) const;

    int Present() const { return m_present; }
    int TagSize() const { return m_tagSize; }
    int MajorVersion() const { return m_majorVersion; }
    int Revision() const { return m_revision; }
    int Flags() const { return m_flags; }
    int ExtendedHeader() const { return m_extendedHeader; }
    const std::vector<ID3Frame>& Frames() const { return m_frames; }

private:
    std::string m_fileName;
    uint8_t m_majorVersion = 3;
    uint8_t m_revision = 0;
    uint8_t m_flags = 0;
    int m_tagSize = 0;
    int m_extendedHeader = 0;
    std::vector<ID3Frame> m_frames;
    int m_present = 0;
};

// Tag size after the 10-byte header from its four size bytes, 7 bits each, most significant
// first; the top bits are not masked off.
constexpr int64_t ID3v2SizeFromBytes(const uint8_t b[4]) {
    return ((int64_t(b[0]) * 128 + b[1]) * 128 + b[2]) * 128 + b[3];
}
