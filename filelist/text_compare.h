#pragma once
// The one text order of the list: case-insensitive and by the user's language.

#include <string_view>

// -1, 0 or 1. UTF-8 texts; an ill-formed byte compares as U+FFFD. Case differences never
// count (abc.mp3 and ABC.mp3 are equal); letters order by the user's locale (LC_COLLATE,
// LC_ALL or LANG), by code point in the C locale.
int CompareTextNoCase(std::string_view a, std::string_view b);
