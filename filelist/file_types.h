#pragma once
// Which files a folder fill keeps: the configured extensions, e.g. ".mp3;.mp2;".

#include <string>

inline constexpr const char kDefaultFileTypes[] = ".mp3;";

// The extension of the path's last element, from its last "." (dot included), in lower case,
// equals one of the non-empty ";"-separated parts of `fileTypes` exactly.
bool FileTypeAccepted(const std::string& path, const std::string& fileTypes);
