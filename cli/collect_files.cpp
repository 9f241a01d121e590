/*
 * Turns the paths of the command line into the list of files to scan. One collector takes the
 * paths in order and makes each a target, a target with an error, or the files found in a folder;
 * Take then hands over the whole collection once.
 */
#include "cli/collect_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "filelist/folder_walk.h"

namespace {

class CCollector {
public:
    CCollector(bool recursive, const std::string& fileTypes)
        : m_walk(recursive, fileTypes), m_recursive(recursive), m_fileTypes(fileTypes) {}

    void AddNamed(const std::string& path) {
        struct stat st {};
        // stat follows links, so a link is judged by what it points to.
        if (stat(path.c_str(), &st) != 0) {
            m_out.targets.push_back({path, std::strerror(errno)});
        } else if (S_ISDIR(st.st_mode)) {
            // The named folders share one walk: its file list is emptied for each, while its
            // problems pile up until Take.
            m_walk.files.clear();
            // A folder for which AddFolder returns false gets no note here.
            if (m_walk.AddFolder(path) && m_walk.files.empty()) {
                m_out.notes.push_back(path + ": no file of the types \"" + m_fileTypes + "\"" +
                                      (m_recursive ? " in it or its sub-folders"
                                                   : " (-r scans its sub-folders too)"));
            }
            for (std::string& file : m_walk.files) m_out.targets.push_back({std::move(file), {}});
        } else if (S_ISREG(st.st_mode)) {
            m_out.targets.push_back({path, {}});
        } else {
            m_out.targets.push_back({path, "not a regular file"});
        }
    }

    CollectedTargets Take() {
        m_out.problems = std::move(m_walk.problems);
        return std::move(m_out);
    }

private:
    CFolderWalk m_walk;
    bool m_recursive;
    std::string m_fileTypes;
    CollectedTargets m_out;
};

}  // namespace

CollectedTargets CollectScanTargets(const std::vector<std::string>& paths, bool recursive,
                                    const std::string& fileTypes) {
    CCollector collector(recursive, fileTypes);
    for (const std::string& path : paths) collector.AddNamed(path);
    return collector.Take();
}
