#pragma once
// UTF-8 helpers for texts that come from file names and file bytes: every output of the
// program stays valid UTF-8, and fixed-width layouts count characters, not bytes.

#include <cstddef>
#include <string>
#include <string_view>

// Decodes the code point at s[i] and advances i past it. Returns false (i advanced by one
// byte) for a byte that does not start a well-formed sequence: a stray continuation byte,
// a truncated or overlong sequence, a surrogate or a value above U+10FFFF.
bool DecodeUtf8(std::string_view s, std::size_t& i, char32_t& codePoint);

void AppendUtf8(std::string& out, char32_t codePoint);

// The text with every byte that is not part of a well-formed sequence replaced by U+FFFD.
std::string ValidUtf8(std::string_view s);

// ValidUtf8, and every control character (C0, DEL, C1) as U+FFFD too: for texts laid out in
// lines or shown on a terminal, where a line break, a tab or an escape sequence in a file name
// would break the layout or drive the terminal.
std::string PrintableUtf8(std::string_view s);

// Number of characters, an ill-formed byte counting as one (as ValidUtf8 would show it).
std::size_t Utf8Length(std::string_view s);

// The first `count` characters of a valid UTF-8 text.
std::string_view Utf8Prefix(std::string_view s, std::size_t count);
