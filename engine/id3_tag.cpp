/*
 * Loads the frames of an ID3v2 tag at the start of a file and looks among them for a cue sheet.
 * Read fetches the first bytes and hands them to Parse, which replaces the frames of an earlier
 * call; FindCueSheet then searches what Parse kept.
 */
#include "engine/id3_tag.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "engine/big_endian.h"
#include "engine/byte_source.h"

int CID3Tag::Read(const std::string& fileName) {
    m_present = 0;
    m_tagSize = 0;
    m_fileName = fileName;
    m_frames.clear();
    if (fileName.empty()) return 0;
    auto source = OpenFileSource(fileName);
    if (!source) return 0;
    std::vector<uint8_t> data(kMaxRead);
    data.resize(source->ReadAt(0, data.data(), data.size()));
    return Parse(fileName, data.data(), data.size());
}

int CID3Tag::Parse(const std::string& fileName, const uint8_t* data, size_t size) {
    m_present = 0;
    m_tagSize = 0;
    m_extendedHeader = 0;
    m_fileName = fileName;
    m_frames.clear();
    size = std::min(size, kMaxRead);
    if (data == nullptr || size < 3 || std::memcmp(data, "ID3", 3) != 0) return 0;

    m_present = 1;
    if (size > 3) m_majorVersion = data[3];
    if (size > 4) m_revision = data[4];
    if (size > 5) m_flags = data[5];
    m_extendedHeader = (m_flags & 0x40) ? 1 : 0;
    if (size < 10) return 0;  // no size bytes: nothing to walk

    const int64_t tagSize = ID3v2SizeFromBytes(data + 6);
    // Checked before the narrowing to int. A refused tag returns 0 with m_tagSize 0 and no frames,
    // yet m_present stays 1.
    if (tagSize > kMaxSize) return 0;
    m_tagSize = int(tagSize);

    size_t start = 10;
    int64_t consumed = 0;
    // The extended header's size counts only when its four bytes were read and the
    // extended header lies inside the tag.
    const std::optional<uint32_t> ext =
        m_extendedHeader ? BigEndian32At(std::span<const uint8_t>(data, size), 10) : std::nullopt;
    // With an extended size of 6 and a tag size of 100, the frames start at byte 20 and 90 bytes
    // are left to walk.
    if (ext && int64_t(*ext) + 4 <= tagSize) {
        start = 14 + size_t(*ext);
        consumed = int64_t(*ext) + 4;
    }

    const int64_t limit = tagSize - consumed;
    int64_t walked = 0;
    while (walked < limit) {
        const size_t pos = start + size_t(walked);
        // Testing pos > size first keeps the unsigned subtraction from wrapping, and the 10 bytes
        // ensured here do the same for the data size check below.
        if (pos > size || size - pos < 10) break;  // the frame header itself is not there
        const uint8_t* f = data + pos;
        if (f[0] == 0) break;  // padding
        const uint32_t dataSize = BigEndian32(f + 4);
        if (dataSize > kMaxSize) break;
        if (size - pos - 10 < dataSize) break;  // runs past the bytes read
        ID3Frame frame;
        std::memcpy(frame.id, f, 4);
        frame.flags[0] = f[8];
        frame.flags[1] = f[9];
        frame.data.assign(reinterpret_cast<const char*>(f + 10), dataSize);
        m_frames.push_back(std::move(frame));
        walked += int64_t(dataSize) + 10;
    }
    return 1;
}

int CID3Tag::FindCueSheet(std::string* frameId) const {
    for (size_t i = 0; i < m_frames.size(); ++i) {
        if (std::memcmp(m_frames[i].id, "GEOB", 4) != 0) continue;
        if (frameId) *frameId = "GEOB";
        // The first GEOB frame decides: later ones are not searched, and frameId is set even when
        // the result is -1.
        return std::string_view(m_frames[i].data).find("CUESHEET") != std::string_view::npos
                   ? int(i)
                   : -1;
    }
    return -1;
}
