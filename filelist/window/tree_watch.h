#pragma once
// The watch over the whole tree the list shows: a change in any folder of it (a file or a
// folder made, removed or renamed) is seen within a few seconds. Each folder gets an inotify
// watch while the system grants one; the folders beyond the system's limit are read again every
// few seconds instead, and the log says so. A changed folder is compared with what it held, so
// only the files that came or went are scanned or dropped, never the whole tree again.

#include <QtCore/QPointer>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "filelist/folder_walk.h"

class QFileSystemWatcher;
class QObject;
class QTimer;

class CTreeWatch {
public:
    struct Change {
        std::vector<std::string> addedFiles;      // paths, sub-folders' files included
        std::vector<std::string> removedFiles;    // paths
        std::vector<std::string> removedFolders;  // paths: every file under them went
    };
    using ChangeHandler = std::function<void(const Change&)>;

    CTreeWatch();
    ~CTreeWatch();
    CTreeWatch(const CTreeWatch&) = delete;
    CTreeWatch& operator=(const CTreeWatch&) = delete;

    // Starts watching the folders of a walk, as they held what `entries` says. Timers and the
    // watcher live under `context`, which must outlive the watch or Stop it first.
    void Watch(QObject* context, std::vector<FolderEntries> entries, const std::string& fileTypes,
               ChangeHandler onChange);
    void Stop();
    bool Active() const { return !m_folders.empty(); }

    // At most this many folders ask for an inotify watch (the rest are read again every few
    // seconds): the system's limit is shared by every program, and a test sets a low one.
    void SetWatchLimit(size_t limit) { m_watchLimit = limit; }
    size_t WatchedCount() const { return m_watched; }
    size_t PolledCount() const { return m_polled.size(); }

    // Reads again the folders that changed and those without a watch: what the timers do.
    void CheckNow();

private:
    void AddFolders(std::vector<FolderEntries> entries);
    void Compare(const std::string& folder, Change& change);
    void DropFolder(const std::string& folder, Change& change);
    void MarkDirty(const std::string& folder);

    std::map<std::string, FolderEntries> m_folders;  // by path
    std::vector<std::string> m_polled;
    std::vector<std::string> m_dirty;
    std::string m_fileTypes;
    ChangeHandler m_onChange;
    size_t m_watchLimit = size_t(-1);
    size_t m_watched = 0;
    bool m_loggedLimit = false;
    QPointer<QFileSystemWatcher> m_watcher;
    QPointer<QTimer> m_settle;
    QPointer<QTimer> m_poll;
};
