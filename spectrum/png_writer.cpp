#include "spectrum/png_writer.h"

#include <zlib.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/runtime/atomic_file.h"
#include "spectrum/shared_library.h"

namespace {

// zlib is opened on the first picture, as the decoder is on the first decode: a scan that
// writes none starts without it.
struct ZlibCalls {
    decltype(&::compress2) compress2 = nullptr;
    decltype(&::compressBound) compressBound = nullptr;
    decltype(&::crc32) crc32 = nullptr;
};

const ZlibCalls* Zlib() {
    static const ZlibCalls* const loaded = []() -> const ZlibCalls* {
        static ZlibCalls calls;
        std::string error;
        const char* soname = TAVLERO_ZLIB_SONAME;
        void* handle = OpenSharedLibrary(soname, error);
        if (!handle) return nullptr;
        bool ok = ResolveCall(handle, soname, "compress2", calls.compress2, error);
        ok = ResolveCall(handle, soname, "compressBound", calls.compressBound, error) && ok;
        ok = ResolveCall(handle, soname, "crc32", calls.crc32, error) && ok;
        return ok ? &calls : nullptr;
    }();
    return loaded;
}

void AppendBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void AppendChunk(const ZlibCalls& z, std::string& out, const char type[4], std::string_view data) {
    AppendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.append(type, 4);
    out.append(data);
    const auto* bytes = reinterpret_cast<const Bytef*>(out.data() + start);
    AppendBigEndian(
        out, static_cast<std::uint32_t>(z.crc32(0L, bytes, static_cast<uInt>(out.size() - start))));
}

// Each row goes with the filter (none, the left neighbour or the row above) whose bytes are
// smallest taken as signed: the usual guess at what deflates best.
std::string FilteredRows(const RgbPicture& picture) {
    const std::size_t stride = static_cast<std::size_t>(picture.width) * 3;
    std::string out;
    out.reserve((stride + 1) * picture.height);
    std::string candidate[3];
    for (std::string& c : candidate) c.resize(stride);
    for (int y = 0; y < picture.height; ++y) {
        const std::uint8_t* row = picture.rgb.data() + y * stride;
        const std::uint8_t* above = y > 0 ? row - stride : nullptr;
        long cost[3] = {0, 0, 0};
        for (std::size_t i = 0; i < stride; ++i) {
            const std::uint8_t left = i >= 3 ? row[i - 3] : 0;
            const std::uint8_t up = above ? above[i] : 0;
            const std::uint8_t values[3] = {row[i], static_cast<std::uint8_t>(row[i] - left),
                                            static_cast<std::uint8_t>(row[i] - up)};
            for (int f = 0; f < 3; ++f) {
                candidate[f][i] = static_cast<char>(values[f]);
                cost[f] += std::abs(static_cast<int>(static_cast<std::int8_t>(values[f])));
            }
        }
        int best = 0;
        for (int f = 1; f < 3; ++f)
            if (cost[f] < cost[best]) best = f;
        out += static_cast<char>(best);  // the filter types 0, 1 and 2
        out += candidate[best];
    }
    return out;
}

}  // namespace

std::string EncodePng(const RgbPicture& picture) {
    const ZlibCalls* z = Zlib();
    if (!z) return {};
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    AppendBigEndian(header, static_cast<std::uint32_t>(picture.width));
    AppendBigEndian(header, static_cast<std::uint32_t>(picture.height));
    header += '\x08';        // bits a channel
    header += '\x02';        // RGB
    header.append(3, '\0');  // deflate, adaptive filtering, not interlaced
    AppendChunk(*z, png, "IHDR", header);

    const std::string rows = FilteredRows(picture);
    // The fastest level: for a whole library of pictures it takes 50 ms a picture instead of 80
    // (a 4-minute file decodes in about 300), for files a sixth larger.
    uLongf size = z->compressBound(static_cast<uLong>(rows.size()));
    std::string packed(size, '\0');
    z->compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                 reinterpret_cast<const Bytef*>(rows.data()), static_cast<uLong>(rows.size()),
                 Z_BEST_SPEED);
    packed.resize(size);
    AppendChunk(*z, png, "IDAT", packed);
    AppendChunk(*z, png, "IEND", {});
    return png;
}

int WritePngFile(const std::string& path, const RgbPicture& picture) {
    const std::string bytes = EncodePng(picture);
    if (bytes.empty()) return ELIBACC;  // no zlib to pack it with
    CAtomicFile file;
    if (const int code = file.Open(path, NewFileMode()); code != 0) return code;
    if (!file.Write(bytes)) return errno != 0 ? errno : EIO;
    return file.Commit(Durability::RenameOnly);
}
