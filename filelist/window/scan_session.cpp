/*
 * Tracks what a list's scans have delivered and what is still awaited. A fill resets the flags,
 * drops the waiting completions, clears the model and returns the request for the new items.
 * Results then enter through TakeCompletion, which queues them in m_pending, and Flush moves them
 * into the model in batches. Stale results are recognised by the generation number and by the item
 * id no longer being in the model. ScannedCount adds the shown rows and the queued new ones, and
 * each test for a finished fill compares it with the number of items.
 */
#include "filelist/window/scan_session.h"

#include <algorithm>
#include <utility>

#include "filelist/window/folder_listing.h"
#include "filelist/window/list_model.h"
#include "filelist/window/list_status.h"

std::vector<ScanItem> CScanSession::FillFolder(const std::string& folder,
                                               const std::vector<std::string>& listing) {
    ++m_generation;
    m_fullPass = false;
    m_dropped = false;
    m_tree = false;
    m_walking = false;
    m_stopped = false;
    // Completions still waiting belong to items that Clear is about to remove, so they go first.
    DropPending();
    m_model.Clear();
    std::vector<std::string> paths;
    paths.reserve(listing.size());
    for (const std::string& name : listing) paths.push_back(JoinPath(folder, name));
    std::vector<ScanItem> request = m_model.AddFiles(paths);
    m_currentFolder = folder;
    // ChangedFolder compares later listings with these names, so they must be the same ones the
    // rows were built from.
    m_folderSnapshot = listing;
    return request;
}

std::vector<ScanItem> CScanSession::FillDropped(const std::vector<std::string>& paths) {
    m_dropped = true;
    m_tree = false;
    m_walking = false;
    m_stopped = false;
    DropPending();
    m_model.Clear();
    return m_model.AddFiles(paths);
}

void CScanSession::ForgetFolder() {
    m_currentFolder.reset();
    m_folderSnapshot.clear();
    m_tree = false;
    m_walking = false;
}

void CScanSession::BeginTree(const std::string& folder) {
    ++m_generation;
    m_fullPass = false;
    m_dropped = false;
    m_tree = true;
    m_walking = true;
    m_stopped = false;
    DropPending();
    m_model.Clear();
    m_currentFolder = folder;
    m_folderSnapshot.clear();
}

std::vector<ScanItem> CScanSession::AddTreeFiles(const std::vector<std::string>& paths) {
    return m_model.AddFiles(paths, m_currentFolder.value_or(std::string()));
}

bool CScanSession::EndTreeWalk() {
    m_walking = false;
    return int(m_model.Items().size()) <= ScannedCount();
}

// The tree's folder goes along as the root only in tree view; otherwise the root is empty, even
// when a folder is shown.
std::vector<ScanItem> CScanSession::AddFiles(const std::vector<std::string>& paths) {
    return m_model.AddFiles(paths,
                            m_tree ? m_currentFolder.value_or(std::string()) : std::string());
}

void CScanSession::RemoveFiles(const std::vector<std::string>& paths) {
    const std::unordered_set<std::string> gone(paths.begin(), paths.end());
    // The ids are gathered first because TakeBadFile removes items from the model, which must not
    // happen while its items are being walked.
    std::vector<std::uint64_t> ids;
    for (const auto& item : m_model.Items())
        if (gone.count(item->strPath)) ids.push_back(item->nId);
    for (std::uint64_t id : ids) TakeBadFile(id);
}

void CScanSession::RemoveFolder(const std::string& folder) {
    // The slash at the end keeps siblings apart: "/a/b" becomes "/a/b/", which does not match
    // "/a/bc/x.mp3". The folder must not be empty, since back() needs a character.
    const std::string prefix = folder.back() == '/' ? folder : folder + "/";
    std::vector<std::uint64_t> ids;
    for (const auto& item : m_model.Items())
        if (item->strPath.compare(0, prefix.size(), prefix) == 0) ids.push_back(item->nId);
    for (std::uint64_t id : ids) TakeBadFile(id);
}

std::vector<ScanItem> CScanSession::Resume(const std::optional<std::vector<std::string>>& listing) {
    ++m_generation;
    m_stopped = false;
    DropPending();
    m_model.HideUnread();
    // Without a fresh listing, or with no folder shown, the items stay as they are and only the
    // unread ones are asked for again.
    if (!listing || !m_currentFolder) return m_model.RequestFor(m_model.UnreadItems());
    std::vector<std::string> paths;
    paths.reserve(listing->size());
    for (const std::string& name : *listing) paths.push_back(JoinPath(*m_currentFolder, name));
    // Two sets give the difference both ways. With rows a and b and a listing of b and c, a is not
    // in `listed` and goes, and c is not in `known` and joins.
    const std::unordered_set<std::string> listed(paths.begin(), paths.end());
    std::unordered_set<std::string> known;
    std::vector<std::uint64_t> gone;
    for (const auto& item : m_model.Items()) {
        known.insert(item->strPath);
        if (!listed.count(item->strPath)) gone.push_back(item->nId);
    }
    for (std::uint64_t id : gone) m_model.RemoveItem(id);
    std::vector<std::string> added;
    for (const std::string& path : paths)
        if (!known.count(path)) added.push_back(path);
    // The request returned here is dropped on purpose: the one built from UnreadItems below covers
    // the new files together with those left over from the stop.
    AddFiles(added);
    m_folderSnapshot = *listing;
    return m_model.RequestFor(m_model.UnreadItems());
}

CScanSession::Completion CScanSession::TakeCompletion(unsigned generation, ScanDone done) {
    // Notices of an earlier fill are stale; those of rescans carry generation 0 and are checked
    // by their item alone.
    if (generation != 0 && generation != (m_generation & 0xFFFFu)) return {};
    // A stop holds back the fill's notices only; rescans, with generation 0, still pass.
    if (generation != 0 && m_stopped) return {};
    const LVItemData* item = m_model.Find(done.nId);
    if (!item) return {};  // the item went with a refill or a drop
    // The row joins the others with the completions of the next few milliseconds, and the
    // progress text is posted once for them: a folder that scans fast costs one reordering, one
    // repaint and one status text per flush, not one per file. The counts count it at once.
    if (!item->bScanned) m_pendingNew.insert(done.nId);
    m_pending.push_back(std::move(done));
    // During a tree walk more files may follow, so a list that has caught up is not finished until
    // EndTreeWalk.
    const bool allScanned = !m_walking && int(m_model.Items().size()) <= ScannedCount();
    m_progressDue = !allScanned;
    return {item, allScanned};
}

CScanSession::BadFile CScanSession::TakeBadFile(std::uint64_t id) {
    // An earlier completion of the item that still waits goes with it.
    m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                                   [id](const ScanDone& done) { return done.nId == id; }),
                    m_pending.end());
    m_pendingNew.erase(id);
    if (!m_model.RemoveItem(id)) return {};
    return {true, !m_walking && int(m_model.Items().size()) <= ScannedCount()};
}

std::optional<std::string> CScanSession::Flush(size_t limit) {
    // With 5000 waiting and a limit of 2000, the oldest 2000 are moved out and applied, and 3000
    // stay for a later flush.
    if (m_pending.size() > limit) {
        std::vector<ScanDone> first(
            std::make_move_iterator(m_pending.begin()),
            std::make_move_iterator(m_pending.begin() + std::ptrdiff_t(limit)));
        m_pending.erase(m_pending.begin(), m_pending.begin() + std::ptrdiff_t(limit));
        // Those applied are shown now, whatever else of them still waits.
        for (const ScanDone& done : first) m_pendingNew.erase(done.nId);
        m_model.ApplyScans(std::move(first));
    } else if (!m_pending.empty()) {
        m_pendingNew.clear();
        std::vector<ScanDone> all(std::make_move_iterator(m_pending.begin()),
                                  std::make_move_iterator(m_pending.end()));
        // The queue is emptied before the model is changed, so nothing that runs from within
        // ApplyScans can join the same completions twice.
        m_pending.clear();
        m_model.ApplyScans(std::move(all));
    }
    // The exchange comes first in the test, so the flag is cleared even when no item waits and no
    // text is returned.
    if (std::exchange(m_progressDue, false) && m_model.Waiting() > 0)
        return ProgressText(m_model.Shown(), m_model.Waiting());
    return std::nullopt;
}

// Ask before the Flush with the same limit, since afterwards those completions have left the
// queue. An item with two waiting completions appears twice.
std::vector<std::uint64_t> CScanSession::PendingIds(size_t limit) const {
    std::vector<std::uint64_t> ids;
    const size_t count = std::min(limit, m_pending.size());
    ids.reserve(count);
    for (size_t i = 0; i < count; ++i) ids.push_back(m_pending[i].nId);
    return ids;
}

void CScanSession::DropPending() {
    m_pending.clear();
    m_pendingNew.clear();
    m_progressDue = false;
}

// Completions of rows already shown are not in m_pendingNew, so a rescan is not counted twice: 10
// rows shown and 3 completions waiting, one of them a rescan, give 12.
int CScanSession::ScannedCount() const { return m_model.Shown() + int(m_pendingNew.size()); }

std::vector<ScanItem> CScanSession::StartFullPass() {
    if (m_fullPass) return {};
    m_fullPass = true;
    std::vector<const LVItemData*> partial;
    for (const auto& item : m_model.Items())
        // A file listed without a result would only fail again.
        if (!item->result.allFramesRead && !item->unreadable) partial.push_back(item.get());
    return m_model.RequestFor(partial);
}

std::optional<std::string> CScanSession::ChangedFolder(const std::string& fileTypes) const {
    if (m_dropped || m_tree || !m_currentFolder) return std::nullopt;
    const std::optional<std::vector<std::string>> listing =
        ListFolderFiles(*m_currentFolder, fileTypes);
    // A folder that cannot be listed counts as unchanged, so its rows stay.
    if (listing && FolderListingChanged(m_folderSnapshot, *listing)) return m_currentFolder;
    return std::nullopt;
}
