#include "filelist/window/tree_fill.h"

#include <chrono>
#include <utility>

#include "filelist/folder_walk.h"

namespace {

// A batch goes when it holds this many files or has waited this long: the first rows come at
// once, and later batches are few enough that each costs the window little.
constexpr size_t kBatchFiles = 1000;
constexpr auto kBatchWait = std::chrono::milliseconds(30);

}  // namespace

void CTreeFill::Start(QObject* list, unsigned generation, const std::string& folder,
                      const std::string& fileTypes) {
    Cancel();
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    // The list cancels the walk before its widget goes, so the pointer outlives the thread.
    QObject* receiver = list;
    m_thread = std::thread([receiver, generation, folder, fileTypes, cancel = m_cancel] {
        CFolderWalk walk(true, fileTypes);
        walk.keepEntries = true;  // the folder watch starts from them
        auto sent = std::chrono::steady_clock::now();
        walk.afterFolder = [&] {
            if (cancel->load()) return false;
            const auto now = std::chrono::steady_clock::now();
            if (walk.files.size() >= kBatchFiles ||
                (!walk.files.empty() && now - sent >= kBatchWait)) {
                TreeFilesNotice batch;
                batch.generation = generation;
                batch.files = std::exchange(walk.files, {});
                PostMessage(receiver, std::move(batch));
                sent = now;
            }
            return true;
        };
        walk.AddFolder(folder);
        if (cancel->load()) return;
        TreeFilesNotice last;
        last.generation = generation;
        last.files = std::move(walk.files);
        last.folders = std::move(walk.entries);
        last.problems = std::move(walk.problems);
        last.last = true;
        PostMessage(receiver, std::move(last));
    });
}

void CTreeFill::Cancel() {
    if (m_cancel) m_cancel->store(true);
    if (m_thread.joinable()) m_thread.join();
    m_cancel.reset();
}
