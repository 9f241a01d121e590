#pragma once
// Which files of a folder the list shows, and the folder watch's comparison.

#include <optional>
#include <string>
#include <vector>

// Paths of listed names are made with JoinPath.
#include "platform/runtime/path_names.h"

// The names of the regular files (links to regular files included) directly in `folder` whose
// extension is one of `fileTypes`, dot-files left out, in byte order; none when the folder
// cannot be read.
std::optional<std::vector<std::string>> ListFolderFiles(const std::string& folder,
                                                        const std::string& fileTypes);

// Whether a fresh listing differs from the snapshot: another length or another name at the same
// position (exact byte compare).
bool FolderListingChanged(const std::vector<std::string>& snapshot,
                          const std::vector<std::string>& listing);

// A regular file (following links): only those are ever opened for scanning.
bool IsRegularFile(const std::string& path);
bool IsFolder(const std::string& path);
