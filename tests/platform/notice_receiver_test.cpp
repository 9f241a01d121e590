// The guarded receiver of worker notices: what reaches whom as the owner sets, changes and
// clears it, also while a worker posts from its own thread.
#include "platform/notice_receiver.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <atomic>
#include <thread>
#include <vector>

namespace {

class CCounter : public QObject {
public:
    std::vector<WPARAM> seen;

    bool event(QEvent* e) override {
        if (e->type() != CMessageEvent::eventType()) return QObject::event(e);
        seen.push_back(static_cast<CMessageEvent*>(e)->wParam());
        return true;
    }
};

struct Tracked : MessagePayload {
    static inline std::atomic<int> alive{0};
    Tracked() { ++alive; }
    ~Tracked() override { --alive; }
};

TEST(NoticeReceiver, NoticesGoToTheReceiverOfTheMomentAndNowhereOnceCleared) {
    CNoticeReceiver receiver;
    CCounter first, second;
    EXPECT_EQ(receiver.Set(&first), nullptr);
    receiver.Post(UWM_SCANDONE, 1, 0, nullptr);
    EXPECT_EQ(receiver.Set(&second), &first);
    receiver.Post(UWM_SCANDONE, 2, 0, nullptr);
    EXPECT_EQ(receiver.Set(nullptr), &second);
    Tracked::alive = 0;
    receiver.Post(UWM_SCANDONE, 3, 0, std::make_unique<Tracked>());
    EXPECT_EQ(Tracked::alive, 0) << "a payload with no receiver is freed at once";
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(first.seen, std::vector<WPARAM>{1});
    EXPECT_EQ(second.seen, std::vector<WPARAM>{2});
}

TEST(NoticeReceiver, NothingReachesAReceiverAfterItWasCleared) {
    // The worker posts without a pause; the owner clears the receiver and then destroys it, as
    // a window does when it goes. Under ASan a post that came too late would touch freed memory.
    for (int round = 0; round < 20; ++round) {
        CNoticeReceiver receiver;
        auto* window = new CCounter;
        receiver.Set(window);
        std::atomic<bool> stop{false};
        std::atomic<int> posted{0};
        std::thread worker([&] {
            while (!stop) {
                receiver.Post(UWM_SCANDONE, 0, 0, nullptr);
                ++posted;
            }
        });
        while (posted < 50) std::this_thread::yield();
        receiver.Set(nullptr);
        delete window;  // Qt drops the events still queued for it
        const int before = posted;
        while (posted < before + 50) std::this_thread::yield();
        stop = true;
        worker.join();
        QCoreApplication::sendPostedEvents();
    }
}

}  // namespace
