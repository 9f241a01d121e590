#pragma once
// Replacing a file's contents so that a failure at any step leaves the old file as it was.

#include <string>
#include <string_view>

// Writes `bytes` to a new file beside `path` and renames it over `path`. A symbolic link is kept
// and its target replaced; an existing file keeps its permissions. Returns false, and touches
// nothing, when the folder cannot take a new file, `path` is not a regular file or not writable,
// or any write fails.
bool ReplaceFileContents(const std::string& path, std::string_view bytes);
