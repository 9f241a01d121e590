#pragma once
// The bookkeeping of one list's scans, with no window: which fill the notices belong to, the
// completed scans waiting to join the rows, how many files are scanned, the pass that reads every
// frame, and the folder listing the watch compares with. The window drives it: it posts the
// requests and the status texts, and runs the timer that flushes the waiting completions.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "scan/list_scan_types.h"

class CListModel;
struct LVItemData;

class CScanSession {
public:
    explicit CScanSession(CListModel& model) : m_model(model) {}

    // A folder's files fill the list: a new generation, the earlier notices stale, no full pass
    // yet, the sub-folders left out. `listing` is the folder's listing the rows come from; the
    // watch compares with it. Returns the request for the files.
    std::vector<ScanItem> FillFolder(const std::string& folder,
                                     const std::vector<std::string>& listing);
    // Dropped files fill the list: no folder is shown, the watch has nothing to look at. The
    // generation stays that of the last folder fill.
    std::vector<ScanItem> FillDropped(const std::vector<std::string>& paths);
    // The tree chose no folder: the list keeps its rows but shows no folder any more.
    void ForgetFolder();

    // The files of the whole tree under a folder fill the list: a new generation as FillFolder,
    // no row yet. They come in batches as the walk finds them (AddTreeFiles, a request for
    // each); EndTreeWalk says the walk is over, and is true when every file is scanned by then.
    void BeginTree(const std::string& folder);
    std::vector<ScanItem> AddTreeFiles(const std::vector<std::string>& paths);
    bool EndTreeWalk();
    bool Walking() const { return m_walking; }
    bool Tree() const { return m_tree; }
    // Files that joined or left the tree while it is shown (the watch saw them).
    std::vector<ScanItem> AddFiles(const std::vector<std::string>& paths);
    void RemoveFiles(const std::vector<std::string>& paths);
    // Every item under `folder` (a sub-folder that went away).
    void RemoveFolder(const std::string& folder);

    // Esc: notices of the fill still on their way are dropped, so the unread rows stay as the
    // stop left them. Until the scan goes on (Resume) or the list fills again.
    void Stop() { m_stopped = true; }
    bool Stopped() const { return m_stopped; }
    // F5 after a stop: a new generation, and the request covers only what is not read yet. In
    // the one-folder view the folder is listed again first (`listing`, its names): rows of files
    // gone go, new files join. The tree's watch keeps its rows as they are already.
    std::vector<ScanItem> Resume(const std::optional<std::vector<std::string>>& listing);

    // What a completion notice did.
    struct Completion {
        const LVItemData* item = nullptr;  // none: stale, or its item is gone
        bool allScanned = false;           // no item waits any more
    };
    // A completion notice of the given generation (0 for a rescan, checked by its item alone).
    // It waits for the next flush; the counts count it at once.
    Completion TakeCompletion(unsigned generation, ScanDone done);
    // What a bad-file notice did.
    struct BadFile {
        bool removed = false;     // its item was there and is gone
        bool allScanned = false;  // and no item waits any more
    };
    // A file that is not MP3: its item goes, with an earlier completion of it still waiting.
    BadFile TakeBadFile(std::uint64_t id);
    // The waiting completions join the rows, at most `limit` of them (the oldest first): a
    // scan faster than the window leaves tens of thousands waiting, and joining them a few
    // thousand at a time keeps the window drawing in between. Returns the progress text when
    // one is due: a completion came since the last flush and items still wait.
    std::optional<std::string> Flush(size_t limit = size_t(-1));
    bool HasPending() const { return !m_pending.empty(); }
    size_t PendingCount() const { return m_pending.size(); }
    // The items of the completions a Flush(limit) joins: the rows it changes.
    std::vector<std::uint64_t> PendingIds(size_t limit = size_t(-1)) const;
    // The waiting completions are dropped: their items are going.
    void DropPending();
    // Shown rows and completions still waiting.
    int ScannedCount() const;

    // The pass that reads every frame of the items a first scan read in part: once per fill.
    // Returns the request, empty when the pass ran already or no item needs it.
    std::vector<ScanItem> StartFullPass();

    // The folder watch: the shown folder, when its files are no longer those the rows came from.
    std::optional<std::string> ChangedFolder(const std::string& fileTypes) const;

    unsigned Generation() const { return m_generation; }
    bool FullPass() const { return m_fullPass; }
    bool Dropped() const { return m_dropped; }
    const std::optional<std::string>& CurrentFolder() const { return m_currentFolder; }

private:
    CListModel& m_model;
    unsigned m_generation = 0;
    bool m_fullPass = false;
    bool m_dropped = false;
    bool m_tree = false;     // the whole tree under the folder is shown
    bool m_walking = false;  // and its walk is not over yet
    bool m_stopped = false;
    std::optional<std::string> m_currentFolder;  // the folder shown; none for dropped files
    std::vector<std::string> m_folderSnapshot;
    // A deque: tens of thousands may wait behind a busy window, and a vector's growth would
    // move them all now and then.
    std::deque<ScanDone> m_pending;
    std::unordered_set<std::uint64_t> m_pendingNew;  // pending items that were not shown yet
    bool m_progressDue = false;                      // a progress text waits for the flush
};
