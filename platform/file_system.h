#pragma once
// Small file-system steps the list's file operations and the trash share. Paths are byte strings
// exactly as the file system holds them and are handed to the system unchanged. The path rules,
// RenameFile and WriteAllBytes come from the runtime (path_names.h, atomic_file.h).

#include <cstddef>
#include <string>

// The system's text for an errno value.
std::string SystemErrorText(int code);

// Whether anything (a dangling link too) is at path.
bool PathExists(const std::string& path);

// The path with every byte but letters, digits, "-._~/" written %XX, as file:// addresses and
// trash records hold it.
std::string PercentEncodedPath(const std::string& path);
