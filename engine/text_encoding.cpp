/*
 * Converts byte by byte: a table lookup yields the code point, which is then appended as one to
 * three UTF-8 bytes.
 */
#include "engine/text_encoding.h"

namespace {

// Code points of the bytes 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// There is no four-byte form, so cp must stay below 0x10000, as the char16_t table guarantees.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else {
        // Byte 0x80 becomes 0x20AC and lands here as E2 82 AC.
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

}  // namespace

char32_t Windows1252CodePoint(uint8_t byte) {
    return (byte >= 0x80 && byte < 0xA0) ? char32_t(kHigh[byte - 0x80]) : char32_t(byte);
}

std::string Windows1252ToUtf8(const uint8_t* bytes, size_t length) {
    std::string out;
    // Exact for ASCII only; higher bytes take two or three, so the string may still grow.
    out.reserve(length);
    for (size_t i = 0; i < length; ++i) AppendUtf8(out, Windows1252CodePoint(bytes[i]));
    return out;
}
