#pragma once
// Paths as the file system's bytes, split and joined at '/'. One set of rules for every part of
// the program:
//   FileNameOfPath  the part after the last '/'; the whole text when there is none.
//   FolderOfPath    the part before the last '/'; "/" for a name at the root; "" when the path
//                   names no folder (a bare name, or "").
//   FolderOfPathOrDot  the same, with "." for "": the folder a system call is given.
//   JoinPath        folder + "/" + name without doubling a slash the folder ends with; the name
//                   alone when the folder is "".
// Nothing is made canonical: repeated slashes before the last one, "." and ".." stay as written.

#include <cstddef>
#include <string>
#include <string_view>

std::string FileNameOfPath(std::string_view path);
std::string FolderOfPath(std::string_view path);
std::string FolderOfPathOrDot(std::string_view path);
std::string JoinPath(std::string_view folder, std::string_view name);

// The longest name one folder entry takes on the usual file systems, in bytes.
inline constexpr size_t kNameMax = 255;
// stem + suffix, the stem cut (at the start of a character) so that the whole fits one name: the
// helper names made beside a file (a copy being written, a trash record) must not fail on a name
// that is itself near the limit.
std::string FitName(std::string_view stem, std::string_view suffix);
