#pragma once
// The walk over a folder that both the scanner's -r and the list's sub-folder view make, so the
// two always cover the same files in the same order.

#include <sys/types.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Names in the order the walk gives them: case left aside, then byte order for a tie.
bool WalkNameBefore(const std::string& a, const std::string& b);

// What one folder holds for the walk, names in walk order.
struct FolderEntries {
    struct SubFolder {
        std::string name;
        dev_t device = 0;
        ino_t inode = 0;
    };
    std::string folder;
    dev_t device = 0;
    ino_t inode = 0;
    std::vector<std::string> files;  // regular files of the accepted types, hidden ones left out
    std::vector<SubFolder> folders;  // sub-folders, hidden ones left out; links followed
};

// One folder's entries; false when it cannot be read (errno says why).
bool ReadFolderEntries(const std::string& folder, const std::string& fileTypes,
                       FolderEntries& entries);

class CFolderWalk {
public:
    CFolderWalk(bool recursive, std::string fileTypes)
        : m_recursive(recursive), m_fileTypes(std::move(fileTypes)) {}

    // A folder's regular files of the accepted types (hidden names skipped), sorted by name, and
    // with `recursive` then its sub-folders the same way. Links are followed, but every folder
    // is read once over the whole walk, so a link back up the tree ends there. False when the
    // folder was read before or cannot be read (then `problems` says why).
    bool AddFolder(const std::string& folder);

    // Every file found, as folder + "/" + name from the folder given.
    std::vector<std::string> files;
    // Every folder read, in the order read: what a watch of the tree looks at.
    std::vector<std::string> folders;
    // Folders that could not be read, as messages.
    std::vector<std::string> problems;
    // Called after each folder's files joined `files` (which it may take away, to hand on a
    // batch); false ends the walk there.
    std::function<bool()> afterFolder;
    // With `keepEntries`, what each folder read holds, in the order read: a watch compares
    // with it later.
    bool keepEntries = false;
    std::vector<FolderEntries> entries;

    // A folder the walk must not enter: one a watch knows already.
    void MarkSeen(dev_t device, ino_t inode) { m_seen.insert({device, inode}); }

private:
    bool AddFolder(const std::string& folder, dev_t device, ino_t inode);

    bool m_recursive;
    bool m_ended = false;
    std::string m_fileTypes;
    std::set<std::pair<dev_t, ino_t>> m_seen;
};
