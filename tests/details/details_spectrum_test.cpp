// The details worker's spectrum: decoded after the scan's last report, posted as it fills and
// then finished with the figures of the verdict, the same picture the scanner draws; a stop
// request in the middle of the decode ends it without a finished picture. Updates are read only
// once the worker has ended, or through a lock of the test's own: Qt's queue hides its own
// locking from the thread checker.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "details/details_thread.h"
#include "spectrum/spectrogram_picture.h"
#include "tests/details/spectrum_files.h"

namespace {

constexpr int kPartial = 100, kFinished = 101;

// Every update in order: the scan's kinds, kPartial and kFinished for the spectrum's.
class CReceiver : public QObject {
public:
    std::vector<int> kinds;
    std::vector<DetailsSpectrumUpdate> spectrum;

protected:
    bool event(QEvent* e) override {
        if (e->type() != CMessageEvent::eventType()) return QObject::event(e);
        auto* m = static_cast<CMessageEvent*>(e);
        if (const DetailsUpdate* update = m->Peek<DetailsUpdate>()) kinds.push_back(update->kind);
        if (std::optional<DetailsSpectrumUpdate> s = m->Take<DetailsSpectrumUpdate>()) {
            kinds.push_back(s->finished ? kFinished : kPartial);
            spectrum.push_back(std::move(*s));
        }
        return true;
    }
};

TEST(DetailsSpectrum, DecodedAfterTheScanPostedAsItFillsThenFinished) {
    const std::string path = tavlero_test::LameNoiseFile("details_spectrum_128.mp3", 8, "-b 128");
    if (path.empty()) GTEST_SKIP() << "sox or lame is missing";
    CReceiver receiver;
    CDetailsThread worker(path);
    worker.DecodeSpectrumAfterScan();
    worker.Start(&receiver);
    ASSERT_TRUE(worker.WaitDone(-1));
    QCoreApplication::sendPostedEvents(&receiver);

    // The scan's reports come first, whole, then the spectrum's, the finished one last.
    ASSERT_GE(receiver.kinds.size(), 3u);
    EXPECT_EQ(receiver.kinds.back(), kFinished);
    const auto integrity = std::find(receiver.kinds.begin(), receiver.kinds.end(),
                                     static_cast<int>(kDetailsIntegrity));
    ASSERT_NE(integrity, receiver.kinds.end());
    for (auto k = receiver.kinds.begin(); k != integrity; ++k) EXPECT_EQ(*k, kDetailsProgress);
    for (auto k = integrity + 1; k + 1 != receiver.kinds.end(); ++k) EXPECT_EQ(*k, kPartial);
    const SpectrogramLayout layout = LayoutSpectrogram(kSpectrogramColumns, kSpectrogramRows);
    for (const DetailsSpectrumUpdate& u : receiver.spectrum) {
        EXPECT_EQ(u.picture.width, layout.width);
        EXPECT_EQ(u.picture.height, layout.height);
    }

    const DetailsSpectrumUpdate& last = receiver.spectrum.back();
    const SpectrumSummary& s = last.summary;
    EXPECT_TRUE(s.decoded);
    EXPECT_EQ(s.judgement.verdict, SpectrumVerdict::Consistent);
    EXPECT_TRUE(s.expectedFromTag);
    EXPECT_EQ(s.expectedCutoffHz, 17000.0);  // lame's low-pass for 128 kbit/s, from its tag
    ASSERT_TRUE(s.cutoffHz.has_value());
    EXPECT_NEAR(*s.cutoffHz, 17000.0, 500.0);
    // The scanner's picture of the same file: the same analysis drawn by the same code.
    SpectrumOptions options;
    options.gridColumns = kSpectrogramColumns;
    options.gridRows = kSpectrogramRows;
    const RgbPicture scanner =
        RenderAnalysedSpectrogram(AnalyseSpectrumFile(path, options), s.expectedCutoffHz);
    EXPECT_TRUE(last.picture.rgb == scanner.rgb);
}

TEST(DetailsSpectrum, AGivenResultIsOnlyDecoded) {
    const std::string path = tavlero_test::LameNoiseFile("details_spectrum_only.mp3", 3, "-b 192");
    if (path.empty()) GTEST_SKIP() << "sox or lame is missing";
    Mp3Result known{};
    known.sampleRate = 44100;
    known.avgBitrate = 192;
    CReceiver receiver;
    CDetailsThread worker(path);
    worker.MarkDone();  // as a window given a result does
    worker.StartSpectrumOnly(&receiver, known, 0);
    EXPECT_TRUE(worker.Started());
    ASSERT_TRUE(worker.WaitDone(-1));
    QCoreApplication::sendPostedEvents(&receiver);
    ASSERT_FALSE(receiver.kinds.empty());
    for (int kind : receiver.kinds) EXPECT_TRUE(kind == kPartial || kind == kFinished) << kind;
    const SpectrumSummary& s = receiver.spectrum.back().summary;
    EXPECT_FALSE(s.expectedFromTag);
    EXPECT_EQ(s.expectedCutoffHz, ExpectedCutoffHz(192, 44100, 0));
    EXPECT_EQ(s.bitrateKbps, 192);
}

// Minutes of audio: the stop comes while it decodes, seen from the decode itself (the
// updates reach this thread under a lock of its own, not through Qt's queue), and ends it
// within a block, without a finished picture.
TEST(DetailsSpectrum, AStopInTheMiddleOfTheDecodeEndsItWithoutAFinishedPicture) {
    const std::string path = tavlero_test::LongLameFile("details_spectrum_long.mp3", 30);
    if (path.empty()) GTEST_SKIP() << "sox or lame is missing";
    Mp3Result result{};
    result.sampleRate = 44100;
    result.avgBitrate = 128;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<DetailsSpectrumUpdate> updates;
    std::atomic<bool> stop{false};
    std::thread decode([&] {
        DecodeDetailsSpectrum(
            path, result, 0,
            [&](DetailsSpectrumUpdate u) {
                const std::lock_guard<std::mutex> lock(mutex);
                updates.push_back(std::move(u));
                changed.notify_all();
            },
            [&] { return stop.load(); });
    });
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return !updates.empty(); });
    }
    stop = true;
    decode.join();
    ASSERT_FALSE(updates.empty());
    for (const DetailsSpectrumUpdate& u : updates) EXPECT_FALSE(u.finished);
    EXPECT_LT(updates.back().share, 0.9);
    EXPECT_GT(updates.front().share, 0.0);
}

// Stopped at any point, by a request or by its end with the window's, the worker posts no
// finished picture afterwards and has ended.
TEST(DetailsSpectrum, AStoppedWorkerEndsWithoutAFinishedPicture) {
    const std::string path = tavlero_test::LongLameFile("details_spectrum_stopped.mp3", 30);
    if (path.empty()) GTEST_SKIP() << "sox or lame is missing";
    for (int waitMs : {0, 50, 300}) {
        for (bool destroy : {false, true}) {
            CReceiver receiver;
            auto worker = std::make_unique<CDetailsThread>(path);
            worker->DecodeSpectrumAfterScan();
            worker->Start(&receiver);
            std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
            if (destroy) {
                worker.reset();  // as when the program ends: stops and waits in its destructor
            } else {
                EXPECT_TRUE(worker->Stop(-1));
                EXPECT_TRUE(worker->IsDone());
            }
            QCoreApplication::sendPostedEvents(&receiver);
            EXPECT_EQ(std::count(receiver.kinds.begin(), receiver.kinds.end(), kFinished), 0)
                << waitMs;
        }
    }
}

}  // namespace
