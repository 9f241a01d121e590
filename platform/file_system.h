#pragma once
// Small file-system steps the list's file operations and the trash share. Paths are byte strings
// exactly as the file system holds them and are handed to the system unchanged.

#include <cstddef>
#include <string>

// The system's text for an errno value.
std::string SystemErrorText(int code);

// The last component of path (path itself when it holds no "/").
std::string BaseNameOf(const std::string& path);
// The folder holding path: "." for a bare name, "/" for a name right under the root.
std::string FolderOf(const std::string& path);
// folder + "/" + name, without doubling a "/" that ends folder.
std::string JoinName(const std::string& folder, const std::string& name);

// The longest name one folder entry takes on the usual file systems, in bytes.
inline constexpr std::size_t kNameMax = 255;
// stem + suffix, the stem cut (at the start of a character) so that the whole fits one name:
// the helper names made beside a file (a copy being written, a trash record) must not fail on
// a name that is itself near the limit.
std::string FitName(const std::string& stem, const std::string& suffix);

// Whether anything (a dangling link too) is at path.
bool PathExists(const std::string& path);
// Writes all of data, going on after a short write or an interruption; false on an error.
bool WriteAll(int fd, const char* data, std::size_t size);
// Renames, replacing the target only when asked to; 0 or the errno value.
int RenameFile(const std::string& from, const std::string& to, bool replace);

// The path with every byte but letters, digits, "-._~/" written %XX, as file:// addresses and
// trash records hold it.
std::string PercentEncodedPath(const std::string& path);
