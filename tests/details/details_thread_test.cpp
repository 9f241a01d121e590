// The details worker: progress copies every 2000 frames and at the end, then the integrity
// report; the failure texts, the stop request, and no post once the window has gone.
#include "details/details_thread.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <filesystem>
#include <vector>

#include "engine/scan_error.h"
#include "engine/scan_file.h"
#include "frame_writer.h"

namespace {

class CReceiver : public QObject {
public:
    std::vector<Mp3Result> progress;
    std::vector<std::string> failures;
    std::vector<IntegrityReport> reports;
    std::vector<int> kinds;  // of every update, in order

protected:
    bool event(QEvent* e) override {
        if (e->type() != CMessageEvent::eventType()) return QObject::event(e);
        auto* m = static_cast<CMessageEvent*>(e);
        EXPECT_EQ(m->message(), UWM_DETAILSUPDATE);
        const DetailsUpdate* update = m->Peek<DetailsUpdate>();
        EXPECT_NE(update, nullptr);
        if (update) kinds.push_back(update->kind);
        if (update && update->kind == kDetailsIntegrity) reports.push_back(update->integrity);
        if (update && update->kind == kDetailsProgress) {
            EXPECT_TRUE(update->failure.empty());
            progress.push_back(update->result);
        }
        if (update && update->kind == kDetailsFailed) failures.push_back(update->failure);
        return true;
    }
};

std::string FramesFile(const std::string& name, int count) {
    return WriteTestFile(name, Frames(FrameSpec{}, count));
}

void RunToEnd(CDetailsThread& worker, CReceiver& receiver) {
    worker.Start(&receiver);
    ASSERT_TRUE(worker.WaitDone(-1));
    QCoreApplication::sendPostedEvents(&receiver);
}

TEST(DetailsThread, PostsAfterEvery2000FramesAndAtTheEnd) {
    const std::string path = FramesFile("details_4501.mp3", 4501);
    CReceiver receiver;
    CDetailsThread worker(path);
    // Started and then waited for without a stop request, so the scan runs to its end.
    worker.Start(&receiver);
    ASSERT_TRUE(worker.WaitDone(-1));
    QCoreApplication::sendPostedEvents(&receiver);
    ASSERT_EQ(receiver.progress.size(), 3u);
    EXPECT_EQ(receiver.progress[0].frames, 2000);
    EXPECT_EQ(receiver.progress[1].frames, 4000);
    EXPECT_EQ(receiver.progress[2].frames, 4500);  // the first frame is not counted
    EXPECT_TRUE(receiver.progress[2].allFramesRead);
    EXPECT_FALSE(receiver.progress[0].allFramesRead);
    EXPECT_TRUE(receiver.failures.empty());
}

// The report follows the last progress record, once, and is the report of the same walk as a
// scan with the integrity collector gives it.
TEST(DetailsThread, AScanReadToItsEndPostsItsIntegrityReportLast) {
    const std::string path = FramesFile("details_report.mp3", 2500);
    CReceiver receiver;
    CDetailsThread worker(path);
    RunToEnd(worker, receiver);
    EXPECT_EQ(receiver.kinds,
              (std::vector<int>{kDetailsProgress, kDetailsProgress, kDetailsIntegrity}));
    ASSERT_EQ(receiver.reports.size(), 1u);

    Mp3Result result{};
    Mp3Texts texts;
    IntegrityReport expected;
    IntegrityOptions options;
    options.checkMusicCrc = true;
    ASSERT_EQ(
        ScanFileWithIntegrity(path, 0, false, false, nullptr, result, texts, options, expected),
        ScanOutcome::Scanned);
    const IntegrityReport& got = receiver.reports[0];
    EXPECT_EQ(got.exact.audioFrames, expected.exact.audioFrames);
    EXPECT_EQ(got.exact.durationMs, expected.exact.durationMs);
    EXPECT_EQ(got.musicCrc, expected.musicCrc);
    EXPECT_EQ(got.lameTag.has_value(), expected.lameTag.has_value());
    EXPECT_EQ(got.problems.size(), expected.problems.size());
    EXPECT_EQ(got.evidence, expected.evidence);
}

TEST(DetailsThread, FailuresArePostedAsTextsForTheWindowToShow) {
    const std::string gone = TestDataDir() + "/details_deleted.mp3";
    FramesFile("details_deleted.mp3", 10);
    std::filesystem::remove(gone);
    const std::string noHeader = WriteTestFile("details_noise.mp3", Bytes(5000, 0x00));
    const struct {
        std::string path;
        std::string text;
    } cases[] = {
        {gone, "File not found:\r\n" + gone},
        {noHeader, kNoHeaderText},
        {TestDataDir(), "File not found:\r\n" + TestDataDir()},  // a folder is no file
    };
    for (const auto& c : cases) {
        CReceiver receiver;
        CDetailsThread worker(c.path);
        RunToEnd(worker, receiver);
        EXPECT_TRUE(worker.IsDone());
        EXPECT_TRUE(receiver.progress.empty()) << c.path;
        ASSERT_EQ(receiver.failures.size(), 1u) << c.path;
        EXPECT_EQ(receiver.failures[0], c.text);
        EXPECT_TRUE(receiver.reports.empty()) << c.path;
    }
}

TEST(DetailsThread, EmptyFileEndsWithoutAnyNotice) {
    const std::string path = WriteTestFile("details_empty.mp3", Bytes{});
    CReceiver receiver;
    CDetailsThread worker(path);
    worker.Start(&receiver);
    ASSERT_TRUE(worker.WaitDone(-1));
    QCoreApplication::sendPostedEvents(&receiver);
    EXPECT_TRUE(receiver.progress.empty());
    EXPECT_TRUE(receiver.failures.empty());
    EXPECT_TRUE(receiver.reports.empty());
}

TEST(DetailsThread, StopRequestEndsTheScanAtItsNextReport) {
    const std::string path = FramesFile("details_stop.mp3", 4501);
    auto state = std::make_shared<CDetailsThread::State>(path);
    state->stop.Set();
    CReceiver receiver;
    state->Attach(&receiver);
    CDetailsThread::Run(state);  // on this thread: the first report sees the request
    QCoreApplication::sendPostedEvents(&receiver);
    EXPECT_TRUE(state->done.IsSet());
    EXPECT_TRUE(receiver.progress.empty());
    EXPECT_TRUE(receiver.reports.empty());  // a walk cut short has no report
}

TEST(DetailsThread, NothingReachesAWindowThatHasGone) {
    const std::string path = FramesFile("details_detached.mp3", 4501);
    auto state = std::make_shared<CDetailsThread::State>(path);
    CReceiver receiver;
    state->Attach(&receiver);
    state->Detach();
    CDetailsThread::Run(state);
    QCoreApplication::sendPostedEvents(&receiver);
    EXPECT_TRUE(receiver.progress.empty());
    EXPECT_TRUE(state->done.IsSet());
}

TEST(DetailsThread, ClosingDuringTheScanStopsEveryWorker) {
    const std::string path = FramesFile("details_many.mp3", 20001);
    // Several dialogs for the same file: independent workers, each stopped and waited for.
    std::vector<std::unique_ptr<CReceiver>> receivers;
    std::vector<std::unique_ptr<CDetailsThread>> workers;
    for (int i = 0; i < 4; ++i) {
        receivers.push_back(std::make_unique<CReceiver>());
        workers.push_back(std::make_unique<CDetailsThread>(path));
        workers.back()->Start(receivers.back().get());
    }
    for (auto& worker : workers) EXPECT_TRUE(worker->Stop(-1));
    for (auto& r : receivers) {
        QCoreApplication::sendPostedEvents(r.get());
        // A worker stops at a report, so what arrived is whole 2000-frame steps or the end.
        for (const Mp3Result& p : r->progress)
            EXPECT_TRUE(p.frames % 2000 == 0 || p.allFramesRead) << p.frames;
    }
    workers.clear();
}

TEST(DetailsThread, NeverStartedWorkerNeedsNoWait) {
    CDetailsThread worker("/nonexistent/never.mp3");
    EXPECT_FALSE(worker.Started());
    worker.MarkDone();
    EXPECT_TRUE(worker.IsDone());
    EXPECT_TRUE(worker.Stop(0));
}

}  // namespace
