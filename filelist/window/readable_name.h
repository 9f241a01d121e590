#pragma once
// How the list shows a file name whatever its bytes: a name need not be UTF-8 on Linux, and
// the ones that are not mostly come from Windows or old Latin-1 systems.

#include <string>
#include <string_view>

// The name as UTF-8 text for display: well-formed UTF-8 stays as it is; a byte that is not
// part of a well-formed sequence is read as Windows-1252 (so "Caf\xE9" shows as "Café"), and
// control characters, which would break the row, show as U+FFFD. The file itself keeps its
// bytes and the item its plain valid text (exports, sort): this is for the eye only.
std::string ReadableFileName(std::string_view bytes);
