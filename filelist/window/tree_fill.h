#pragma once
// The walk of a whole tree for the list, on a thread of its own: a hundred thousand files take
// a while to list, and the window must go on drawing meanwhile. The files go to the list in
// batches as they are found, so the first rows are scanned while the walk goes on.

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "filelist/folder_walk.h"
#include "platform/messages.h"

class QObject;

// One batch of the walk. The last one also carries every folder the walk read.
struct TreeFilesNotice {
    static constexpr int kMessage = UWM_TREEFILES;
    unsigned generation = 0;
    std::vector<std::string> files;
    std::vector<FolderEntries> folders;  // what each folder held, in the last batch only
    std::vector<std::string> problems;   // in the last batch only
    bool last = false;
};

class CTreeFill {
public:
    CTreeFill() = default;
    ~CTreeFill() { Cancel(); }
    CTreeFill(const CTreeFill&) = delete;
    CTreeFill& operator=(const CTreeFill&) = delete;

    // Walks `folder` and posts its batches to `list`, tagged with `generation`. A walk still
    // running is cancelled first.
    void Start(QObject* list, unsigned generation, const std::string& folder,
               const std::string& fileTypes);
    // Ends a walk at its next folder and waits for it; the batches it posted stay queued (their
    // generation tells them apart).
    void Cancel();

private:
    std::shared_ptr<std::atomic<bool>> m_cancel;
    std::thread m_thread;
};
