/*
 * Presents the file system as a tree whose root is the desktop folder, with the home folder and
 * "/" added beside the desktop's own sub-folders. A place in the tree is a list of ids: bare
 * folder names, except that home and "/" are given as absolute paths, so a '/' inside an id marks
 * those two. Paths are turned into such lists, ids are joined back into paths, and each level is
 * listed and ordered by the same convention. Folders are matched as text, which is why home and
 * desktop are normalised through MakeAbsolutePath first.
 */
#include "platform/shell_folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QtCore/QCollator>
#include <cstdlib>
#include <fstream>

#include "platform/file_name_text.h"

namespace {

bool IsDirectory(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The slash after the prefix is required, so "/home/ann2" is not taken to lie under "/home/ann". A
// folder does not lie under itself, except that "/" matches every absolute path, itself included.
bool StartsWithFolder(const std::string& path, const std::string& folder) {
    if (folder == "/") return !path.empty() && path[0] == '/';
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == '/';
}

void AppendComponents(const std::string& relative, ItemIdList& ids) {
    size_t start = 0;
    while (start < relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string::npos) end = relative.size();
        // Empty pieces are skipped, so the leading slash left when a folder prefix is cut off
        // yields no id: "/a/b" gives "a" and "b".
        if (end > start) ids.push_back(relative.substr(start, end - start));
        start = end + 1;
    }
}

// The value of one key of user-dirs.dirs: "$HOME/Desktop" or "/abs/path", shell-quoted.
std::string UserDirFromConfig(const std::string& key, const std::string& home) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string file = (config && *config == '/') ? std::string(config) : home + "/.config";
    std::ifstream in(file + "/user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        size_t pos = line.find_first_not_of(" \t");
        if (pos == std::string::npos || line[pos] == '#') continue;
        if (line.compare(pos, key.size() + 1, key + "=") != 0) continue;
        pos += key.size() + 1;
        // The first line with the key decides: a value that is unquoted here, or relative below,
        // gives an empty result and later lines are not tried.
        if (pos >= line.size() || line[pos] != '"') return {};
        std::string value;
        for (++pos; pos < line.size() && line[pos] != '"'; ++pos) {
            // A backslash is dropped and the character after it taken as it is, so an escaped
            // quote does not end the value.
            if (line[pos] == '\\' && pos + 1 < line.size()) ++pos;
            value += line[pos];
        }
        if (value.compare(0, 5, "$HOME") == 0) {
            value = home + value.substr(5);
        } else if (value.empty() || value[0] != '/') {
            return {};
        }
        return MakeAbsolutePath(value, "/");
    }
    return {};
}

bool IsHidden(const char* name) { return name[0] == '.'; }

bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Runs of digits compare by value, the text between them by the locale's collation without regard
// to case. Done by hand because the collation ignores "numeric mode" in the C locale.
int CompareNatural(const QString& a, const QString& b) {
    // Built on the first call and kept, so a sort does not construct a collator for every
    // comparison.
    static const QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const bool digitA = IsAsciiDigit(a[i]);
        const bool digitB = IsAsciiDigit(b[j]);
        qsizetype endA = i, endB = j;
        while (endA < a.size() && IsAsciiDigit(a[endA]) == digitA) ++endA;
        while (endB < b.size() && IsAsciiDigit(b[endB]) == digitB) ++endB;
        if (digitA && digitB) {
            // The last digit is never skipped, so "000" still compares as "0". Without leading
            // zeros the longer run is the larger number, and runs of equal length compare digit by
            // digit. No conversion takes place, so long numbers cannot overflow. "track2" against
            // "track10": the texts match, then length 1 against 2 puts "track2" first.
            qsizetype zeroA = i, zeroB = j;  // leading zeros do not change a number's value
            while (zeroA + 1 < endA && a[zeroA] == u'0') ++zeroA;
            while (zeroB + 1 < endB && b[zeroB] == u'0') ++zeroB;
            const qsizetype lengthA = endA - zeroA, lengthB = endB - zeroB;
            if (lengthA != lengthB) return lengthA < lengthB ? -1 : 1;
            const int digits =
                QStringView(a).mid(zeroA, lengthA).compare(QStringView(b).mid(zeroB, lengthB));
            if (digits != 0) return digits;
        } else {
            const int text =
                collator.compare(QStringView(a).mid(i, endA - i), QStringView(b).mid(j, endB - j));
            if (text != 0) return text;
        }
        i = endA;
        j = endB;
    }
    // All shared runs were equal, so the name with something left comes later: "disc" before "disc
    // 2".
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

bool EntryIsFolder(int dirFd, const dirent* entry) {
    if (entry->d_type == DT_DIR) return true;
    // Links must be followed to learn what they point to, and some file systems report no type at
    // all; both cases need the stat below. A dangling link fails it and counts as no folder.
    if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) return false;
    struct stat st {};
    return ::fstatat(dirFd, entry->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
}

// Calls visit(name) for every visible sub-folder until it returns false; false when unreadable.
template <class Visit>
bool ForEachSubFolder(const std::string& folderPath, Visit visit) {
    DIR* dir = ::opendir(folderPath.c_str());
    if (!dir) return false;
    const int fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        // The hidden test also drops "." and "..", which would otherwise make every folder appear
        // to contain sub-folders.
        if (IsHidden(entry->d_name) || !EntryIsFolder(fd, entry)) continue;
        if (!visit(std::string(entry->d_name))) break;
    }
    ::closedir(dir);
    return true;
}

}  // namespace

std::string GetHomeDirectory() {
    std::string home;
    if (const char* env = std::getenv("HOME"); env && *env == '/') {
        home = env;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir == '/') {
        home = pw->pw_dir;
    } else {
        home = "/";
    }
    // Normalising removes a trailing slash, so HOME="/home/ann/" still matches paths under
    // "/home/ann" in the text comparisons of ParseDisplayName.
    return MakeAbsolutePath(home, "/");
}

std::string GetDesktopDirectory() {
    const std::string home = GetHomeDirectory();
    std::string configured = UserDirFromConfig("XDG_DESKTOP_DIR", home);
    // An empty result from the configuration fails this test as well, so a missing or malformed
    // entry moves on to the fallback.
    if (IsDirectory(configured)) return configured;
    std::string fallback = home == "/" ? "/Desktop" : home + "/Desktop";
    if (IsDirectory(fallback)) return fallback;
    return home;
}

// Works on the text alone: symbolic links are not resolved, and ".." at the root is ignored.
// "/a/./b//../c" becomes "/a/c", and an empty path gives the base.
std::string MakeAbsolutePath(const std::string& path, const std::string& base) {
    std::string full = (!path.empty() && path[0] == '/') ? path : base + "/" + path;
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= full.size()) {
        size_t end = full.find('/', start);
        if (end == std::string::npos) end = full.size();
        std::string part = full.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(std::move(part));
        }
        start = end + 1;
    }
    std::string result;
    for (const std::string& part : parts) result += "/" + part;
    return result.empty() ? "/" : result;
}

std::string PathFindExtension(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.rfind('.');
    // A dot in a folder's name is no extension: "/a.d/song" gives "". The result includes the dot,
    // and a name such as ".profile" is returned whole.
    if (dot == std::string::npos || dot < nameStart) return {};
    return path.substr(dot);
}

// Changes only A to Z, whatever the locale, so the bytes of UTF-8 characters pass through intact.
std::string AsciiLower(const std::string& text) {
    std::string lower = text;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

std::optional<ItemIdList> ParseDisplayName(const std::string& absolutePath) {
    char cwd[4096];
    const std::string base = ::getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string("/");
    const std::string path = MakeAbsolutePath(absolutePath, base);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;

    ItemIdList ids;
    const std::string desktop = GetDesktopDirectory();
    // An empty list means the desktop itself, while nullopt means the path could not be examined.
    // The desktop is tested before home because it usually lies inside it. With home "/home/ann"
    // and its Desktop folder as desktop, "/home/ann/Desktop/x" gives "x", "/home/ann/Music" gives
    // "/home/ann", "Music", and "/usr/lib" gives "/", "usr", "lib".
    if (path == desktop) return ids;
    if (StartsWithFolder(path, desktop)) {
        AppendComponents(path.substr(desktop.size()), ids);
        return ids;
    }
    const std::string home = GetHomeDirectory();
    if (home != "/" && (path == home || StartsWithFolder(path, home))) {
        ids.push_back(home);
        AppendComponents(path.substr(home.size()), ids);
        return ids;
    }
    ids.push_back("/");
    AppendComponents(path, ids);
    return ids;
}

std::string GetItemPath(const std::string& folder, const std::string& id) {
    if (id.empty()) return folder;
    // Home and "/" carry their full path as id, so the folder they are listed under plays no part.
    if (id[0] == '/') return id;
    return folder == "/" ? "/" + id : folder + "/" + id;
}

bool EnumerateChildFolders(const std::string& folderPath, bool isDesktopRoot,
                           std::vector<FolderChild>& out) {
    out.clear();
    const bool readable = ForEachSubFolder(folderPath, [&](const std::string& name) {
        FolderChild child;
        child.id = name;
        child.path = GetItemPath(folderPath, name);
        // Opens each child as well, so listing a level costs one more directory read per
        // sub-folder. Entries keep the order the system returns; CompareItemIds supplies the
        // sorted one.
        child.hasSubFolders = HasSubFolders(child.path);
        out.push_back(std::move(child));
        return true;
    });
    if (!isDesktopRoot) return readable;
    // The desktop always leads on to the rest of the file system, even when its own folder is
    // unreadable.
    const std::string home = GetHomeDirectory();
    std::vector<std::string> specials;
    if (home != "/") specials.push_back(home);
    specials.push_back("/");
    for (const std::string& special : specials) {
        FolderChild child;
        child.id = special;
        child.path = special;
        child.hasSubFolders = HasSubFolders(special);
        out.push_back(std::move(child));
    }
    return true;
}

bool HasSubFolders(const std::string& folderPath) {
    bool found = false;
    ForEachSubFolder(folderPath, [&](const std::string&) {
        found = true;
        // Returning false ends the walk at the first sub-folder. An unreadable folder reports
        // none.
        return false;
    });
    return found;
}

int CompareItemIds(const std::string& a, const std::string& b) {
    // A folder name cannot contain '/', so its presence identifies home and the root, which sort
    // after the ordinary folders.
    const bool specialA = a.find('/') != std::string::npos;
    const bool specialB = b.find('/') != std::string::npos;
    if (specialA != specialB) return specialA ? 1 : -1;
    if (specialA) {
        // Home before the file-system root.
        if ((a == "/") != (b == "/")) return a == "/" ? 1 : -1;
        return a.compare(b);
    }
    const int order = CompareNatural(FileNameToQString(a), FileNameToQString(b));
    if (order != 0) return order;
    return a.compare(b);  // names equal but for case or undecodable bytes: still a fixed order
}
