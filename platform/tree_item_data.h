#pragma once
// The record behind every folder tree item. The tree owns it (it dies with its item); the file list
// is handed a copy of it with UWM_FOLDERSELECTED / UWM_FILLFOLDER.

#include <string>

#include "platform/shell_folders.h"

struct TVItemData {
    virtual ~TVItemData() = default;

    // The folder holding the item; for the desktop root, the desktop directory.
    std::string strFolder;
    bool bRoot = false;  // the desktop item at the top of the tree
    // The item's id inside strFolder (see shell_folders.h); empty for the root.
    std::string strItemId;
    ItemIdList fullItemIds;  // the ids from the desktop down to the item
    std::string strPath;  // the absolute path of the folder the item stands for (bytes as on disk)
};
