/*
 * Works out the cache's folder and file name from environment variables, and tells from a file
 * system's type number whether several machines may share it. An empty string means no choice was
 * found, and it passes from the variable through the folder to the file path.
 */
#include "cache/cache_location.h"

#include <sys/vfs.h>

#include <cstdlib>

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

std::string CacheFolder() {
    if (std::string dir = Environment("TAVLERO_CACHE_DIR"); !dir.empty()) return dir;
    // A relative value falls through to HOME, or the cache's place would change with the working
    // folder.
    if (std::string xdg = Environment("XDG_CACHE_HOME"); !xdg.empty() && xdg[0] == '/')
        return xdg + "/tavlero";
    if (std::string home = Environment("HOME"); !home.empty()) return home + "/.cache/tavlero";
    return {};
}

std::string CacheFilePath() {
    const std::string folder = CacheFolder();
    return folder.empty() ? std::string() : folder + "/scan-cache.sqlite";
}

bool IsNetworkFileSystem(std::int64_t statfsType) {
    // A signed 32-bit f_type of 0xFF534D42 widens to 0xFFFFFFFFFF534D42, so the cast keeps the low
    // 32 bits to match its label.
    switch (static_cast<std::uint32_t>(statfsType)) {
        case 0x6969u:      // NFS
        case 0x517Bu:      // SMB
        case 0xFF534D42u:  // CIFS
        case 0xFE534D42u:  // SMB2
        case 0x65735546u:  // FUSE
        case 0x5346414Fu:  // AFS
        case 0x01021997u:  // 9P
        case 0x00C36400u:  // Ceph
        case 0x73757245u:  // Coda
        case 0x564C6477u:  // Lustre (as some kernels report it)
        case 0x0BD00BD0u:  // Lustre
        case 0x47504653u:  // GPFS
        case 0x6B414653u:  // kAFS
        case 0x013111A8u:  // IBRIX
        case 0x19830326u:  // FhGFS / BeeGFS
        case 0x01161970u:  // GFS2
        case 0x7461636Fu:  // OCFS2
            return true;
        default:
            return false;
    }
}

bool FolderIsOnNetwork(const std::string& folder) {
    struct statfs fs {};
    if (statfs(folder.c_str(), &fs) != 0) return false;
    return IsNetworkFileSystem(static_cast<std::int64_t>(fs.f_type));
}
