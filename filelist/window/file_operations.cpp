#include "filelist/window/file_operations.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QtCore/QFile>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>

#include "transfer/file_list_data.h"

namespace {

std::string ErrorText(int code) { return std::strerror(code); }

std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string Join(const std::string& folder, const std::string& name) {
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The longest name one folder entry takes on the usual file systems, in bytes.
constexpr size_t kNameMax = 255;

// stem + suffix, the stem cut (at the start of a character) so that the whole fits one name:
// the helper names made beside a file (a copy being written, a trash record) must not fail on
// a name that is itself near the limit.
std::string FitName(const std::string& stem, const std::string& suffix) {
    if (stem.size() + suffix.size() <= kNameMax) return stem + suffix;
    size_t keep = suffix.size() < kNameMax ? kNameMax - suffix.size() : 0;
    while (keep > 0 && (static_cast<unsigned char>(stem[keep]) & 0xC0) == 0x80) --keep;
    return stem.substr(0, keep) + suffix;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool MakeFolders(const std::string& path) {
    if (path.empty()) return false;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    const std::string parent = FolderOf(path);
    if (parent != path && !MakeFolders(parent)) return false;
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

class CFd {
public:
    explicit CFd(int fd) : m_fd(fd) {}
    ~CFd() {
        if (m_fd >= 0) ::close(m_fd);
    }
    CFd(const CFd&) = delete;
    CFd& operator=(const CFd&) = delete;
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// Renames, replacing the target only when asked to.
int RenameFile(const std::string& from, const std::string& to, bool replace) {
    if (replace) return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // File systems without the no-replace flag: check, then rename.
    if (Exists(to)) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Whether `to` is `from` with other letter cases in the same folder, naming the same file (as a
// case-insensitive mount shows it).
bool CaseOnlyRename(const std::string& from, const std::string& to) {
    if (from.size() != to.size() || FolderOf(from) != FolderOf(to)) return false;
    for (size_t i = 0; i < from.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(from[i])) !=
            std::tolower(static_cast<unsigned char>(to[i])))
            return false;
    struct stat a {
    }, b{};
    return ::lstat(from.c_str(), &a) == 0 && ::lstat(to.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

enum class CopyResult { Done, Failed, Cancelled };

CopyResult CopyFile(const std::string& source, const std::string& target, bool replace,
                    std::uint64_t& done, std::uint64_t total, const TransferCallbacks& callbacks,
                    std::string& error) {
    CFd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (in.get() < 0 || ::fstat(in.get(), &st) != 0) {
        error = ErrorText(errno);
        return CopyResult::Failed;
    }
    std::string part = Join(FolderOf(target), FitName("." + BaseName(target), ".part-XXXXXX"));
    CFd out(::mkostemp(part.data(), O_CLOEXEC));
    if (out.get() < 0) {
        error = ErrorText(errno);
        return CopyResult::Failed;
    }
    auto fail = [&](int code) {
        error = ErrorText(code);
        ::unlink(part.c_str());
        return CopyResult::Failed;
    };
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t n = ::read(in.get(), buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(errno);
        if (n == 0) break;
        if (!WriteAll(out.get(), buffer.data(), size_t(n))) return fail(errno ? errno : EIO);
        done += std::uint64_t(n);
        if (callbacks.progress && !callbacks.progress(done, total)) {
            ::unlink(part.c_str());
            return CopyResult::Cancelled;
        }
    }
    ::fchmod(out.get(), st.st_mode & 07777);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(out.get(), times);
    if (::close(out.release()) != 0) return fail(errno);
    if (const int code = RenameFile(part, target, replace); code != 0) return fail(code);
    return CopyResult::Done;
}

}  // namespace

std::string RenameTarget(const std::string& oldPath, const std::string& typed) {
    const size_t slash = oldPath.find_last_of('/');
    std::string target =
        (slash == std::string::npos ? std::string() : oldPath.substr(0, slash + 1)) + typed;
    const size_t dot = oldPath.find_last_of('.');
    if (typed.find('.') == std::string::npos && dot != std::string::npos &&
        (slash == std::string::npos || dot > slash))
        target += oldPath.substr(dot);
    return target;
}

bool ValidFileName(const std::string& name) {
    const bool blank = name.find_first_not_of(" \t\n\r\v\f") == std::string::npos;
    return !blank && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool RenameNoReplace(const std::string& from, const std::string& to, std::string& error) {
    if (from == to) return true;
    int code = RenameFile(from, to, false);
    if (code == EEXIST && CaseOnlyRename(from, to)) {
        // A case-insensitive mount sees the new name as the file itself: go through a free
        // name of the same folder, and come back to the old one if the new name is taken.
        std::string step = Join(FolderOf(from), FitName("." + BaseName(from), ".rename-XXXXXX"));
        const int fd = ::mkstemp(step.data());  // reserves a name nobody else will take
        if (fd >= 0) {
            ::close(fd);
            code = RenameFile(from, step, true);
            if (code == 0) {
                code = RenameFile(step, to, false);
                if (code != 0) RenameFile(step, from, false);
            } else {
                ::unlink(step.c_str());
            }
        }
    }
    if (code != 0) {
        error = ErrorText(code);
        return false;
    }
    return true;
}

std::string HomeTrashDirectory() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/') return Join(dataHome, "Trash");
    const char* home = std::getenv("HOME");
    return Join(Join(home && home[0] ? home : "/", ".local/share"), "Trash");
}

TrashOutcome MoveToTrash(const std::string& path, std::string& error) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        error = ErrorText(errno);
        return TrashOutcome::Failed;
    }
    std::string absolute = path;
    if (absolute.empty() || absolute.front() != '/') {
        char* cwd = ::getcwd(nullptr, 0);
        absolute = Join(cwd ? cwd : "/", absolute);
        std::free(cwd);
    }
    // A file its folder does not let go of cannot be removed in any way.
    if (::access(FolderOf(absolute).c_str(), W_OK | X_OK) != 0) {
        error = ErrorText(errno);
        return TrashOutcome::Failed;
    }
    // Every later failure is the trash's, unless the file went meanwhile.
    auto noTrash = [&](int code) {
        error = ErrorText(code);
        return ::lstat(path.c_str(), &st) == 0 ? TrashOutcome::NoTrash : TrashOutcome::Failed;
    };
    const std::string trash = HomeTrashDirectory();
    const std::string files = Join(trash, "files"), info = Join(trash, "info");
    if (!MakeFolders(files) || !MakeFolders(info)) return noTrash(errno);
    char date[32] = {};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    const std::string text = "[Trash Info]\nPath=" + FileUrlFromPath(absolute).substr(7) +
                             "\nDeletionDate=" + date + "\n";
    // Reserve a free name in the trash by creating its record exclusively; a name some other
    // program left in the files folder without a record is passed over too.
    const std::string name = BaseName(path);
    const size_t dot = name.find_last_of('.');
    const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    const std::string ext = dot == std::string::npos || dot == 0 ? "" : name.substr(dot);
    static const std::string kRecordSuffix = ".trashinfo";
    int code = EEXIST;
    for (int n = 1; code == EEXIST && n < 10000; ++n) {
        // A long name is cut so that its record's name fits too; the record keeps the whole
        // path, so the file comes back under its own name.
        const std::string tail = (n == 1 ? std::string() : "." + std::to_string(n)) + ext;
        std::string trashName = FitName(stem, tail + kRecordSuffix);
        trashName.resize(trashName.size() - kRecordSuffix.size());
        const std::string record = Join(info, trashName + kRecordSuffix);
        const int fd = ::open(record.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            code = errno;
            continue;
        }
        const bool written = WriteAll(fd, text.data(), text.size());
        const bool closed = ::close(fd) == 0;
        code = written && closed ? RenameFile(path, Join(files, trashName), false) : EIO;
        if (code == 0) return TrashOutcome::Trashed;
        ::unlink(record.c_str());
    }
    // Another device: the desktop's trash for that device, when Qt can name the file.
    if (code == EXDEV) {
        const QString name16 = QFile::decodeName(QByteArray::fromStdString(path));
        if (QFile::encodeName(name16).toStdString() == path && QFile::moveToTrash(name16))
            return TrashOutcome::Trashed;
    }
    return noTrash(code);
}

bool DeletePermanently(const std::string& path, std::string& error) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        error = ErrorText(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        error = ErrorText(EISDIR);
        return false;
    }
    if (::unlink(path.c_str()) != 0) {
        error = ErrorText(errno);
        return false;
    }
    return true;
}

TransferOutcome TransferFiles(const std::vector<std::string>& sources, const std::string& folder,
                              bool move, const TransferCallbacks& callbacks) {
    TransferOutcome outcome;
    std::vector<bool> brought(sources.size(), false);
    auto finish = [&] {
        for (size_t i = 0; i < sources.size(); ++i)
            if (!brought[i]) outcome.left.push_back(sources[i]);
        return outcome;
    };
    std::uint64_t total = 0, done = 0;
    for (const std::string& source : sources) {
        struct stat st {};
        if (::stat(source.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            total += std::uint64_t(st.st_size);
    }
    bool replaceAll = false;
    for (size_t i = 0; i < sources.size(); ++i) {
        const std::string& source = sources[i];
        const std::string target = Join(folder, BaseName(source));
        struct stat st {};
        if (::stat(source.c_str(), &st) != 0) {
            outcome.errors.push_back(source + ": " + ErrorText(errno));
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            outcome.errors.push_back(source +
                                     ": dossier ; seuls des fichiers sont copi\xC3\xA9s ou "
                                     "d\xC3\xA9plac\xC3\xA9s ici");
            continue;
        }
        if (!S_ISREG(st.st_mode)) {
            outcome.errors.push_back(source + ": pas un fichier ordinaire");
            continue;
        }
        struct stat existing {};
        const bool clash = ::stat(target.c_str(), &existing) == 0;
        if (clash && existing.st_dev == st.st_dev && existing.st_ino == st.st_ino) {
            done += std::uint64_t(st.st_size);  // already there, maybe under another spelling
            continue;
        }
        bool replace = false;
        if (clash) {
            if (S_ISDIR(existing.st_mode)) {
                outcome.errors.push_back(target + ": " + ErrorText(EISDIR));
                continue;
            }
            OverwriteAnswer answer = replaceAll               ? OverwriteAnswer::Yes
                                     : callbacks.askOverwrite ? callbacks.askOverwrite(target)
                                                              : OverwriteAnswer::No;
            if (answer == OverwriteAnswer::Cancel) {
                outcome.cancelled = true;
                return finish();
            }
            if (answer == OverwriteAnswer::No) {
                done += std::uint64_t(st.st_size);
                continue;
            }
            if (answer == OverwriteAnswer::YesToAll) replaceAll = true;
            replace = true;
        }
        if (move) {
            const int code = RenameFile(source, target, replace);
            if (code == 0) {
                done += std::uint64_t(st.st_size);
                outcome.written.push_back(target);
                brought[i] = true;
                if (callbacks.progress && !callbacks.progress(done, total)) {
                    outcome.cancelled = true;
                    return finish();
                }
                continue;
            }
            if (code != EXDEV) {
                outcome.errors.push_back(source + ": " + ErrorText(code));
                continue;
            }
        }
        std::string error;
        const CopyResult copied = CopyFile(source, target, replace, done, total, callbacks, error);
        if (copied == CopyResult::Cancelled) {
            outcome.cancelled = true;
            return finish();
        }
        if (copied == CopyResult::Failed) {
            outcome.errors.push_back(source + ": " + error);
            continue;
        }
        outcome.written.push_back(target);
        // A move across devices removes the source once its copy is whole; when that fails, both
        // stay and the source is reported.
        if (move && ::unlink(source.c_str()) != 0) {
            outcome.errors.push_back(source + ": " + ErrorText(errno));
            continue;
        }
        brought[i] = true;
    }
    return finish();
}
