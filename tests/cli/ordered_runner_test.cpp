/*
 * Drives the runner with a work callback that computes one result per index and an emission
 * callback that receives index and result. In the first test the work finishes out of order, yet
 * results must arrive in index order and no work may run on the calling thread. Work callbacks
 * share state through a mutex or an atomic, while most emission callbacks write plain variables,
 * so the tests rely on emissions and ticks not overlapping. An optional third callback gets the
 * number of items done.
 */
#include "cli/ordered_runner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <string>
#include <thread>

namespace {

TEST(OrderedRunner, EmitsInIndexOrderWhateverTheFinishingOrder) {
    for (int jobs : {1, 2, 8, 64}) {
        std::vector<std::size_t> order;
        std::set<std::thread::id> threads;
        std::mutex m;
        const std::size_t count = 40;
        COrderedRunner<std::string>::Run(
            count, jobs,
            [&](std::size_t i) {
                {
                    // The lock ends before the sleep. Held through it, the workers would sleep one
                    // after another and finish nearly in index order, so the reordering would go
                    // untested.
                    std::lock_guard lock(m);
                    threads.insert(std::this_thread::get_id());
                }
                // Early items take longest, so later ones finish first.
                std::this_thread::sleep_for(std::chrono::microseconds((count - i) * 200));
                return "item " + std::to_string(i);
            },
            [&](std::size_t i, std::string&& r) {
                EXPECT_EQ(r, "item " + std::to_string(i));
                order.push_back(i);
            });
        ASSERT_EQ(order.size(), count) << jobs;
        for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(order[i], i);
        // An upper bound only: with 64 jobs and 40 items, some threads may never get an item.
        EXPECT_LE(threads.size(), static_cast<std::size_t>(jobs));
        EXPECT_FALSE(threads.count(std::this_thread::get_id())) << "work runs off the caller";
    }
}

TEST(OrderedRunner, EveryItemRunsOnceAndTicksReachTheTotal) {
    std::atomic<int> calls{0};
    std::vector<int> seen(500, 0);
    std::size_t lastTick = 0;
    COrderedRunner<int>::Run(
        seen.size(), 7,
        [&](std::size_t i) {
            ++calls;
            return static_cast<int>(i) * 3;
        },
        [&](std::size_t i, int&& r) {
            EXPECT_EQ(r, static_cast<int>(i) * 3);
            ++seen[i];
        },
        [&](std::size_t done) {
            // Ticks may repeat or skip numbers, but they must not go back.
            EXPECT_GE(done, lastTick);
            lastTick = done;
        });
    EXPECT_EQ(calls.load(), 500);
    for (int s : seen) EXPECT_EQ(s, 1);
    EXPECT_EQ(lastTick, 500u);
}

TEST(OrderedRunner, ASingleItemIsEmittedOnceAndTheTickReachesOne) {
    std::vector<std::size_t> emitted;
    std::vector<std::size_t> ticks;
    COrderedRunner<std::string>::Run(
        1, 8, [](std::size_t i) { return "item " + std::to_string(i); },
        [&](std::size_t i, std::string&& r) {
            EXPECT_EQ(r, "item 0");
            emitted.push_back(i);
        },
        [&](std::size_t done) { ticks.push_back(done); });
    EXPECT_EQ(emitted, std::vector<std::size_t>{0});
    ASSERT_FALSE(ticks.empty());
    EXPECT_EQ(ticks.back(), 1u);
}

TEST(OrderedRunner, NothingToDo) {
    bool called = false;
    COrderedRunner<int>::Run(
        0, 4,
        [&](std::size_t) {
            called = true;
            return 0;
        },
        [&](std::size_t, int&&) { called = true; });
    EXPECT_FALSE(called);
}

// A slow caller (a pipe that is read slowly) holds the workers back instead of letting every
// result wait in memory.
TEST(OrderedRunner, WorkersStayWithinTheirWindowAheadOfASlowCaller) {
    constexpr int kJobs = 3;
    constexpr std::size_t kWindow = kJobs * COrderedRunner<int>::kAheadPerThread;
    const std::size_t count = kWindow * 4;
    std::mutex m;
    std::size_t emitted = 0;
    std::size_t furthestAhead = 0;
    COrderedRunner<int>::Run(
        count, kJobs,
        [&](std::size_t i) {
            std::lock_guard lock(m);
            // The subtraction is unsigned but cannot wrap: item i is emitted only after its own
            // work, and in order, so emitted is at most i here.
            furthestAhead = std::max(furthestAhead, i - emitted);
            return static_cast<int>(i);
        },
        [&](std::size_t i, int&& r) {
            EXPECT_EQ(r, static_cast<int>(i));
            if (i % 16 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // Taken after the sleep, so that a slow caller does not hold up the workers through
            // this mutex.
            std::lock_guard lock(m);
            ++emitted;
        });
    EXPECT_EQ(emitted, count);
    EXPECT_LE(furthestAhead, kWindow);
    EXPECT_GT(furthestAhead, 0u) << "the workers did run ahead";
}

}  // namespace
