/*
 * Walks a folder tree depth first and gathers its files in a repeatable order. The public entry
 * finds a folder's device and inode; the private overload records that identity, reads the folder,
 * appends its files, calls the hook and only then descends. The recorded identities last for the
 * whole walk, so neither links nor repeated calls read a folder twice.
 */
#include "filelist/folder_walk.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "filelist/file_types.h"
#include "filelist/text_compare.h"
#include "platform/runtime/path_names.h"

bool WalkNameBefore(const std::string& a, const std::string& b) {
    const int c = CompareTextNoCase(a, b);
    // Without the tie-break, "A.mp3" and "a.mp3" would compare equal and std::sort could leave
    // them in either order.
    return c != 0 ? c < 0 : a < b;
}

bool CFolderWalk::AddFolder(const std::string& folder) {
    struct stat st {};
    const int error = stat(folder.c_str(), &st) != 0 ? errno : S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    if (error != 0) {
        problems.push_back(folder + ": cannot read the folder: " + std::strerror(error));
        return false;
    }
    return AddFolder(folder, st.st_dev, st.st_ino);
}

bool ReadFolderEntries(const std::string& folder, const std::string& fileTypes,
                       FolderEntries& entries) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return false;
    entries.folder = folder;
    entries.files.clear();
    entries.folders.clear();
    struct stat self {};
    if (fstat(dirfd(dir), &self) == 0) {
        entries.device = self.st_dev;
        entries.inode = self.st_ino;
    }
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.empty() || name[0] == '.') continue;
        struct stat st {};
        if (fstatat(dirfd(dir), entry->d_name, &st, 0) != 0) continue;  // dangling link
        if (S_ISREG(st.st_mode)) {
            if (FileTypeAccepted(name, fileTypes)) entries.files.push_back(name);
        } else if (S_ISDIR(st.st_mode)) {
            entries.folders.push_back({name, st.st_dev, st.st_ino});
        }
    }
    closedir(dir);
    std::sort(entries.files.begin(), entries.files.end(), WalkNameBefore);
    std::sort(entries.folders.begin(), entries.folders.end(),
              [](const auto& a, const auto& b) { return WalkNameBefore(a.name, b.name); });
    return true;
}

bool CFolderWalk::AddFolder(const std::string& folder, dev_t device, ino_t inode) {
    // The identity goes in before the read, so a folder that cannot be opened is reported once and
    // not tried again by another path.
    if (m_ended || !m_seen.insert({device, inode}).second) return false;
    FolderEntries read;
    if (!ReadFolderEntries(folder, m_fileTypes, read)) {
        problems.push_back(folder + ": cannot read the folder: " + std::strerror(errno));
        return false;
    }
    folders.push_back(folder);
    for (const std::string& name : read.files) files.push_back(JoinPath(folder, name));
    // The flag also stops the callers up the recursion: their remaining sub-folders return at
    // once.
    if (afterFolder && !afterFolder()) m_ended = true;
    if (!m_recursive) read.folders.clear();
    // A copy, because `read` may be moved into `entries` before the loop below descends.
    std::vector<FolderEntries::SubFolder> subFolders = read.folders;
    if (keepEntries) entries.push_back(std::move(read));
    for (const auto& sub : subFolders) AddFolder(JoinPath(folder, sub.name), sub.device, sub.inode);
    return true;
}
