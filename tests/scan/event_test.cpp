#include "scan/event.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(EventTest, StaysInItsStateUntilChangedExplicitly) {
    CEvent cleared;
    CEvent set(true);
    EXPECT_FALSE(cleared.IsSet());
    EXPECT_TRUE(set.IsSet());
    EXPECT_FALSE(cleared.Wait(0));
    EXPECT_TRUE(set.Wait(0));

    // Manual reset: any number of checks and waits see it set.
    cleared.Set();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(cleared.IsSet());
        EXPECT_TRUE(cleared.Wait(0));
        EXPECT_TRUE(cleared.Wait());
    }
    cleared.Set();  // setting twice is harmless
    cleared.Reset();
    EXPECT_FALSE(cleared.IsSet());
    EXPECT_FALSE(cleared.Wait(1)) << "an event nobody sets times out";
    cleared.WaitReset();  // already reset: returns at once
}

TEST(EventTest, WaitersWakeWhenAnotherThreadChangesIt) {
    CEvent go;
    CEvent done;
    CEvent busy(true);
    std::thread other([&] {
        go.Wait();
        done.Set();
        busy.Reset();
    });
    go.Set();
    EXPECT_TRUE(done.Wait());
    busy.WaitReset();
    EXPECT_FALSE(busy.IsSet());
    other.join();
}

}  // namespace
