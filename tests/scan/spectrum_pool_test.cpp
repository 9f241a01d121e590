// The spectrum pool: every answer as the library gives it for the file, on one thread or many;
// a stop or a new pass ends the files being decoded and drops what was queued, and nothing of
// the pass before reaches the list afterwards; a pool that goes while busy ends its threads.

#include "scan/spectrum_pool.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/spectrum/encoder_facts.h"
#include "tests/support/temp_folder.h"

namespace {

class AnswerRecorder : public QObject {
public:
    std::vector<SpectrumDone> answers;

    bool event(QEvent* e) override {
        if (e->type() != CMessageEvent::eventType()) return QObject::event(e);
        if (auto done = static_cast<CMessageEvent*>(e)->Take<SpectrumDone>())
            answers.push_back(std::move(*done));
        return true;
    }
    // Delivers what the pool posted until `count` answers arrived; false when they never come.
    bool WaitFor(CSpectrumPool& pool, std::size_t count) {
        QElapsedTimer timer;
        timer.start();
        while (answers.size() < count && timer.elapsed() < 60000) {
            Deliver(pool);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return answers.size() >= count;
    }
    void Deliver(CSpectrumPool& pool) {
        // The pool posts under the receiver's lock: taking it orders every post made so far
        // before the delivery, where the thread sanitizer sees it (Qt's own locks it does not).
        pool.SetReceiver(this);
        QCoreApplication::sendPostedEvents(this);
    }
};

SpectrumJob JobFor(std::uint64_t id, const std::string& name) {
    const std::string path = SpectrumSetDir() + "/" + name;
    return SpectrumJob{id, path, 0, 0, LameTagLowpassHz(ReadBytes(path))};
}

const std::vector<std::string> kFiles = {"tones441-cbr320.mp3", "pluck480-96-to-V0.mp3",
                                         "cymbal441-v2.mp3",    "tones480-aac-to-320.mp3",
                                         "pluck441-cbr128.mp3", "cymbal480-128-to-320.mp3"};

TEST(SpectrumPool, EveryAnswerIsTheLibrarysOnOneThreadAndOnMany) {
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        AnswerRecorder recorder;
        CSpectrumPool pool(threads);
        pool.SetReceiver(&recorder);
        std::vector<SpectrumJob> jobs;
        for (std::size_t i = 0; i < kFiles.size(); ++i) jobs.push_back(JobFor(100 + i, kFiles[i]));
        const unsigned pass = pool.Start(jobs);
        ASSERT_TRUE(recorder.WaitFor(pool, kFiles.size()));
        std::map<std::uint64_t, const SpectrumDone*> byId;
        for (const SpectrumDone& done : recorder.answers) {
            EXPECT_EQ(done.pass, pass);
            EXPECT_TRUE(byId.emplace(done.nId, &done).second) << "twice: " << done.nId;
        }
        for (std::size_t i = 0; i < kFiles.size(); ++i) {
            SCOPED_TRACE(kFiles[i]);
            ASSERT_EQ(byId.count(100 + i), 1u);
            const SpectrumDone& done = *byId.at(100 + i);
            // The library called directly, the expected cut-off read from the file's own tag.
            const std::string path = SpectrumSetDir() + "/" + kFiles[i];
            const SpectrumAnalysis analysis = AnalyseSpectrumFile(path);
            ASSERT_TRUE(analysis.decoded && analysis.cliff.found);
            const SpectrumJudgement direct =
                JudgeSpectrum(analysis, ExpectedCutoffForFile(path, analysis));
            ASSERT_TRUE(done.cutoffHz.has_value());
            EXPECT_EQ(*done.cutoffHz, analysis.cliff.cutoffHz);
            EXPECT_EQ(done.judgement.verdict, direct.verdict);
            EXPECT_EQ(done.judgement.sourceKbps, direct.sourceKbps);
            EXPECT_EQ(done.judgement.expectedCutoffHz, direct.expectedCutoffHz);
            EXPECT_EQ(done.judgement.confidence, direct.confidence);
            EXPECT_EQ(done.judgement.reasons, direct.reasons);
        }
    }
}

TEST(SpectrumPool, AFileThatDoesNotDecodeIsNotConclusiveWithTheReason) {
    AnswerRecorder recorder;
    CSpectrumPool pool(2);
    pool.SetReceiver(&recorder);
    TempFolder temp;
    const std::string text = temp.Path() + "/not audio.mp3";
    WriteBytes(text, std::string(5000, 'x'));
    pool.Start({SpectrumJob{1, text, 320, 44100, 0},
                SpectrumJob{2, SpectrumSetDir() + "/no such file.mp3", 320, 44100, 0}});
    ASSERT_TRUE(recorder.WaitFor(pool, 2));
    for (const SpectrumDone& done : recorder.answers) {
        SCOPED_TRACE(done.nId);
        EXPECT_FALSE(done.cutoffHz.has_value());
        EXPECT_EQ(done.judgement.verdict, SpectrumVerdict::Inconclusive);
        ASSERT_FALSE(done.judgement.reasons.empty());
        EXPECT_EQ(done.judgement.reasons.front().rfind("not decoded: ", 0), 0u)
            << done.judgement.reasons.front();
    }
}

// A stand-in for the analysis: each file is "decoded" until the pool says to stop or the test
// lets it end; it records which files it was given and how many are still running.
class HeldMeasure {
public:
    CSpectrumPool::Measure Function() {
        return [this](const SpectrumJob& job, const std::function<bool()>& goOn) {
            {
                std::lock_guard lock(m_mutex);
                m_started.push_back(job.nId);
            }
            ++m_running;
            while (goOn() && !m_letEnd) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            SpectrumDone done;
            done.cutoffHz = 16000.0;
            --m_running;
            return done;
        };
    }
    std::vector<std::uint64_t> Started() {
        std::lock_guard lock(m_mutex);
        return m_started;
    }
    bool WaitUntilStarted(std::size_t count) {
        return WaitUntil([&] { return Started().size() >= count; });
    }
    bool WaitUntilNoneRuns() {
        return WaitUntil([&] { return m_running == 0; });
    }
    void LetEnd() { m_letEnd = true; }

private:
    template <class Condition>
    static bool WaitUntil(Condition condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    std::mutex m_mutex;
    std::vector<std::uint64_t> m_started;
    std::atomic<int> m_running{0};
    std::atomic<bool> m_letEnd{false};
};

std::vector<SpectrumJob> Jobs(std::uint64_t first, int count) {
    std::vector<SpectrumJob> jobs;
    for (int i = 0; i < count; ++i)
        jobs.push_back(SpectrumJob{first + std::uint64_t(i), "f" + std::to_string(i), 0, 0, 0});
    return jobs;
}

// A pool over the held stand-in, its answers recorded.
struct HeldPool {
    explicit HeldPool(int threads) : pool(threads, measure.Function()) {
        pool.SetReceiver(&recorder);
    }
    HeldMeasure measure;
    AnswerRecorder recorder;
    CSpectrumPool pool;
};

TEST(SpectrumPool, StopEndsTheFilesBeingDecodedAndDropsTheQueue) {
    HeldPool held(2);
    auto& [measure, recorder, pool] = held;
    pool.Start(Jobs(1, 10));
    ASSERT_TRUE(measure.WaitUntilStarted(2));
    pool.Stop();
    ASSERT_TRUE(measure.WaitUntilNoneRuns()) << "the files being decoded end at once";
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    recorder.Deliver(pool);
    EXPECT_TRUE(recorder.answers.empty()) << "nothing of a stopped pass is posted";
    EXPECT_EQ(measure.Started().size(), 2u) << "the queued files were dropped";
}

TEST(SpectrumPool, ANewPassEndsTheOneBeforeAndOnlyItsAnswersArrive) {
    HeldPool held(1);
    auto& [measure, recorder, pool] = held;
    const unsigned first = pool.Start(Jobs(1, 3));
    ASSERT_TRUE(measure.WaitUntilStarted(1));
    const unsigned second = pool.Start(Jobs(50, 2));
    EXPECT_NE(first, second);
    // The first pass's file ended when the new pass came; the new pass's first file is held.
    ASSERT_TRUE(measure.WaitUntilStarted(2));
    measure.LetEnd();
    ASSERT_TRUE(recorder.WaitFor(pool, 2));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    recorder.Deliver(pool);
    ASSERT_EQ(recorder.answers.size(), 2u);
    for (const SpectrumDone& done : recorder.answers) {
        EXPECT_EQ(done.pass, second);
        EXPECT_GE(done.nId, 50u);
    }
    // The first pass's file in progress, then the new pass's files: its queue was dropped.
    EXPECT_EQ(measure.Started(), (std::vector<std::uint64_t>{1, 50, 51}));
}

TEST(SpectrumPool, APoolThatGoesWhileBusyEndsItsThreads) {
    HeldMeasure measure;
    AnswerRecorder recorder;
    {
        CSpectrumPool pool(3, measure.Function());
        pool.SetReceiver(&recorder);
        pool.Start(Jobs(1, 8));
        ASSERT_TRUE(measure.WaitUntilStarted(3));
    }
    EXPECT_TRUE(measure.WaitUntilNoneRuns());
    QCoreApplication::sendPostedEvents(&recorder);  // after the join: every post is seen
    EXPECT_TRUE(recorder.answers.empty());
}

TEST(SpectrumPool, AnEmptyPassAndAStopBeforeAnyPassDoNothing) {
    AnswerRecorder recorder;
    CSpectrumPool pool(2);
    pool.SetReceiver(&recorder);
    pool.Stop();
    EXPECT_EQ(pool.Pass(), 0u);
    EXPECT_NE(pool.Start({}), 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    recorder.Deliver(pool);
    EXPECT_TRUE(recorder.answers.empty());
}

}  // namespace
