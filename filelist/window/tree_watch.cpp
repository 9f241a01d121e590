/*
 * Remembers what each folder of a tree held and turns later differences into one Change for the
 * handler. A watcher signal marks a folder dirty and starts a short timer, a slower timer marks
 * the folders that have no watch, and both end in CheckNow, which compares each dirty folder with
 * its entry in m_folders. New sub-folders found there are walked and join the map; removed ones
 * leave it with everything below them. Watch has to come first, since it makes the timers and the
 * watcher.
 */
#include "filelist/window/tree_watch.h"

#include <QtCore/QFile>
#include <QtCore/QFileSystemWatcher>
#include <QtCore/QStringList>
#include <QtCore/QTimer>
#include <algorithm>
#include <set>

#include "engine/log.h"
#include "platform/runtime/path_names.h"

namespace {

// A burst of changes (a folder copied in) is read once it settles a little.
constexpr int kSettleMs = 300;
// The folders without a watch are read this often: changes there show within that time.
constexpr int kPollMs = 5000;

// Paths go to the watcher as the file system's bytes, whatever their encoding.
QString FromBytes(const std::string& s) {
    return QFile::decodeName(QByteArray(s.data(), qsizetype(s.size())));
}
std::string ToBytes(const QString& s) { return QFile::encodeName(s).toStdString(); }

// True only for paths strictly below the folder: with "/a", "/a/b" passes because a slash follows
// the prefix, while "/ab" and "/a" itself do not. A folder ending in a slash, such as "/", needs
// no further one. The folder must not be empty, as its last character is read.
bool UnderFolder(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           (folder.back() == '/' || path[folder.size()] == '/');
}

}  // namespace

CTreeWatch::CTreeWatch() = default;

CTreeWatch::~CTreeWatch() { Stop(); }

void CTreeWatch::Watch(QObject* context, std::vector<FolderEntries> entries,
                       const std::string& fileTypes, ChangeHandler onChange) {
    Stop();
    m_fileTypes = fileTypes;
    m_onChange = std::move(onChange);
    m_watcher = new QFileSystemWatcher(context);
    QObject::connect(m_watcher, &QFileSystemWatcher::directoryChanged, context,
                     [this](const QString& folder) { MarkDirty(ToBytes(folder)); });
    m_settle = new QTimer(context);
    m_settle->setSingleShot(true);
    m_settle->setInterval(kSettleMs);
    QObject::connect(m_settle, &QTimer::timeout, context, [this] { CheckNow(); });
    m_poll = new QTimer(context);
    m_poll->setInterval(kPollMs);
    QObject::connect(m_poll, &QTimer::timeout, context, [this] {
        m_dirty.insert(m_dirty.end(), m_polled.begin(), m_polled.end());
        CheckNow();
    });
    AddFolders(std::move(entries));
    m_poll->start();
}

void CTreeWatch::Stop() {
    // All three are children of the context: if it went first, the QPointers are null and delete
    // does nothing. Deleting them also ends the connections whose lambdas hold this.
    delete m_watcher.data();
    delete m_settle.data();
    delete m_poll.data();
    m_folders.clear();
    m_polled.clear();
    m_dirty.clear();
    m_watched = 0;
    m_loggedLimit = false;
}

void CTreeWatch::AddFolders(std::vector<FolderEntries> entries) {
    QStringList wanted;
    std::vector<std::string> beyond;
    for (FolderEntries& entry : entries) {
        const std::string folder = entry.folder;
        if (!m_folders.emplace(folder, std::move(entry)).second) continue;
        // Paths queued in this call count too: with a limit of 2 and nothing watched yet, the
        // first two folders are queued (0 and 1 are below 2) and the third is polled.
        if (m_watched + size_t(wanted.size()) < m_watchLimit)
            wanted.push_back(FromBytes(folder));
        else
            beyond.push_back(folder);
    }
    if (m_watcher && !wanted.isEmpty()) {
        const QStringList refused = m_watcher->addPaths(wanted);
        m_watched += size_t(wanted.size() - refused.size());
        for (const QString& folder : refused) beyond.push_back(ToBytes(folder));
    }
    if (beyond.empty()) return;
    m_polled.insert(m_polled.end(), beyond.begin(), beyond.end());
    if (!m_loggedLimit) {
        m_loggedLimit = true;
        Log("CTreeWatch: no more folder watches from the system; " +
            std::to_string(m_polled.size()) + " folders are read again every " +
            std::to_string(kPollMs / 1000) + " s instead");
    }
}

void CTreeWatch::MarkDirty(const std::string& folder) {
    m_dirty.push_back(folder);
    // A running timer is left alone, so a long stream of changes is read about every 300 ms
    // instead of being put off until it ends.
    if (m_settle && !m_settle->isActive()) m_settle->start();
}

void CTreeWatch::CheckNow() {
    std::vector<std::string> dirty = std::exchange(m_dirty, {});
    // Sorting puts a folder before those below it, "/a" before "/a/b": once the parent's
    // comparison has dropped a sub-folder, the sub-folder's own turn finds no entry and ends. It
    // also brings repeated signals together for unique.
    std::sort(dirty.begin(), dirty.end());
    dirty.erase(std::unique(dirty.begin(), dirty.end()), dirty.end());
    Change change;
    for (const std::string& folder : dirty) Compare(folder, change);
    if (m_onChange && (!change.addedFiles.empty() || !change.removedFiles.empty() ||
                       !change.removedFolders.empty()))
        m_onChange(change);
}

void CTreeWatch::Compare(const std::string& folder, Change& change) {
    const auto known = m_folders.find(folder);
    if (known == m_folders.end()) return;  // gone with a folder above it
    FolderEntries now;
    if (!ReadFolderEntries(folder, m_fileTypes, now)) return;  // its parent tells of its going
    FolderEntries& before = known->second;

    const std::set<std::string> oldFiles(before.files.begin(), before.files.end());
    const std::set<std::string> newFiles(now.files.begin(), now.files.end());
    for (const std::string& name : now.files)
        if (!oldFiles.count(name)) change.addedFiles.push_back(JoinPath(folder, name));
    for (const std::string& name : before.files)
        if (!newFiles.count(name)) change.removedFiles.push_back(JoinPath(folder, name));

    std::set<std::string> oldFolders, newFolders;
    for (const auto& sub : before.folders) oldFolders.insert(sub.name);
    for (const auto& sub : now.folders) newFolders.insert(sub.name);
    // Dropping comes before the walk: a renamed sub-folder keeps its device and inode, so its old
    // entry must be gone from m_folders before the MarkSeen loop, or the walk would not enter it
    // under its new name.
    for (const auto& sub : before.folders)
        if (!newFolders.count(sub.name)) DropFolder(JoinPath(folder, sub.name), change);
    // A new sub-folder is walked as the fill walked the tree; the folders known already (a link
    // back up) are not entered again.
    CFolderWalk walk(true, m_fileTypes);
    walk.keepEntries = true;
    for (const auto& [path, entries] : m_folders) walk.MarkSeen(entries.device, entries.inode);
    for (const auto& sub : now.folders)
        if (!oldFolders.count(sub.name)) walk.AddFolder(JoinPath(folder, sub.name));
    change.addedFiles.insert(change.addedFiles.end(), walk.files.begin(), walk.files.end());
    // The loops over now.folders are done, so it can be moved. The reference is still good:
    // DropFolder erased only paths below this folder, and a map keeps its other entries in place.
    before = std::move(now);
    AddFolders(std::move(walk.entries));
}

void CTreeWatch::DropFolder(const std::string& folder, Change& change) {
    change.removedFolders.push_back(folder);
    for (auto it = m_folders.begin(); it != m_folders.end();) {
        if (it->first == folder || UnderFolder(it->first, folder)) {
            if (m_watcher && m_watcher->removePath(FromBytes(it->first)) && m_watched > 0)
                --m_watched;
            it = m_folders.erase(it);
        } else {
            ++it;
        }
    }
    m_polled.erase(
        std::remove_if(m_polled.begin(), m_polled.end(),
                       [&](const std::string& p) { return p == folder || UnderFolder(p, folder); }),
        m_polled.end());
}
