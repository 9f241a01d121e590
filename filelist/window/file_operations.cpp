/*
 * Renames, deletes, copies and moves files, handing failures back as texts. A transfer first adds
 * up the sizes for the progress figures, then takes the sources one by one: it settles a clash
 * with an existing target, tries a plain rename for a move, and copies when the rename cannot
 * cross devices. The running byte count is shared between the transfer and the copy, so progress
 * covers the whole batch. A cancel stops the batch but keeps the files already brought.
 */
#include "filelist/window/file_operations.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/file_system.h"
#include "platform/runtime/atomic_file.h"
#include "platform/runtime/path_names.h"

namespace {

// Owns a descriptor and closes it on every way out of the scope; it cannot be copied, so two
// owners never close the same one. A negative value, from a failed open, is held but not closed.
class CFd {
public:
    explicit CFd(int fd) : m_fd(fd) {}
    ~CFd() {
        if (m_fd >= 0) ::close(m_fd);
    }
    CFd(const CFd&) = delete;
    CFd& operator=(const CFd&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Whether `to` is `from` with other letter cases in the same folder, naming the same file (as a
// case-insensitive mount shows it).
bool CaseOnlyRename(const std::string& from, const std::string& to) {
    if (from.size() != to.size() || FolderOfPathOrDot(from) != FolderOfPathOrDot(to)) return false;
    for (size_t i = 0; i < from.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(from[i])) !=
            std::tolower(static_cast<unsigned char>(to[i])))
            return false;
    struct stat a {
    }, b{};
    // Device and inode together identify a file; lstat compares a symbolic link itself, not what
    // it points to.
    return ::lstat(from.c_str(), &a) == 0 && ::lstat(to.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

enum class CopyResult { Done, Failed, Cancelled };

// Copies one regular file through a temporary one, adding each written block to done, which the
// caller shares across the batch. error is set only on Failed.
CopyResult CopyFile(const std::string& source, const std::string& target, bool replace,
                    std::uint64_t& done, std::uint64_t total, const TransferCallbacks& callbacks,
                    std::string& error) {
    CFd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (in.get() < 0 || ::fstat(in.get(), &st) != 0) {
        error = SystemErrorText(errno);
        return CopyResult::Failed;
    }
    // Written as a hidden ".name.part-XXXXXX" beside the target, so a copy that fails or is
    // cancelled never leaves a part of a file under the target's name.
    CAtomicFile out;
    if (const int code = out.Open(target, std::nullopt, {".part-XXXXXX", true}); code != 0) {
        error = SystemErrorText(code);
        return CopyResult::Failed;
    }
    auto fail = [&](int code) {
        error = SystemErrorText(code);
        out.Discard();
        return CopyResult::Failed;
    };
    // Blocks of at most 1 MiB: progress is reported, and a cancel can take effect, after each one.
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t n = ::read(in.get(), buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(errno);
        if (n == 0) break;
        // EIO stands in when errno is zero, so that a failed write is still reported with an error
        // text.
        if (!out.Write(std::string_view(buffer.data(), size_t(n))))
            return fail(errno ? errno : EIO);
        done += std::uint64_t(n);
        if (callbacks.progress && !callbacks.progress(done, total)) {
            out.Discard();
            return CopyResult::Cancelled;
        }
    }
    ::fchmod(out.Fd(), st.st_mode & 07777);
    // Mode and times are set before the commit, so the target appears with them already in place,
    // and after the last write, which would change the modification time again.
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(out.Fd(), times);
    // RenameOnly: a copy is as lasting as any other write of the file system's; no wait for the
    // disk before the next file.
    if (const int code = out.Commit(Durability::RenameOnly, replace); code != 0) return fail(code);
    return CopyResult::Done;
}

}  // namespace

// The typed name replaces the last part of the path, and takes the old extension when it has no
// dot: /m/a.mp3 with b gives /m/b.mp3, with b.ogg /m/b.ogg. A dot in a folder's name does not
// count: /m.x/a with b gives /m.x/b.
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
    // An empty name counts as blank too, since the search then finds nothing.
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
        std::string step = JoinPath(FolderOfPathOrDot(from),
                                    FitName("." + FileNameOfPath(from), ".rename-XXXXXX"));
        const int fd = ::mkstemp(step.data());  // reserves a name nobody else will take
        if (fd >= 0) {
            ::close(fd);
            // Replacing is asked for here because mkstemp has already created an empty file under
            // the step name.
            code = RenameFile(from, step, true);
            if (code == 0) {
                code = RenameFile(step, to, false);
                // code keeps the reason the new name was refused, whatever the way back gives.
                if (code != 0) RenameFile(step, from, false);
            } else {
                ::unlink(step.c_str());
            }
        }
    }
    if (code != 0) {
        error = SystemErrorText(code);
        return false;
    }
    return true;
}

bool DeletePermanently(const std::string& path, std::string& error) {
    struct stat st {};
    // lstat looks at a link itself, so a link to a folder is removed as a link while a real folder
    // is refused.
    if (::lstat(path.c_str(), &st) != 0) {
        error = SystemErrorText(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        error = SystemErrorText(EISDIR);
        return false;
    }
    if (::unlink(path.c_str()) != 0) {
        error = SystemErrorText(errno);
        return false;
    }
    return true;
}

TransferOutcome TransferFiles(const std::vector<std::string>& sources, const std::string& folder,
                              bool move, const TransferCallbacks& callbacks) {
    TransferOutcome outcome;
    // Marks the sources that finished; finish lists the others in left, so files refused, skipped,
    // failed or not reached before a cancel all end there.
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
        const std::string target = JoinPath(folder, FileNameOfPath(source));
        struct stat st {};
        if (::stat(source.c_str(), &st) != 0) {
            outcome.errors.push_back(source + ": " + SystemErrorText(errno));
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
        // Device and inode are compared before the overwrite question, so the user is not asked to
        // replace a file with itself.
        if (clash && existing.st_dev == st.st_dev && existing.st_ino == st.st_ino) {
            done += std::uint64_t(st.st_size);  // already there, maybe under another spelling
            continue;
        }
        bool replace = false;
        if (clash) {
            if (S_ISDIR(existing.st_mode)) {
                outcome.errors.push_back(target + ": " + SystemErrorText(EISDIR));
                continue;
            }
            // With no callback to ask, an existing target is kept. Yes holds for this file,
            // YesToAll for the rest of this call.
            OverwriteAnswer answer = replaceAll               ? OverwriteAnswer::Yes
                                     : callbacks.askOverwrite ? callbacks.askOverwrite(target)
                                                              : OverwriteAnswer::No;
            if (answer == OverwriteAnswer::Cancel) {
                outcome.cancelled = true;
                return finish();
            }
            if (answer == OverwriteAnswer::No) {
                // A skipped file's bytes still count as done, so that progress does not fall short
                // of total by them.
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
                // The rename has already happened, so a cancel here stops only the sources after
                // it.
                if (callbacks.progress && !callbacks.progress(done, total)) {
                    outcome.cancelled = true;
                    return finish();
                }
                continue;
            }
            // EXDEV means the two paths lie on different file systems: the move goes on as a copy
            // below.
            if (code != EXDEV) {
                outcome.errors.push_back(source + ": " + SystemErrorText(code));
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
            outcome.errors.push_back(source + ": " + SystemErrorText(errno));
            continue;
        }
        brought[i] = true;
    }
    return finish();
}
