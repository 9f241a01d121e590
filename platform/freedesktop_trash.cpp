#include "platform/freedesktop_trash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QtCore/QFile>
#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "platform/file_name_text.h"
#include "platform/file_system.h"
#include "platform/runtime/atomic_file.h"
#include "platform/runtime/path_names.h"

namespace {

bool MakeFolders(const std::string& path) {
    if (path.empty()) return false;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    const std::string parent = FolderOfPathOrDot(path);
    if (parent != path && !MakeFolders(parent)) return false;
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

std::string HomeTrashDirectory() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/') return JoinPath(dataHome, "Trash");
    const char* home = std::getenv("HOME");
    return JoinPath(JoinPath(home && home[0] ? home : "/", ".local/share"), "Trash");
}

TrashOutcome MoveToFreedesktopTrash(const std::string& path, std::string& error) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        error = SystemErrorText(errno);
        return TrashOutcome::Failed;
    }
    std::string absolute = path;
    if (absolute.empty() || absolute.front() != '/') {
        char* cwd = ::getcwd(nullptr, 0);
        absolute = JoinPath(cwd ? cwd : "/", absolute);
        std::free(cwd);
    }
    // A file its folder does not let go of cannot be removed in any way.
    if (::access(FolderOfPathOrDot(absolute).c_str(), W_OK | X_OK) != 0) {
        error = SystemErrorText(errno);
        return TrashOutcome::Failed;
    }
    // Every later failure is the trash's, unless the file went meanwhile.
    auto noTrash = [&](int code) {
        error = SystemErrorText(code);
        return ::lstat(path.c_str(), &st) == 0 ? TrashOutcome::NoTrash : TrashOutcome::Failed;
    };
    const std::string trash = HomeTrashDirectory();
    const std::string files = JoinPath(trash, "files"), info = JoinPath(trash, "info");
    if (!MakeFolders(files) || !MakeFolders(info)) return noTrash(errno);
    char date[32] = {};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    const std::string text =
        "[Trash Info]\nPath=" + PercentEncodedPath(absolute) + "\nDeletionDate=" + date + "\n";
    // Reserve a free name in the trash by creating its record exclusively; a name some other
    // program left in the files folder without a record is passed over too.
    const std::string name = FileNameOfPath(path);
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
        const std::string record = JoinPath(info, trashName + kRecordSuffix);
        const int fd = ::open(record.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            code = errno;
            continue;
        }
        const bool written = WriteAllBytes(fd, text);
        const bool closed = ::close(fd) == 0;
        code = written && closed ? RenameFile(path, JoinPath(files, trashName), false) : EIO;
        if (code == 0) return TrashOutcome::Trashed;
        ::unlink(record.c_str());
    }
    // Another device: the desktop's trash for that device, when Qt can name the file.
    if (code == EXDEV) {
        const QString name16 = FileNameToQString(path);
        if (FileNameFromQString(name16) == path && QFile::moveToTrash(name16))
            return TrashOutcome::Trashed;
    }
    return noTrash(code);
}
