#include "filelist/text_compare.h"

#include <locale.h>
#include <wchar.h>
#include <wctype.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "filelist/utf8_text.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The C library's locales, made once and then only read, which any thread may do.
struct Locales {
    locale_t collate = nullptr;  // the user's LC_COLLATE; null: code point order
    locale_t ctype = nullptr;    // C.UTF-8 case mappings, for all of Unicode in any locale
};

bool IsCodePointOrder(const char* name) {
    return !name || !*name || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0 ||
           std::strncmp(name, "C.", 2) == 0;
}

// LC_ALL, then LC_COLLATE, then LANG, as setlocale(LC_COLLATE, "") reads them.
const char* CollateLocaleName() {
    for (const char* var : {"LC_ALL", "LC_COLLATE", "LANG"})
        if (const char* value = std::getenv(var); value && *value) return value;
    return nullptr;
}

Locales MakeLocales() {
    Locales l;
    l.ctype = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    // The C, POSIX and C.UTF-8 collations are the code point order, compared here directly;
    // a locale that is not installed falls back to it as setlocale does.
    if (!IsCodePointOrder(CollateLocaleName()))
        l.collate = ::newlocale(LC_COLLATE_MASK, "", nullptr);
    return l;
}

const Locales& TheLocales() {
    static const Locales locales = MakeLocales();
    return locales;
}

bool IsCherokee(char32_t c) { return (c >= 0x13A0 && c <= 0x13FD) || (c >= 0xAB70 && c <= 0xABBF); }

// Simple case folding: the lower case, also of letters that have two lower forms (final
// sigma, long s, micro sign) and of title-case letters; Cherokee folds to its capitals, and the
// dotted capital I and the dotless small i keep their own identity, as in Unicode's folding.
char32_t FoldCase(char32_t c, locale_t ctype) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
    if (!ctype || c == 0x130 || c == 0x131) return c;
    const auto wide = static_cast<wint_t>(c);
    if (IsCherokee(c)) return static_cast<char32_t>(::towupper_l(wide, ctype));
    const wint_t lower = ::towlower_l(wide, ctype);
    if (lower != wide) return static_cast<char32_t>(lower);
    return static_cast<char32_t>(::towlower_l(::towupper_l(wide, ctype), ctype));
}

// The next folded code point of s from i; an ill-formed byte reads as U+FFFD.
char32_t NextFolded(std::string_view s, std::size_t& i, locale_t ctype) {
    char32_t c = kReplacement;
    if (!DecodeUtf8(s, i, c)) c = kReplacement;
    return FoldCase(c, ctype);
}

// The order of UTF-16 code units, which the list has always used: characters beyond U+FFFF
// come before U+E000..U+FFFF.
std::uint32_t CodeUnitOrderKey(char32_t c) {
    return (c >= 0xE000 && c <= 0xFFFF) ? std::uint32_t(c) + 0x200000 : std::uint32_t(c);
}

int CompareCodePoints(std::string_view a, std::string_view b, locale_t ctype) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        // Most names are ASCII: two such bytes fold and compare as they are, with no decoding
        // (a sort of a large list makes millions of these comparisons).
        const auto ba = static_cast<unsigned char>(a[i]), bb = static_cast<unsigned char>(b[j]);
        if (ba < 0x80 && bb < 0x80) {
            const unsigned fa = ba >= 'A' && ba <= 'Z' ? ba + ('a' - 'A') : ba;
            const unsigned fb = bb >= 'A' && bb <= 'Z' ? bb + ('a' - 'A') : bb;
            if (fa != fb) return fa < fb ? -1 : 1;
            ++i;
            ++j;
            continue;
        }
        const std::uint32_t ka = CodeUnitOrderKey(NextFolded(a, i, ctype));
        const std::uint32_t kb = CodeUnitOrderKey(NextFolded(b, j, ctype));
        if (ka != kb) return ka < kb ? -1 : 1;
    }
    return (i < a.size()) - (j < b.size());
}

void FoldInto(std::string_view s, locale_t ctype, std::wstring& out) {
    out.clear();
    for (std::size_t i = 0; i < s.size();) out += static_cast<wchar_t>(NextFolded(s, i, ctype));
}

// wcscoll_l stops at a NUL: the parts between NULs are compared one after the other.
int CollateFolded(const std::wstring& a, const std::wstring& b, locale_t collate) {
    std::size_t i = 0, j = 0;
    for (;;) {
        const int r = ::wcscoll_l(a.c_str() + i, b.c_str() + j, collate);
        if (r != 0) return (r > 0) - (r < 0);
        i += std::wcslen(a.c_str() + i);
        j += std::wcslen(b.c_str() + j);
        if (i >= a.size() || j >= b.size()) return (i < a.size()) - (j < b.size());
        ++i;
        ++j;
    }
}

// A byte order mark that opens a text is not part of it, as the list has always read them.
std::string_view WithoutByteOrderMark(std::string_view s) {
    return s.substr(s.starts_with("\xEF\xBB\xBF") ? 3 : 0);
}

}  // namespace

int CompareTextNoCase(std::string_view a, std::string_view b) {
    a = WithoutByteOrderMark(a);
    b = WithoutByteOrderMark(b);
    const Locales& locales = TheLocales();
    if (!locales.collate) return CompareCodePoints(a, b, locales.ctype);
    // Buffers of this thread, kept between calls: a sort compares many times.
    thread_local std::wstring foldedA, foldedB;
    FoldInto(a, locales.ctype, foldedA);
    FoldInto(b, locales.ctype, foldedB);
    return CollateFolded(foldedA, foldedB, locales.collate);
}

bool ContainsTextNoCase(std::string_view text, std::string_view part) {
    text = WithoutByteOrderMark(text);
    part = WithoutByteOrderMark(part);
    if (part.empty()) return true;
    const auto ascii = [](std::string_view s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return (c & 0x80) == 0; });
    };
    // Plain ASCII folds byte by byte: no decoding, no buffer.
    if (ascii(text) && ascii(part)) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; };
        return std::search(text.begin(), text.end(), part.begin(), part.end(),
                           [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
    }
    const locale_t ctype = TheLocales().ctype;
    // Buffers of this thread, kept between calls: a filter looks at every row.
    thread_local std::u32string foldedText, foldedPart;
    const auto fold = [ctype](std::string_view s, std::u32string& out) {
        out.clear();
        for (std::size_t i = 0; i < s.size();) {
            const auto byte = static_cast<unsigned char>(s[i]);
            if (byte < 0x80) {
                out += FoldCase(byte, ctype);
                ++i;
            } else {
                out += NextFolded(s, i, ctype);
            }
        }
    };
    fold(text, foldedText);
    fold(part, foldedPart);
    return foldedText.find(foldedPart) != std::u32string::npos;
}
