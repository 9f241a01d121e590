/*
 * Reads one folder into a sorted list of names, and tells regular files from folders with stat.
 * The sorting makes two listings of an unchanged folder equal, since the system returns entries in
 * no fixed order and the comparison goes by position.
 */
#include "filelist/window/folder_listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "filelist/file_types.h"

std::optional<std::vector<std::string>> ListFolderFiles(const std::string& folder,
                                                        const std::string& fileTypes) {
    std::vector<std::string> names;
    if (folder.empty()) return std::nullopt;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return std::nullopt;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // This also drops "." and "..".
        if (name.empty() || name[0] == '.') continue;
        // The name is tested before the file, which spares a stat for each rejected type.
        if (!FileTypeAccepted(name, fileTypes)) continue;
        if (IsRegularFile(JoinPath(folder, name))) names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

bool FolderListingChanged(const std::vector<std::string>& snapshot,
                          const std::vector<std::string>& listing) {
    return snapshot != listing;
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    // A dangling link makes stat fail and so counts as no file.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
