/*
 * Gives each scan target its picture name and gets the folder ready before any scanning. Naming
 * takes two passes, since a bare name can be used only once it is known that no other target has
 * it. Folder errors travel as errno codes through the recursion and become text in
 * PrepareSpectrogramFolder.
 */
#include "cli/picture_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/runtime/path_names.h"

namespace {

// Escaping '%' too keeps distinct names distinct: the path "a/b" gives "a%2Fb", while a file
// really named "a%2Fb" gives "a%252Fb".
std::string Escaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '%')
            out += "%25";
        else if (c == '/')
            out += "%2F";
        else
            out += c;
    }
    return out;
}

// Makes each missing folder of the path in turn, as mkdir -p does.
int MakeFolders(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    if (errno != ENOENT) return errno;
    const std::string parent = FolderOfPathOrDot(folder);
    if (parent != folder && parent != "." && parent != "/")
        if (const int code = MakeFolders(parent); code != 0) return code;
    // Another process may make the folder after the stat above, so EEXIST counts as success.
    if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) return errno;
    return 0;
}

}  // namespace

std::vector<std::string> SpectrogramFileNames(const std::vector<ScanTarget>& targets) {
    std::map<std::string, int> uses;
    for (const ScanTarget& t : targets) ++uses[FileNameOfPath(t.path)];
    std::vector<std::string> names;
    names.reserve(targets.size());
    for (const ScanTarget& t : targets) {
        const std::string name = FileNameOfPath(t.path);
        // The paths a/x.mp3, b/x.mp3 and c/y.mp3 give a%2Fx.mp3.png, b%2Fx.mp3.png and y.mp3.png.
        names.push_back(Escaped(uses[name] > 1 ? t.path : name) + ".png");
    }
    return names;
}

std::string PrepareSpectrogramFolder(const std::string& folder) {
    if (const int code = MakeFolders(folder); code != 0) return std::strerror(code);
    // A file made and removed at once: the rights, a read-only mount and a full folder alike.
    std::string probe = JoinPath(folder, ".tavlero-scan.XXXXXX");
    // mkostemp replaces the X's inside probe, which then holds the real name for unlink.
    const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}
