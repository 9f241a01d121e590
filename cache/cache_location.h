#pragma once
// Where the cache file lives and how the file system under it is to be written.

#include <cstdint>
#include <string>

// TAVLERO_CACHE_DIR when set, else $XDG_CACHE_HOME/tavlero (an absolute one only), else
// ~/.cache/tavlero; the file itself is scan-cache.sqlite in that folder. Empty when there is
// no home to go by.
std::string CacheFolder();
std::string CacheFilePath();

// File systems on which several machines may open the file, where the shared-memory index of
// write-ahead logging does not work: NFS, SMB/CIFS, FUSE (sshfs and the like), AFS, 9P, Ceph,
// GlusterFS and others; by statfs's type number.
bool IsNetworkFileSystem(std::int64_t statfsType);
// The folder's file system, by statfs; false when it cannot be told.
bool FolderIsOnNetwork(const std::string& folder);
