#include "cli/collect_files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <utility>

#include "filelist/file_types.h"
#include "filelist/text_compare.h"
#include "platform/runtime/path_names.h"

namespace {

using FolderKey = std::pair<dev_t, ino_t>;

bool NameBefore(const std::string& a, const std::string& b) {
    const int c = CompareTextNoCase(a, b);
    return c != 0 ? c < 0 : a < b;
}

class CCollector {
public:
    CCollector(bool recursive, const std::string& fileTypes)
        : m_recursive(recursive), m_fileTypes(fileTypes) {}

    void AddNamed(const std::string& path) {
        struct stat st {};
        if (stat(path.c_str(), &st) != 0) {
            m_out.targets.push_back({path, std::strerror(errno)});
        } else if (S_ISDIR(st.st_mode)) {
            const std::size_t before = m_out.targets.size();
            if (AddFolder(path, st) && m_out.targets.size() == before) {
                m_out.notes.push_back(path + ": no file of the types \"" + m_fileTypes + "\"" +
                                      (m_recursive ? " in it or its sub-folders"
                                                   : " (-r scans its sub-folders too)"));
            }
        } else if (S_ISREG(st.st_mode)) {
            m_out.targets.push_back({path, {}});
        } else {
            m_out.targets.push_back({path, "not a regular file"});
        }
    }

    CollectedTargets Take() { return std::move(m_out); }

private:
    // False when the folder was read before or cannot be read.
    bool AddFolder(const std::string& folder, const struct stat& folderStat) {
        if (!m_seen.insert({folderStat.st_dev, folderStat.st_ino}).second) return false;
        DIR* dir = opendir(folder.c_str());
        if (!dir) {
            m_out.problems.push_back(folder + ": cannot read the folder: " + std::strerror(errno));
            return false;
        }
        std::vector<std::string> files;
        std::vector<std::pair<std::string, struct stat>> folders;
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.empty() || name[0] == '.') continue;
            struct stat st {};
            if (fstatat(dirfd(dir), entry->d_name, &st, 0) != 0) continue;  // dangling link
            if (S_ISREG(st.st_mode)) {
                if (FileTypeAccepted(name, m_fileTypes)) files.push_back(name);
            } else if (S_ISDIR(st.st_mode) && m_recursive) {
                folders.emplace_back(name, st);
            }
        }
        closedir(dir);
        std::sort(files.begin(), files.end(), NameBefore);
        std::sort(folders.begin(), folders.end(),
                  [](const auto& a, const auto& b) { return NameBefore(a.first, b.first); });
        for (const std::string& name : files) m_out.targets.push_back({JoinPath(folder, name), {}});
        for (const auto& [name, st] : folders) AddFolder(JoinPath(folder, name), st);
        return true;
    }

    bool m_recursive;
    std::string m_fileTypes;
    std::set<FolderKey> m_seen;
    CollectedTargets m_out;
};

}  // namespace

CollectedTargets CollectScanTargets(const std::vector<std::string>& paths, bool recursive,
                                    const std::string& fileTypes) {
    CCollector collector(recursive, fileTypes);
    for (const std::string& path : paths) collector.AddNamed(path);
    return collector.Take();
}
