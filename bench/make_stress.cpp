// Files for the linear-cost checks, made from one real encode (its frames after any leading
// tag, up to the first word that is not a header):
//   make_stress repeat SRC OUT BYTES         the frames again and again up to BYTES bytes
//   make_stress syncerrors SRC OUT COPIES K  COPIES times the frames, every K-th header broken
//   make_stress bigtag SRC OUT TAGBYTES      a leading ID3v2 tag of TAGBYTES bytes of picture
//                                            data in front of the frames

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/mpeg_header.h"

namespace {

using Bytes = std::vector<uint8_t>;

bool Load(const char* path, Bytes& out) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    std::fclose(f);
    return true;
}

// Offsets and lengths of the consecutive frames that start behind a leading tag.
std::vector<std::pair<size_t, size_t>> Frames(const Bytes& data) {
    size_t pos = 0;
    if (data.size() >= 10 && std::memcmp(data.data(), "ID3", 3) == 0) {
        pos = 10 + ((size_t(data[6] & 0x7F) << 21) | (size_t(data[7] & 0x7F) << 14) |
                    (size_t(data[8] & 0x7F) << 7) | size_t(data[9] & 0x7F));
    }
    std::vector<std::pair<size_t, size_t>> frames;
    while (pos + 4 <= data.size()) {
        const uint32_t word = (uint32_t(data[pos]) << 24) | (uint32_t(data[pos + 1]) << 16) |
                              (uint32_t(data[pos + 2]) << 8) | data[pos + 3];
        const size_t length = size_t(FrameLengthOfWord(word));
        if (length == 0 || pos + length > data.size()) break;
        frames.emplace_back(pos, length);
        pos += length;
    }
    return frames;
}

class Writer {
public:
    explicit Writer(const char* path) : m_file(std::fopen(path, "wb")) {}
    ~Writer() {
        if (m_file) std::fclose(m_file);
    }
    bool ok() const { return m_file != nullptr; }
    void Put(const uint8_t* p, size_t n) {
        std::fwrite(p, 1, n, m_file);
        m_written += n;
    }
    uint64_t written() const { return m_written; }

private:
    FILE* m_file;
    uint64_t m_written = 0;
};

int Usage() {
    std::fputs("usage: make_stress repeat|syncerrors|bigtag SRC OUT N [K]\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) return Usage();
    const std::string mode = argv[1];
    Bytes src;
    if (!Load(argv[2], src)) {
        std::fprintf(stderr, "make_stress: cannot read %s\n", argv[2]);
        return 1;
    }
    const auto frames = Frames(src);
    if (frames.size() < 10) {
        std::fprintf(stderr, "make_stress: %s holds no stream of frames\n", argv[2]);
        return 1;
    }
    Writer out(argv[3]);
    if (!out.ok()) {
        std::fprintf(stderr, "make_stress: cannot write %s\n", argv[3]);
        return 1;
    }
    const unsigned long long n = std::strtoull(argv[4], nullptr, 10);
    if (mode == "repeat") {
        while (out.written() < n) {
            for (const auto& [at, length] : frames) out.Put(src.data() + at, length);
        }
    } else if (mode == "syncerrors") {
        const unsigned long long k = argc > 5 ? std::strtoull(argv[5], nullptr, 10) : 5;
        if (k < 2) return Usage();
        unsigned long long index = 0;
        for (unsigned long long copy = 0; copy < n; ++copy) {
            for (const auto& [at, length] : frames) {
                Bytes frame(src.begin() + long(at), src.begin() + long(at + length));
                if (++index % k == 0) frame[0] = 0;  // not a header: one sync error each
                out.Put(frame.data(), frame.size());
            }
        }
    } else if (mode == "bigtag") {
        if (n < 32 || n >= (1ull << 28)) return Usage();
        // ID3v2.3: one APIC frame that fills the tag, its size in the tag's 7-bit bytes.
        uint8_t head[20] = {'I', 'D', '3', 3, 0, 0};
        for (int i = 0; i < 4; ++i) head[6 + i] = uint8_t((n >> (21 - 7 * i)) & 0x7F);
        const uint64_t data = n - 10;
        std::memcpy(head + 10, "APIC", 4);
        for (int i = 0; i < 4; ++i) head[14 + i] = uint8_t(data >> (24 - 8 * i));
        out.Put(head, sizeof head);
        // Picture bytes: any values, FF included, never four chained headers.
        uint32_t seed = 12345;
        std::vector<uint8_t> block(65536);
        uint64_t left = n - 10;
        while (left > 0) {
            for (auto& b : block) {
                seed = seed * 1664525u + 1013904223u;
                b = uint8_t(seed >> 24);
            }
            const size_t part = size_t(std::min<uint64_t>(left, block.size()));
            out.Put(block.data(), part);
            left -= part;
        }
        for (const auto& [at, length] : frames) out.Put(src.data() + at, length);
    } else {
        return Usage();
    }
    return 0;
}
