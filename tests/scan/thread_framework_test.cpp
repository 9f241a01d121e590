// The worker thread framework over a probe worker whose requests can block on demand.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "scan/thread.h"
#include "scan/thread_alert.h"
#include "tests/scan/scan_test_support.h"
#include "tests/support/fake_platform_services.h"
#include "tests/support/live_count.h"

namespace {

using Command = std::uintptr_t;

// Request commands the probe understands.
constexpr Command kWaitForAbort = 0x7F0001;    // a long file: runs until the owner aborts
constexpr Command kWaitForRelease = 0x7F0002;  // a stuck file: ignores the abort until released
constexpr Command kEndLoop = 0x7F0003;         // asks the loop to end

using tavlero_test::Counted;

// The probe's request: its command and a live count, so a request never freed shows.
struct ProbeRequest {
    static constexpr int kMessage = UWM_PROCESSITEMS;
    // Any value other than the three constants above is a plain request that returns at once; the
    // tests use such numbers only to tell requests apart.
    Command command = 0;
    Counted counted;
};

// Messages the loop does not know.
struct UnknownMessage {
    static constexpr int kMessage = 1234;
};
// Unlike the message above, this number is one the program uses, but for notices to the list
// window and not for requests to a worker.
struct StrayNotice {
    static constexpr int kMessage = UWM_SCANDONE;
};

// What the test and the worker share. Both hold it by shared_ptr, so a worker that outlives its
// thread object can still use it. The mutex guards everything below it; the two events are used
// without it.
struct Probe {
    CEvent entered;
    CEvent release;
    std::mutex mutex;
    std::vector<Command> taken;
    // Grows in step with taken and threads: entry i of all three describes the same request.
    std::vector<bool> abortAtEntry;
    std::vector<std::thread::id> threads;
    // Counted at the end of a request, while taken grows at its start, so a request in progress
    // shows as taken but not yet returned.
    int returned = 0;

    std::vector<Command> Taken() {
        std::lock_guard lock(mutex);
        return taken;
    }
};

class ProbeWorker {
public:
    ProbeWorker(std::shared_ptr<CThreadState> state, std::shared_ptr<Probe> probe)
        : m_state(std::move(state)), m_probe(std::move(probe)) {}

    using Request = ProbeRequest;
    // Notes the request first, then blocks if the command says so. Returning 0 ends the worker's
    // loop and 1 keeps it going, so only kEndLoop stops it.
    int OnProcessMulti(ProbeRequest request) {
        const Command w = request.command;
        {
            // Held for the bookkeeping only. If it were still held during the waits below, Taken()
            // would block the test for as long as the request hangs.
            std::lock_guard lock(m_probe->mutex);
            m_probe->taken.push_back(w);
            // Sampled before any wait, so it tells whether the abort was already up when the
            // request began, not whether one came later.
            m_probe->abortAtEntry.push_back(m_state->m_hAbort.IsSet());
            m_probe->threads.push_back(std::this_thread::get_id());
        }
        if (w == kWaitForAbort) {
            m_probe->entered.Set();
            m_state->m_hAbort.Wait();
        } else if (w == kWaitForRelease) {
            m_probe->entered.Set();
            m_probe->release.Wait();
        }
        std::lock_guard lock(m_probe->mutex);
        ++m_probe->returned;
        return w == kEndLoop ? 0 : 1;
    }

private:
    std::shared_ptr<CThreadState> m_state;
    std::shared_ptr<Probe> m_probe;
};

class ProbeThread : public CThread<ProbeWorker> {
public:
    ProbeThread(bool start, std::shared_ptr<Probe> probe) : CThread(start, std::move(probe)) {}
    // Shutdown may run more than once: some tests call it themselves before this destructor does.
    ~ProbeThread() override { Shutdown(); }
};

class ThreadFrameworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The count is static and outlives each test, so it starts again from zero here.
        Counted::alive = 0;
        m_services = std::make_unique<tavlero_test::CFakePlatformServices>();
        m_services->alert = [this](const std::string& text) {
            std::lock_guard lock(m_alertMutex);
            m_alerts.push_back(text);
        };
    }
    // The alert hook uses m_alertMutex and m_alerts, which are declared after m_services and so
    // destroyed before it. Dropping the services here ends the hook while both still exist.
    void TearDown() override { m_services.reset(); }

    std::vector<std::string> Alerts() {
        std::lock_guard lock(m_alertMutex);
        return m_alerts;
    }
    bool PostRequest(CThreadBase& t, Command w) { return t.Post(ProbeRequest{w, {}}); }

    std::shared_ptr<Probe> m_probe = std::make_shared<Probe>();
    std::unique_ptr<tavlero_test::CFakePlatformServices> m_services;

private:
    std::mutex m_alertMutex;
    std::vector<std::string> m_alerts;
};

TEST_F(ThreadFrameworkTest, RequestsRunInOrderOnTheWorkerThreadAndOwnTheirPayload) {
    auto shared = std::shared_ptr<const CThreadState>();
    {
        ProbeThread t(true, m_probe);
        // Keeps the state readable after the thread object is gone, for the checks that follow the
        // inner scope.
        shared = t.SharedState();
        EXPECT_TRUE(t.IsRunning());
        EXPECT_TRUE(shared->m_hStarted.IsSet()) << "the loop is ready before construction returns";
        for (Command w = 1; w <= 5; ++w) ASSERT_TRUE(PostRequest(t, w));
        t.Post(UnknownMessage{});  // unknown messages are ignored
        t.Post(StrayNotice{});
        ASSERT_TRUE(PostRequest(t, 6));
        WaitUntilDrained(t);
        EXPECT_EQ(m_probe->Taken(), (std::vector<Command>{1, 2, 3, 4, 5, 6}));
        // Read without the lock: the worker is drained and nothing more is posted, so nobody
        // writes to the list.
        for (std::thread::id id : m_probe->threads) {
            EXPECT_EQ(id, t.ThreadId());
            EXPECT_NE(id, std::this_thread::get_id());
        }
        EXPECT_EQ(Counted::alive, 0) << "the worker frees every request it took";
        EXPECT_FALSE(shared->m_hAbort.IsSet());
    }
    EXPECT_TRUE(shared->m_hExited.IsSet()) << "destruction waits for the loop to end";
    EXPECT_EQ(shared->m_bRunning, 0);
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(ThreadFrameworkTest, StopOnAnIdleWorkerReturnsAtOnceAndTouchesNothing) {
    for (bool started : {false, true}) {
        SCOPED_TRACE(started ? "running worker" : "worker not started");
        ProbeThread t(started, m_probe);
        if (started) {
            PostRequest(t, 1);
            WaitUntilDrained(t);
        }
        // A worker that was never started cannot answer: Stop must not wait for it.
        t.Stop();
        t.Stop();
        EXPECT_FALSE(t.State().m_hAbort.IsSet());
        EXPECT_FALSE(t.State().m_hFlush.IsSet());
        EXPECT_TRUE(t.State().m_hIdle.IsSet());
        EXPECT_EQ(t.State().Waiting(), 0u) << "nothing posted";
    }
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(ThreadFrameworkTest, StopWaitsForTheRequestInProgressAndDropsTheQueue) {
    ProbeThread t(true, m_probe);
    ASSERT_TRUE(PostRequest(t, kWaitForAbort));
    // Makes sure the first request is in progress, not merely queued, before the next two are
    // posted behind it.
    m_probe->entered.Wait();
    ASSERT_TRUE(PostRequest(t, 2));
    ASSERT_TRUE(PostRequest(t, 3));
    // The request in progress returns only once m_hAbort is set, so this call would hang if Stop
    // did not raise the abort.
    t.Stop();
    {
        std::lock_guard lock(m_probe->mutex);
        EXPECT_EQ(m_probe->taken, (std::vector<Command>{kWaitForAbort}));
        EXPECT_EQ(m_probe->returned, 1) << "Stop returned before the request did";
    }
    EXPECT_TRUE(t.State().m_hIdle.IsSet());
    EXPECT_FALSE(t.State().m_hFlush.IsSet());
    EXPECT_FALSE(t.State().m_hAbort.IsSet()) << "the abort belongs to the stopped request only";
    EXPECT_EQ(t.State().Waiting(), 0u);
    EXPECT_EQ(Counted::alive, 0) << "dropped requests are freed";

    // Requests posted after Stop returned run normally, with no abort pending.
    ASSERT_TRUE(PostRequest(t, 4));
    ASSERT_TRUE(PostRequest(t, 5));
    WaitUntilDrained(t);
    std::lock_guard lock(m_probe->mutex);
    EXPECT_EQ(m_probe->taken, (std::vector<Command>{kWaitForAbort, 4, 5}));
    EXPECT_EQ(m_probe->abortAtEntry, (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(ThreadFrameworkTest, StopReachesARequestPostedButNotYetTaken) {
    // Not started yet, so request 7 has to stay in the queue until Start below.
    ProbeThread t(false, m_probe);
    ASSERT_TRUE(PostRequest(t, 7));
    std::thread owner([&] { t.Stop(); });
    // The worker starts only once Stop has raised its abort and flush, so the request is taken
    // after the stop began, whatever the scheduling.
    while (!t.State().m_hFlush.IsSet()) std::this_thread::yield();
    t.Start();
    owner.join();
    {
        std::lock_guard lock(m_probe->mutex);
        // The request at the head of the queue still reaches the worker here, but with the abort
        // up, so a long one would end at once.
        ASSERT_EQ(m_probe->taken, (std::vector<Command>{7}));
        EXPECT_TRUE(m_probe->abortAtEntry[0]) << "the waiting request sees the abort";
    }
    EXPECT_EQ(t.State().Waiting(), 0u);
    EXPECT_FALSE(t.State().m_hAbort.IsSet());

    ASSERT_TRUE(PostRequest(t, 8));
    WaitUntilDrained(t);
    std::lock_guard lock(m_probe->mutex);
    EXPECT_EQ(m_probe->taken, (std::vector<Command>{7, 8}));
    EXPECT_FALSE(m_probe->abortAtEntry[1]);
}

TEST_F(ThreadFrameworkTest, RepeatedStopsBetweenRequestsNeverLoseOrLeakAnything) {
    ProbeThread t(true, m_probe);
    // The numbers run from 1 to 200 and from 1001 to 1200, so none repeats and none equals the
    // 9999 posted last. How many of them get taken depends on timing, so only the last one is
    // checked.
    for (Command round = 1; round <= 200; ++round) {
        ASSERT_TRUE(PostRequest(t, round));
        ASSERT_TRUE(PostRequest(t, 1000 + round));
        t.Stop();
        ASSERT_TRUE(t.State().IdleWithNoRequestWaiting());
        ASSERT_FALSE(t.State().m_hFlush.IsSet());
    }
    // Whatever each stop caught, a request posted after the last one runs, and runs unaborted.
    ASSERT_TRUE(PostRequest(t, 9999));
    WaitUntilDrained(t);
    std::lock_guard lock(m_probe->mutex);
    ASSERT_FALSE(m_probe->taken.empty());
    EXPECT_EQ(m_probe->taken.back(), 9999u);
    EXPECT_FALSE(m_probe->abortAtEntry.back());
    EXPECT_EQ(Counted::alive, 0);
}

TEST_F(ThreadFrameworkTest, ARequestEndingTheLoopEndsTheWorker) {
    ProbeThread t(true, m_probe);
    // Holds the worker until both requests below are queued. Without it the loop could end on
    // kEndLoop before 3 is posted, and that post would be refused.
    ASSERT_TRUE(PostRequest(t, kWaitForRelease));
    m_probe->entered.Wait();
    ASSERT_TRUE(PostRequest(t, kEndLoop));
    ASSERT_TRUE(PostRequest(t, 3));
    m_probe->release.Set();
    t.State().m_hExited.Wait();
    EXPECT_EQ(m_probe->Taken(), (std::vector<Command>{kWaitForRelease, kEndLoop}));
    EXPECT_FALSE(t.IsRunning());
    EXPECT_FALSE(PostRequest(t, 4)) << "nobody takes requests any more";
    EXPECT_EQ(Counted::alive, 0) << "refused and left-over requests are freed";
    t.Stop();  // idle, nothing waiting: returns at once
    t.Shutdown();
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(ThreadFrameworkTest, AWorkerStuckAtShutdownIsReportedOnceAndLeftToEnd) {
    std::shared_ptr<const CThreadState> shared;
    {
        // Held by pointer so that the test picks the moment of destruction and can look at the
        // alerts before and after it.
        auto t = std::make_unique<ProbeThread>(true, m_probe);
        shared = t->SharedState();
        ASSERT_TRUE(PostRequest(*t, kWaitForRelease));
        m_probe->entered.Wait();
        ASSERT_TRUE(PostRequest(*t, 2));
        t->Shutdown();  // waits its full second, then reports
        EXPECT_EQ(Alerts(), (std::vector<std::string>{
                                "List thread is blocked...\nThis is not normal behaviour! :("}));
        t->Shutdown();
        t.reset();  // destruction goes on, no second report
    }
    EXPECT_EQ(Alerts().size(), 1u);
    // The worker is still inside its request, with its owner gone; ProbeWorker's own shared
    // pointers keep the state and the probe alive for it.
    EXPECT_FALSE(shared->m_hExited.IsSet());

    // The worker outlives its owner safely and ends once its file lets go, without taking the
    // request that was still queued.
    m_probe->release.Set();
    // Only after this is the worker done with the probe, the state and the queue, so the checks
    // below must come after it.
    shared->m_hExited.Wait();
    EXPECT_EQ(shared->m_bRunning, 0);
    EXPECT_EQ(m_probe->Taken(), (std::vector<Command>{kWaitForRelease}));
    EXPECT_EQ(Counted::alive, 0);
}

TEST_F(ThreadFrameworkTest, WithoutAHookTheReportGoesToStandardError) {
    // Removes the hook that SetUp installed, so the text is not collected in m_alerts.
    m_services->alert = nullptr;  // the headless stand-in's report
    ::testing::internal::CaptureStderr();
    ThreadAlert(kThreadTooBusyText);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Thread is a bit _too_ busy...Please report this..."), std::string::npos)
        << err;
}

}  // namespace
