/*
 * Decodes and encodes UTF-8 one code point at a time, and builds the cleaning, counting and
 * cutting of texts on that decoder. Because a failed decode still moves on by one byte, the loops
 * over a text end, and a bad byte counts as one character in cleaning, counting and cutting alike.
 */
#include "filelist/utf8_text.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

// The caller must keep i below s.size(), as s[i] is read unchecked. On failure codePoint is left
// as it was.
bool DecodeUtf8(std::string_view s, std::size_t& i, char32_t& codePoint) {
    const auto lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80) {
        codePoint = lead;
        ++i;
        return true;
    }
    std::size_t length = 0;
    char32_t value = 0;
    // The smallest value that needs this length: C0 80 decodes to 0, below 0x80, and is refused as
    // overlong.
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        ++i;
        return false;
    }
    if (s.size() - i < length) {
        ++i;
        return false;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if (!IsContinuation(c)) {
            // Only the lead byte is given up, so the byte that broke the sequence is read afresh:
            // E2 41 42 gives one failure, then A and B.
            ++i;
            return false;
        }
        // Each continuation byte adds six bits: C3 A9 starts at 3 and gives 3 * 64 + 41 = 233,
        // U+00E9.
        value = (value << 6) | (c & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++i;
        return false;
    }
    codePoint = value;
    i += length;
    return true;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

namespace {

// Copies the well-formed characters that `keep` accepts; every other one becomes U+FFFD.
template <class Keep>
std::string ReplaceUtf8(std::string_view s, Keep keep) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t start = i;
        char32_t cp = 0;
        if (DecodeUtf8(s, i, cp) && keep(cp)) {
            out.append(s.substr(start, i - start));
        } else {
            AppendUtf8(out, kReplacement);
        }
    }
    return out;
}

}  // namespace

std::string ValidUtf8(std::string_view s) {
    return ReplaceUtf8(s, [](char32_t) { return true; });
}

std::string PrintableUtf8(std::string_view s) {
    return ReplaceUtf8(s, [](char32_t cp) { return !(cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)); });
}

std::size_t Utf8Length(std::string_view s) {
    std::size_t count = 0;
    std::size_t i = 0;
    char32_t cp = 0;
    while (i < s.size()) {
        DecodeUtf8(s, i, cp);
        ++count;
    }
    return count;
}

// A count beyond the text's length gives the whole text. The result is a view into s and must not
// outlive its bytes.
std::string_view Utf8Prefix(std::string_view s, std::size_t count) {
    std::size_t i = 0;
    char32_t cp = 0;
    for (std::size_t n = 0; n < count && i < s.size(); ++n) {
        DecodeUtf8(s, i, cp);
    }
    return s.substr(0, i);
}
