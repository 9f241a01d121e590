#pragma once
// The record behind every folder tree item. The tree owns it (it dies with its item); the file list
// is handed a pointer with UWM_FOLDERSELECTED / UWM_FILLFOLDER and keeps it, without owning it, for
// as long as the tree has not reported a selection change to no item.

#include <string>

#include "platform/shell_folders.h"

struct TVItemData {
    virtual ~TVItemData() = default;

    std::string
        pFolder;       // the folder holding the item; for the desktop root, the desktop directory
    int bRoot = 0;     // 1 for the desktop item at the top of the tree
    std::string pidl;  // the item's id inside pFolder (see shell_folders.h); empty for the root
    ItemIdList pidlFull;  // the ids from the desktop down to the item
    std::string strPath;  // the absolute path of the folder the item stands for (bytes as on disk)
};
