#pragma once
// Who a file is, as the cache tells its files apart: where it lives, and what the file system
// says of it. A file rewritten in place changes its size, mtime or ctime; one replaced by
// another under the same name changes its inode; a moved one keeps all but its path.

#include <cstdint>
#include <optional>
#include <string>

struct FileIdentity {
    std::string path;  // bytes as the file system takes them
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t mtimeNs = 0;
    std::int64_t ctimeNs = 0;
};

// Follows links, as the scan does; none when the file cannot be reached or is not regular.
std::optional<FileIdentity> IdentifyFile(const std::string& path);

// The path from the root, so that the same file has one name whatever folder a scan starts
// in: a relative path is put after the working folder, "." parts and doubled slashes dropped.
// Links and ".." stay as they are (resolving them would take a look at each folder).
std::string AbsolutePath(const std::string& path);
// The same from a working folder already asked for (a scan of many files asks once).
std::string AbsolutePath(const std::string& path, const std::string& workingFolder);
std::string WorkingFolder();

// Nanoseconds since the epoch, on the clock the file system stamps files with.
std::int64_t WallClockNs();
