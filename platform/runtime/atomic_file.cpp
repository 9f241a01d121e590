#include "platform/runtime/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <utility>
#include <vector>

#include "platform/runtime/path_names.h"

namespace {

// Writes through a symbolic link instead of replacing it with a plain file.
std::string ResolvedTarget(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr)
        return path;  // a dangling link: it becomes the file, as a plain write would
    std::string resolved(real);
    std::free(real);
    return resolved;
}

// A program killed during a save leaves its temporary file behind (the file it was replacing is
// whole). Such leftovers of `base` are removed once they are clearly not another save under way.
void RemoveLeftoverTemporaries(const std::string& folder, const std::string& base) {
    constexpr time_t kOldEnoughSeconds = 60;
    const std::string prefix = "." + base + ".";
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        if (now - st.st_mtime < kOldEnoughSeconds) continue;
        ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

void SyncFolder(const std::string& folder) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace

CAtomicFile::~CAtomicFile() { Discard(); }

int CAtomicFile::Open(const std::string& target, std::optional<mode_t> mode, Naming naming) {
    Discard();
    const std::string stem = "." + FileNameOfPath(target);
    std::string temp =
        JoinPath(FolderOfPathOrDot(target), naming.cutToFit ? FitName(stem, naming.suffix)
                                                            : stem + std::string(naming.suffix));
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    m_fd = fd;
    m_target = target;
    m_tempPath = std::move(temp);
    if (mode && ::fchmod(m_fd, *mode) != 0) {
        const int code = errno;
        Discard();
        return code;
    }
    return 0;
}

std::FILE* CAtomicFile::Stream() {
    if (!m_stream && m_fd >= 0) m_stream = ::fdopen(m_fd, "wb");
    return m_stream;
}

bool CAtomicFile::Write(std::string_view bytes) {
    if (m_stream) return std::fwrite(bytes.data(), 1, bytes.size(), m_stream) == bytes.size();
    if (m_fd < 0) {
        errno = EBADF;
        return false;
    }
    return WriteAllBytes(m_fd, bytes);
}

int CAtomicFile::Close() {
    int code = 0;
    if (m_stream) {
        if (std::fclose(m_stream) != 0) code = errno;
    } else if (m_fd >= 0 && ::close(m_fd) != 0) {
        code = errno;
    }
    m_stream = nullptr;
    m_fd = -1;
    return code;
}

int CAtomicFile::Commit(Durability durability, bool replace) {
    if (m_fd < 0) return EBADF;
    int code = 0;
    if (m_stream && std::fflush(m_stream) != 0) code = errno;
    // On the disk before the rename, so that a crash leaves the old file or the new one.
    if (code == 0 && durability == Durability::Synced && ::fsync(m_fd) != 0) code = errno;
    const int closed = Close();
    if (code == 0) code = closed;
    if (code == 0) code = RenameFile(m_tempPath, m_target, replace);
    if (code != 0) {
        Discard();
        return code;
    }
    m_tempPath.clear();
    // The rename on the disk too, so that a power cut right after keeps the new file.
    if (durability == Durability::Synced) SyncFolder(FolderOfPathOrDot(m_target));
    return 0;
}

void CAtomicFile::Discard() {
    Close();
    if (!m_tempPath.empty()) ::unlink(m_tempPath.c_str());
    m_tempPath.clear();
}

bool ReplaceFileContents(const std::string& path, std::string_view bytes, Durability durability) {
    if (path.empty()) return false;
    const std::string target = ResolvedTarget(path);

    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists) {
        // Only a regular file the user may write is replaced; a read-only file stays as it is.
        // Asked with the rights the program runs with, which need not be those it was started
        // with (access() alone would answer for the real user).
        if (!S_ISREG(old.st_mode) || ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
            return false;
    } else if (errno != ENOENT) {
        return false;
    }

    CAtomicFile file;
    if (file.Open(target, std::nullopt) != 0) return false;
    bool ok = file.Write(bytes);
    if (ok && exists) {
        // Same permissions and, where allowed, the same owner as the file it replaces.
        ok = ::fchmod(file.Fd(), old.st_mode & 07777) == 0;
        if (ok && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) {
            [[maybe_unused]] const int ignored = ::fchown(file.Fd(), old.st_uid, old.st_gid);
        }
    }
    if (!ok || file.Commit(durability) != 0) return false;
    RemoveLeftoverTemporaries(FolderOfPathOrDot(target), FileNameOfPath(target));
    return true;
}

int RenameFile(const std::string& from, const std::string& to, bool replace) {
    if (replace) return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // File systems without the no-replace flag: check, then rename.
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

bool WriteAllBytes(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}
