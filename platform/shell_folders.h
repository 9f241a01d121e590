#pragma once
// The folder namespace the tree shows, over the file system: a desktop root standing for the user's
// desktop directory; under it the desktop's sub-folders, then the home folder and the file-system
// root "/". Paths are byte strings exactly as the file system holds them; nothing is case-folded.
//
// An item id names an item inside its parent: a folder name for ordinary folders, and for the two
// extra items under the desktop their absolute paths (a name can never hold "/", so the two kinds
// never clash). An item id list is the chain of ids from the desktop down to an item; the empty
// list is the desktop itself.

#include <optional>
#include <string>
#include <vector>

using ItemIdList = std::vector<std::string>;

// $HOME, else the password database's home, else "/". No trailing "/" (except for "/" itself).
std::string GetHomeDirectory();

// The user's desktop directory: XDG_DESKTOP_DIR from $XDG_CONFIG_HOME/user-dirs.dirs when it is an
// existing folder, else ~/Desktop when it exists, else the home folder.
std::string GetDesktopDirectory();

// "/a/./b//c/../d/" -> "/a/b/d", relative paths taken against base. Purely textual: links are kept.
std::string MakeAbsolutePath(const std::string& path, const std::string& base);

// The part of path from the last dot of its last component ("" when there is none).
std::string PathFindExtension(const std::string& path);

// Lower-cases ASCII letters only (file-name extensions).
std::string AsciiLower(const std::string& text);

// The ids of an existing file or folder, from the desktop; nullopt when the path does not exist.
// A path under the desktop directory is found under the desktop first, then under home, then "/".
std::optional<ItemIdList> ParseDisplayName(const std::string& absolutePath);

// The path of the item id inside folder.
std::string GetItemPath(const std::string& folder, const std::string& id);

struct FolderChild {
    std::string id;    // see above
    std::string path;  // absolute path
    bool hasSubFolders = false;
};

// The visible (not dot-named) sub-folders of a folder, links to folders included, in no particular
// order; the desktop's list ends with home and "/". False when the folder cannot be read.
bool EnumerateChildFolders(const std::string& folderPath, bool isDesktopRoot,
                           std::vector<FolderChild>& out);

// Whether a folder holds at least one visible sub-folder; stops at the first.
bool HasSubFolders(const std::string& folderPath);

// The order of a folder's children as a file manager shows them: names by the locale's collation,
// ignoring case, digits by value ("CD 2" before "CD 10"); then home, then "/". Negative, 0 or
// positive; 0 only for equal ids.
int CompareItemIds(const std::string& a, const std::string& b);
