/*
 * Turns raw file-name bytes into displayable UTF-8, one code point at a time, with a single-byte
 * reading wherever decoding fails.
 */
#include "filelist/window/readable_name.h"

#include "engine/text_encoding.h"
#include "filelist/utf8_text.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

}  // namespace

std::string ReadableFileName(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t start = i;
        char32_t cp = 0;
        if (!DecodeUtf8(bytes, i, cp)) {
            // Exactly one byte is consumed after a failure, so a good sequence right behind a bad
            // byte still decodes.
            i = start + 1;
            // The unassigned bytes read as C1 controls, which are replaced below.
            cp = Windows1252CodePoint(static_cast<uint8_t>(bytes[start]));
        }
        AppendUtf8(out, cp == 0 || IsControl(cp) ? kReplacement : cp);
    }
    return out;
}
