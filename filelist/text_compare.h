#pragma once
// The one text order of the list: case-insensitive and by the user's language.

#include <string_view>

// -1, 0 or 1. UTF-8 texts; an ill-formed byte compares as U+FFFD. Case differences never
// count (abc.mp3 and ABC.mp3 are equal); letters order by the C library's collation of the
// user's locale (LC_ALL, LC_COLLATE or LANG). In the C, POSIX and C.UTF-8 locales, and in one
// that is not installed, by UTF-16 code unit. The window and the scanner both sort with this.
int CompareTextNoCase(std::string_view a, std::string_view b);

// Whether `text` holds `part`, with the same case folding as CompareTextNoCase (ABC finds abc,
// an ill-formed byte reads as U+FFFD). An empty part is in every text.
bool ContainsTextNoCase(std::string_view text, std::string_view part);
