// The list worker and details workers on the same files at the same time, with the log on (the
// one file both append to), the list stopping and refilling meanwhile. Run under the thread
// checker (label "threads"): any data race between the workers is a failure there.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "details/details_thread.h"
#include "engine/log.h"
#include "frame_writer.h"
#include "scan/list_thread.h"
#include "tests/scan/scan_test_support.h"

namespace {

class CDetailsReceiver : public QObject {
public:
    std::vector<Mp3Result> progress;
    std::vector<std::string> failures;

protected:
    bool event(QEvent* e) override {
        if (e->type() != CMessageEvent::eventType()) return QObject::event(e);
        auto* m = static_cast<CMessageEvent*>(e);
        if (const DetailsUpdate* update = m->Peek<DetailsUpdate>()) {
            if (update->kind == kDetailsProgress)
                progress.push_back(update->result);
            else if (update->kind == kDetailsFailed)
                failures.push_back(update->failure);
        }
        return true;
    }
};

std::vector<ScanItem> Request(const std::vector<std::string>& paths, std::uint64_t firstId) {
    std::vector<ScanItem> items;
    for (const std::string& path : paths) {
        ScanItem item;
        item.nId = firstId++;
        item.strPath = path;
        items.push_back(std::move(item));
    }
    return items;
}

TEST(WorkersTogether, ListAndDetailsWorkersScanTheSameFilesAlongsideEachOther) {
    ASSERT_FALSE(UsePrivateConfigDir().empty());
    g_bLogging = 1;  // both workers write sync-error lines to the one log

    // Long enough that the workers overlap; junk in the middle makes both log.
    std::vector<std::string> paths;
    for (int i = 0; i < 4; ++i) {
        Bytes bytes = Frames(FrameSpec{}, 5000 + 1000 * i);
        bytes.insert(bytes.begin() + 417 * 2500, 300, 0x55);
        paths.push_back(WriteTestFile("together_" + std::to_string(i) + ".mp3", bytes));
    }

    NoticeRecorder list;
    CListThread listThread(true);
    listThread.SetListWindow(&list);
    std::uint64_t nextId = 1;
    std::map<std::uint64_t, std::string> lastFill;
    std::vector<std::unique_ptr<CDetailsReceiver>> receivers;
    std::vector<std::unique_ptr<CDetailsThread>> details;
    for (int round = 0; round < 6; ++round) {
        // A fill; every other round the list stops it and fills again at once.
        std::vector<ScanItem> items = Request(paths, nextId);
        lastFill.clear();
        for (const ScanItem& item : items) lastFill[item.nId] = item.strPath;
        nextId += items.size();
        ASSERT_TRUE(listThread.PostItems(unsigned(round + 1), 0, std::move(items)));
        for (const std::string& path : paths) {
            receivers.push_back(std::make_unique<CDetailsReceiver>());
            details.push_back(std::make_unique<CDetailsThread>(path));
            details.back()->Start(receivers.back().get());
        }
        if (round % 2 == 0) listThread.Stop();
        // Some details windows close while their worker reads.
        if (round % 3 == 1) details[details.size() - 2]->Stop();
    }
    WaitUntilDrained(listThread);
    for (auto& d : details) ASSERT_TRUE(d->WaitDone(60000));
    auto& notices = list.Deliver();
    for (auto& r : receivers) QCoreApplication::sendPostedEvents(r.get());
    g_bLogging = 0;

    // The last fill was not stopped: every file of it is done, with the details' figures.
    std::map<std::string, Mp3Result> byList;
    for (const RecordedNotice& n : notices)
        if (n.message == UWM_SCANDONE && n.done && lastFill.count(n.done->nId))
            byList[lastFill[n.done->nId]] = n.done->result;
    ASSERT_EQ(byList.size(), paths.size());
    for (std::size_t i = 0; i < receivers.size(); ++i) {
        const CDetailsReceiver& r = *receivers[i];
        EXPECT_TRUE(r.failures.empty());
        if (r.progress.empty() || !r.progress.back().allFramesRead) continue;  // stopped early
        const Mp3Result& fromList = byList[details[i]->Path()];
        EXPECT_EQ(r.progress.back().frames, fromList.frames) << details[i]->Path();
        EXPECT_EQ(r.progress.back().syncErrors, fromList.syncErrors);
        EXPECT_GE(fromList.syncErrors, 1);
    }
}

}  // namespace
