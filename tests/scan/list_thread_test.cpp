// The list scan worker's rules, over a fake file scan.

#include "scan/list_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "engine/scan_error.h"
#include "platform/runtime/app_paths.h"
#include "scan/thread_alert.h"
#include "tests/scan/fake_files.h"
#include "tests/scan/scan_test_support.h"
#include "tests/support/fake_platform_services.h"

namespace {

std::vector<ScanItem> Items(const std::vector<std::pair<std::uint64_t, std::string>>& idsAndPaths) {
    std::vector<ScanItem> items;
    for (const auto& [id, path] : idsAndPaths) {
        ScanItem item;
        item.nId = id;
        item.strPath = path;
        items.push_back(std::move(item));
    }
    return items;
}

class ListThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_configDir = UsePrivateConfigDir();
        ASSERT_FALSE(m_configDir.empty());
        g_bLogging = 0;
        m_services = std::make_unique<tavlero_test::CFakePlatformServices>();
        m_services->alert = [this](const std::string& text) {
            std::lock_guard lock(m_alertMutex);
            m_alerts.push_back(text);
        };
    }
    void TearDown() override {
        g_bLogging = 0;
        // m_alerts and its mutex are declared after the services and so destroyed before them.
        // Resetting here drops the alert lambda, which uses both, while they still exist.
        m_services.reset();
    }

    // The worker may already be running when this returns, but it has no batch yet. The abort
    // pointer is set without a lock, so it and the list window must be in place before the first
    // PostItems. The pointer aims into the worker's state; a "long" file waits on it.
    std::unique_ptr<CListThread> MakeThread(bool start = true) {
        auto t = std::make_unique<CListThread>(start, FakeScan(m_fake));
        m_fake->abort = &t->State().m_hAbort;
        t->SetListWindow(&m_list);
        return t;
    }
    std::vector<std::string> Alerts() {
        std::lock_guard lock(m_alertMutex);
        return m_alerts;
    }

    std::shared_ptr<FakeFiles> m_fake = std::make_shared<FakeFiles>();
    NoticeRecorder m_list;
    std::string m_configDir;
    std::unique_ptr<tavlero_test::CFakePlatformServices> m_services;

private:
    std::mutex m_alertMutex;
    std::vector<std::string> m_alerts;
};

TEST_F(ListThreadTest, ABatchOfGoodFilesGivesOneNoticeEachInOrderOnlyTheLastFlagged) {
    auto t = MakeThread();
    ASSERT_TRUE(t->PostItems(
        0xBEEF, 1000, Items({{11, "good/a"}, {22, "good/b"}, {33, "good/c"}, {44, "good/d"}})));
    WaitUntilDrained(*t);
    const auto& notices = m_list.Deliver();
    ASSERT_EQ(notices.size(), 4u);
    const std::uint64_t ids[] = {11, 22, 33, 44};
    for (size_t i = 0; i < notices.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(notices[i].message, UWM_SCANDONE);
        EXPECT_EQ(notices[i].mark, NoticeMark(0xBEEFu, i == 3));
        EXPECT_EQ(notices[i].id, ids[i]);
        ASSERT_TRUE(notices[i].done.has_value());
        EXPECT_EQ(notices[i].done->nId, ids[i]);
        EXPECT_EQ(notices[i].done->texts.encoder, "Lame 3.99");
        EXPECT_EQ(notices[i].done->result.frames, 100);
    }
    for (const FakeCall& call : m_fake->Calls()) {
        EXPECT_EQ(call.frameLimit, 1000);
        EXPECT_TRUE(call.readAllUnknown) << "read again when unknown: on by default";
        EXPECT_FALSE(call.monoQuality) << "mono rule: off by default";
        // Scans run on the worker's own thread, not on the one that posts.
        EXPECT_EQ(call.thread, t->ThreadId());
    }
    EXPECT_EQ(m_fake->Paths(), (std::vector<std::string>{"good/a", "good/b", "good/c", "good/d"}));
}

TEST_F(ListThreadTest, TheRequestCarriesGenerationAndLimitSeparately) {
    // Both numbers are cut to their low 16 bits: generation 0x10002 comes back as 2 and limit
    // 0x10003 reaches the scan as 3. Each case is a batch of one, so each notice has the last
    // flag.
    struct Case {
        unsigned generation, limit;
    } cases[] = {{0, 0}, {1, 1000}, {0xFFFF, 0xFFFF}, {0x10002, 0x10003}};
    auto t = MakeThread();
    for (const Case& c : cases) {
        ASSERT_TRUE(t->PostItems(c.generation, c.limit, Items({{1, "good/x"}})));
    }
    WaitUntilDrained(*t);
    const auto& notices = m_list.Deliver();
    const auto calls = m_fake->Calls();
    ASSERT_EQ(notices.size(), std::size(cases));
    ASSERT_EQ(calls.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(notices[i].mark, NoticeMark(cases[i].generation & 0xFFFF, true));
        EXPECT_EQ(calls[i].frameLimit, static_cast<int>(cases[i].limit & 0xFFFF))
            << "0 stays 0: the scan itself reads every frame then";
    }
}

// Each kind of file as the first of two items, with the item's previous state to show what a
// notice keeps.
struct OutcomeCase {
    // The part before the slash picks the fake's behaviour and also names the test.
    const char* path;
    int message;          // notice for the first item; 0: none
    const char* encoder;  // texts in the UWM_SCANDONE, when there is one
    const char* modeText;
    const char* framesText;
    int quality;
    int duration;
    int frames;
};

// gtest finds this by argument-dependent lookup and prints the path in its messages; without it
// the struct would appear as raw bytes.
void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.path; }

class ListThreadOutcomeTest : public ListThreadTest,
                              public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(ListThreadOutcomeTest, OneItem) {
    const OutcomeCase& c = GetParam();
    auto items = Items({{7, c.path}, {8, "good/after"}});
    // These values differ from what the fake writes for a good file (100 frames, duration 5), so
    // each check can tell a kept value from a new one. The good file placed second shows that the
    // worker goes on whatever became of the first.
    items[0].result.frames = 77;
    items[0].result.duration = 99;
    items[0].result.sampleRate = 44100;
    items[0].texts.encoder = "old encoder";
    items[0].texts.modeText = "stereo";
    items[0].texts.framesText = "77";
    items[0].texts.durationText = "00:01:39";
    items[0].texts.frequencyText = "44100";
    items[0].texts.quality = 1;
    auto t = MakeThread();
    ASSERT_TRUE(t->PostItems(3, 1000, std::move(items)));
    WaitUntilDrained(*t);
    const auto& notices = m_list.Deliver();
    ASSERT_EQ(notices.size(), 2u);
    const RecordedNotice& n = notices[0];
    EXPECT_EQ(n.message, c.message);
    if (c.message == UWM_BADFILE) {
        EXPECT_EQ(n.id, 7u);
        EXPECT_FALSE(n.done.has_value());
    } else {
        EXPECT_EQ(n.mark, NoticeMark(3, false));
        ASSERT_TRUE(n.done.has_value());
        const Mp3Texts& texts = n.done->texts;
        EXPECT_EQ(texts.encoder, c.encoder);
        EXPECT_EQ(texts.modeText, c.modeText);
        EXPECT_EQ(texts.framesText, c.framesText);
        EXPECT_EQ(texts.quality, c.quality);
        EXPECT_EQ(n.done->result.duration, c.duration);
        EXPECT_EQ(n.done->result.frames, c.frames);
        // The dashes mark a scan that threw. The worker overwrites encoder, mode, bitrate and size
        // and zeroes quality and duration; frames stay as the scan left them. So "throw" shows 3,
        // written by the fake before it threw, and "nomem" keeps 77, while the frame text is "77"
        // in both.
        if (std::string(c.encoder) == "--") {
            EXPECT_EQ(texts.bitrateText, "--");
            EXPECT_EQ(texts.sizeText, "--");
            EXPECT_EQ(texts.durationText, "00:01:39") << "other texts stay as they were";
            EXPECT_EQ(texts.frequencyText, "44100");
            EXPECT_EQ(n.done->result.sampleRate, 44100);
        }
    }
    EXPECT_EQ(notices[1].message, UWM_SCANDONE);
    EXPECT_EQ(notices[1].mark, NoticeMark(3, true));
    EXPECT_EQ(notices[1].id, 8u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ListThreadOutcomeTest,
    ::testing::Values(
        OutcomeCase{"good/a", UWM_SCANDONE, "Lame 3.99", "joint stereo", "100", 2, 5, 100},
        OutcomeCase{"notmp3/a", UWM_BADFILE, "", "", "", 0, 0, 0},
        OutcomeCase{"noopen/a", UWM_BADFILE, "", "", "", 0, 0, 0},
        // The engine gave up: completed with the failure marks, the rest as the scan left it.
        OutcomeCase{"throw/a", UWM_SCANDONE, "--", "--", "77", 0, 0, 3},
        OutcomeCase{"nomem/a", UWM_SCANDONE, "--", "--", "77", 0, 0, 77},
        // Nothing read (empty stream): completed, the texts it had are kept.
        OutcomeCase{"stopped/a", UWM_SCANDONE, "old encoder", "stereo", "77", 1, 99, 77}),
    [](const ::testing::TestParamInfo<OutcomeCase>& info) {
        // gtest allows only letters, digits and underscores in these names and wants them unique,
        // so the slash and what follows are cut off. A second case from the same folder would need
        // another way of naming.
        const std::string path = info.param.path;
        return path.substr(0, path.find('/'));
    });

TEST_F(ListThreadTest, ABatchEndingWithABadFileSendsNoLastFlag) {
    auto t = MakeThread();
    // The last flag rides on a completion, so a batch whose last file is bad ends with no flagged
    // notice, and an empty batch sends nothing at all. Whoever receives the notices cannot wait
    // for a flag to know that a batch is over.
    ASSERT_TRUE(t->PostItems(9, 0, Items({{1, "good/a"}, {2, "notmp3/b"}})));
    ASSERT_TRUE(t->PostItems(9, 0, Items({{3, "noopen/c"}})));
    ASSERT_TRUE(t->PostItems(9, 0, {}));
    WaitUntilDrained(*t);
    const auto& notices = m_list.Deliver();
    ASSERT_EQ(notices.size(), 3u);
    EXPECT_EQ(notices[0].message, UWM_SCANDONE);
    EXPECT_EQ(notices[0].mark, NoticeMark(9, false));
    EXPECT_EQ(notices[1].message, UWM_BADFILE);
    EXPECT_EQ(notices[1].id, 2u);
    EXPECT_EQ(notices[2].message, UWM_BADFILE);
    EXPECT_EQ(notices[2].id, 3u);
}

// A request under the worker's id with a payload the worker does not take.
struct NotAScanRequest {
    // The same message id as a real scan request, so the message looks like one to the worker
    // until the type of its payload is checked.
    static constexpr int kMessage = UWM_PROCESSITEMS;
    std::string text;
};

TEST_F(ListThreadTest, ARequestWithoutItemsIsHarmless) {
    auto t = MakeThread();
    ASSERT_TRUE(t->Post(ScanRequest(1, 1000, {})));
    ASSERT_TRUE(t->Post(NotAScanRequest{"x"}));
    ASSERT_TRUE(t->PostItems(1, 1000, {}));
    // The one real batch comes last: its notice shows that the worker survived the three requests
    // before it, none of which may send anything.
    ASSERT_TRUE(t->PostItems(2, 1000, Items({{5, "good/a"}})));
    WaitUntilDrained(*t);
    const auto& notices = m_list.Deliver();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].mark, NoticeMark(2, true));
}

TEST_F(ListThreadTest, LogLinesFollowEachItemExactly) {
    g_bLogging = 1;
    auto t = MakeThread();
    // The four items tell the log paths apart. A bad file stops short of the posting line. A
    // thrown Mp3Error logs its text, whose own line break plus the log's gives the empty line;
    // bad_alloc skips that entry and leaves only the unspecified one.
    ASSERT_TRUE(t->PostItems(
        1, 1000, Items({{1, "good/x"}, {2, "throw/y"}, {3, "notmp3/z"}, {4, "nomem/w"}})));
    WaitUntilDrained(*t);
    const std::string expected =
        "CListThread::OnProcessMulti\n"
        "CListThread::OnProcess\n"
        "CListThread::OnProcess good/x\n"
        "CListThread::DoProcess\n"
        "CListThread::OnProcessMulti posting message \n"
        "CListThread::OnProcess\n"
        "CListThread::OnProcess throw/y\n"
        "CListThread::DoProcess\n"
        "CListThread::SetupItem exception in CMp3File::ProcessFrames "
        "Cannot find valid mp3 header, scanning failed\n\n"
        "CListThread::OnProcess unspecified exception \n"
        "CListThread::OnProcessMulti posting message \n"
        "CListThread::OnProcess\n"
        "CListThread::OnProcess notmp3/z\n"
        "CListThread::DoProcess\n"
        "CListThread::OnProcess\n"
        "CListThread::OnProcess nomem/w\n"
        "CListThread::DoProcess\n"
        "CListThread::OnProcess unspecified exception \n"
        "CListThread::OnProcessMulti posting message \n";
    EXPECT_EQ(ReadBytes(LogFilePath()), expected);
}

TEST_F(ListThreadTest, NothingIsLoggedWithLoggingOff) {
    auto t = MakeThread();
    ASSERT_TRUE(t->PostItems(1, 1000, Items({{1, "good/x"}, {2, "throw/y"}, {3, "notmp3/z"}})));
    WaitUntilDrained(*t);
    struct stat st;
    EXPECT_NE(::stat(LogFilePath().c_str(), &st), 0) << "no log file is created";
    EXPECT_EQ(m_list.Deliver().size(), 3u);
}

TEST_F(ListThreadTest, SettingsChangedDuringAFileApplyFromTheNextFile) {
    auto t = MakeThread();
    CListThread* raw = t.get();
    // Runs on the worker's thread inside the first scan, after the fake has noted its arguments.
    // The hook is not guarded by a lock, so it is set before the batch is posted. The first call
    // keeps the options it began with; the second sees both changes.
    m_fake->onScan = [raw](const std::string& path) {
        if (path == "good/first") {  // the options were applied while this file was read
            raw->SetReadAllUnknown(0);
            raw->SetMonoQuality(1);
        }
    };
    ASSERT_TRUE(t->PostItems(1, 1000, Items({{1, "good/first"}, {2, "good/second"}})));
    WaitUntilDrained(*t);
    const auto calls = m_fake->Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[0].readAllUnknown);
    EXPECT_FALSE(calls[0].monoQuality);
    EXPECT_FALSE(calls[1].readAllUnknown);
    EXPECT_TRUE(calls[1].monoQuality);
}

TEST_F(ListThreadTest, StopDuringABatchEndsItAfterTheCurrentFileAndDropsQueuedBatches) {
    auto t = MakeThread();
    ASSERT_TRUE(
        t->PostItems(1, 1000, Items({{1, "good/1"}, {2, "long/2"}, {3, "good/3"}, {4, "good/4"}})));
    ASSERT_TRUE(t->PostItems(1, 1000, Items({{5, "good/5"}})));
    // Without this wait Stop could arrive before long/2 has begun, and the list of files read
    // would depend on timing.
    m_fake->entered.Wait();
    t->Stop();
    // Stop returned: the long file noticed the abort, nothing after it was read.
    EXPECT_EQ(m_fake->Paths(), (std::vector<std::string>{"good/1", "long/2"}));
    EXPECT_TRUE(t->State().IdleWithNoRequestWaiting());
    {
        const auto& notices = m_list.Deliver();
        ASSERT_EQ(notices.size(), 1u) << "no notice for the stopped item, none for the rest";
        EXPECT_EQ(notices[0].id, 1u);
        EXPECT_FALSE(notices[0].mark.second);
    }

    // The next fill runs in full.
    ASSERT_TRUE(t->PostItems(2, 1000, Items({{6, "good/6"}, {7, "good/7"}})));
    WaitUntilDrained(*t);
    const auto& notices = m_list.Deliver();
    // The recorder still holds the notice of good/1, so the two new ones are at indexes 1 and 2.
    ASSERT_EQ(notices.size(), 3u);
    EXPECT_EQ(notices[1].id, 6u);
    EXPECT_EQ(notices[2].id, 7u);
    EXPECT_EQ(notices[2].mark, NoticeMark(2, true));
    EXPECT_EQ(m_fake->Paths().back(), "good/7");
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(ListThreadTest, ABatchNotYetTakenWhenStopBeginsIsDroppedAfterAtMostOneItem) {
    // The worker is created but not started, so the batch is certain to be still queued when Stop
    // begins.
    auto t = MakeThread(false);
    ASSERT_TRUE(t->PostItems(1, 1000, Items({{1, "good/1"}, {2, "good/2"}, {3, "good/3"}})));
    // Stop gets a thread of its own so that this one can wait for the flush event and only then
    // start the worker, which thus finds the stop already under way.
    std::thread owner([&] { t->Stop(); });
    while (!t->State().m_hFlush.IsSet()) std::this_thread::yield();
    t->Start();
    owner.join();
    EXPECT_LE(m_fake->Calls().size(), 1u);
    EXPECT_TRUE(m_list.Deliver().empty()) << "no completion for a batch stopped before it began";

    ASSERT_TRUE(t->PostItems(2, 1000, Items({{4, "good/4"}, {5, "good/5"}})));
    WaitUntilDrained(*t);
    const auto& notices = m_list.Deliver();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[1].mark, NoticeMark(2, true));
}

TEST_F(ListThreadTest, AWorkerStuckInAFileAtDestructionIsReportedOnceAndPostsNothingMore) {
    auto t = MakeThread();
    // Keeps the state alive past the destruction of the list thread object, for the exit event the
    // test waits on afterwards.
    const auto shared = t->SharedState();
    ASSERT_TRUE(t->PostItems(1, 1000, Items({{1, "stuck/1"}, {2, "good/2"}})));
    m_fake->entered.Wait();
    t.reset();  // the list goes away without Stop: a second's wait, then the report
    EXPECT_EQ(Alerts(), (std::vector<std::string>{kListThreadBlockedText}));

    m_fake->release.Set();
    // Waiting for the exit makes the checks below final: no scan or notice can come after it.
    // good/2 is never read, since the batch ends with the stuck file.
    shared->m_hExited.Wait();
    EXPECT_TRUE(m_list.Deliver().empty()) << "the list is gone for the worker";
    EXPECT_EQ(m_fake->Paths(), (std::vector<std::string>{"stuck/1"}));
    EXPECT_EQ(Alerts().size(), 1u);
}

// The blocked box runs an event loop while the list is half destroyed: no notice may reach the
// list from then on, neither one already waiting in its queue nor one the worker posts while the
// box is up (here the stuck file lets go and the batch runs to its end during the box).
TEST_F(ListThreadTest, NoNoticeReachesTheListOnceItsDestructionHasBegun) {
    auto t = MakeThread();
    const auto shared = t->SharedState();
    ASSERT_TRUE(t->PostItems(1, 1000,
                             Items({{1, "good/1"}, {2, "stuck/2"}, {3, "good/3"}, {4, "good/4"}})));
    m_fake->entered.Wait();  // good/1 is done and its notice waits in the list's queue
    std::vector<size_t> deliveredDuringBox;
    // Replaces the fixture's alert, so Alerts() stays empty in this test. The box is played out
    // within t.reset(): the stuck file is released, the batch runs to its end, and then the list's
    // queue is delivered. The lambda uses locals by reference, so it must not be called once the
    // test has returned.
    m_services->alert = [&](const std::string&) {
        m_fake->release.Set();
        shared->m_hIdle.Wait();  // the batch has run to its end
        deliveredDuringBox.push_back(m_list.Deliver().size());
    };
    t.reset();
    // One entry means one box, and its zero covers both the notice of good/1 that was already
    // waiting and those of the files finished during the box.
    EXPECT_EQ(deliveredDuringBox, (std::vector<size_t>{0}));
    EXPECT_TRUE(m_list.Deliver().empty());
    shared->m_hExited.Wait();
    // good/3 and good/4 are read because the stuck file lets go while the box is up; in the test
    // above it lets go only after the destruction, and the rest is not read.
    EXPECT_EQ(m_fake->Paths(), (std::vector<std::string>{"good/1", "stuck/2", "good/3", "good/4"}));
}

TEST_F(ListThreadTest, DestroyingAnIdleOrStoppedWorkerIsQuiet) {
    { auto t = MakeThread(); }
    {
        auto t = MakeThread();
        ASSERT_TRUE(t->PostItems(1, 1000, Items({{1, "long/1"}, {2, "good/2"}})));
        m_fake->entered.Wait();
        t->Stop();
        const auto shared = t->SharedState();
        t.reset();
        // Checked without a wait: after a stop, the thread must have ended by the time the
        // destructor returns.
        EXPECT_TRUE(shared->m_hExited.IsSet());
    }
    EXPECT_TRUE(Alerts().empty());
    EXPECT_TRUE(m_list.Deliver().empty());
}

}  // namespace

// The report of each scan goes to the list with its result; the list asks every scan for the
// music CRC (the engine checks it only when the walk read every frame). A scan that throws
// leaves no half-made report behind.
TEST(ListThreadIntegrity, EachNoticeCarriesTheReportOfItsOwnScan) {
    ASSERT_FALSE(UsePrivateConfigDir().empty());
    // Counted on the worker's thread and read on the test's, hence atomic.
    std::atomic<int> withoutMusicCrc{0};
    IntegrityScanFunction scan = [&](const std::string& path, int, bool, bool, CMp3File::sink*,
                                     Mp3Result& result, Mp3Texts&, const IntegrityOptions& options,
                                     IntegrityReport& integrity) {
        if (!options.checkMusicCrc) ++withoutMusicCrc;
        // The report is filled in before the throw, so a leak of the half-made report would show
        // in the second notice.
        integrity.evidence = path;
        integrity.problems = {{"syncErrors", ProblemSeverity::Warning, "perte de synchro", 7}};
        if (path.rfind("throw/", 0) == 0) throw Mp3Error("bad");
        result.frames = 5;
        return ScanOutcome::Scanned;
    };
    // The recorder and the counter are declared before the thread object and so outlive it: the
    // worker posts to the one and the scan lambda counts in the other by reference.
    NoticeRecorder list;
    CListThread thread(true, std::move(scan));
    thread.SetListWindow(&list);
    ASSERT_TRUE(thread.PostItems(3, 0, Items({{1, "good/a"}, {2, "throw/b"}, {3, "good/c"}})));
    WaitUntilDrained(thread);
    const auto& notices = list.Deliver();
    ASSERT_EQ(notices.size(), 3u);
    for (const RecordedNotice& n : notices) ASSERT_TRUE(n.done.has_value());
    EXPECT_EQ(notices[0].done->integrity.evidence, "good/a");
    ASSERT_EQ(notices[0].done->integrity.problems.size(), 1u);
    EXPECT_EQ(notices[0].done->integrity.problems[0].offset, 7);
    EXPECT_TRUE(notices[1].done->integrity.evidence.empty());
    EXPECT_TRUE(notices[1].done->integrity.problems.empty());
    EXPECT_EQ(notices[2].done->integrity.evidence, "good/c");
    EXPECT_EQ(withoutMusicCrc.load(), 0);
    thread.SetListWindow(nullptr);
}
