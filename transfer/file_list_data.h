#pragma once
// The data a file list travels in between programs: a list of local file URLs (text/uri-list),
// and, for copy and cut, the marks Linux file managers read to tell a copy from a move
// (x-special/gnome-copied-files and application/x-kde-cutselection).
//
// Paths are byte strings exactly as the file system holds them; they are percent-encoded byte for
// byte, so a name that is not valid UTF-8 comes back unchanged.

#include <memory>
#include <string>
#include <vector>

class QMimeData;

enum class DropEffect { None, Copy, Move };

inline constexpr const char* kUriListFormat = "text/uri-list";
inline constexpr const char* kGnomeCopiedFilesFormat = "x-special/gnome-copied-files";
inline constexpr const char* kKdeCutSelectionFormat = "application/x-kde-cutselection";

// "file:///a%20b.mp3" for "/a b.mp3": every byte but unreserved ones and "/" percent-encoded.
std::string FileUrlFromPath(const std::string& path);
// The path of a local file URL (no host, or "localhost"); false for anything else.
bool PathFromFileUrl(const std::string& url, std::string& path);

// The data for the given paths, in order. A preferred effect of None stores no copy/move mark
// (a drag lets the drop target decide).
std::unique_ptr<QMimeData> MakeFileListData(const std::vector<std::string>& paths,
                                            DropEffect preferred);

// Whether the data holds a file list (a URI list, a file manager's copied files, or the plain
// text form of them GNOME's file manager writes too).
bool HasFileList(const QMimeData& data);
// The local paths of the file list in order; URLs that are not local files are left out.
std::vector<std::string> FileListPaths(const QMimeData& data);
// What the source stated: copy or move; None when it stated nothing.
DropEffect PreferredEffect(const QMimeData& data);
