// The guarded receiver of worker notices: what reaches whom as the owner sets, changes and
// clears it, also while a worker posts from its own thread.
#include "platform/notice_receiver.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <atomic>
#include <thread>
#include <vector>

namespace {

// Counts live notices, so a notice with no receiver shows whether it was freed.
struct Numbered {
    static constexpr int kMessage = UWM_SCANDONE;
    static inline std::atomic<int> alive{0};
    int number = 0;
    explicit Numbered(int n) : number(n) { ++alive; }
    Numbered(const Numbered& other) : number(other.number) { ++alive; }
    Numbered(Numbered&& other) noexcept : number(other.number) { ++alive; }
    ~Numbered() { --alive; }
};

class CCounter : public QObject {
public:
    std::vector<int> seen;

    bool event(QEvent* e) override {
        if (e->type() != CMessageEvent::eventType()) return QObject::event(e);
        if (auto notice = static_cast<CMessageEvent*>(e)->Take<Numbered>())
            seen.push_back(notice->number);
        return true;
    }
};

TEST(NoticeReceiver, NoticesGoToTheReceiverOfTheMomentAndNowhereOnceCleared) {
    CNoticeReceiver receiver;
    CCounter first, second;
    EXPECT_EQ(receiver.Set(&first), nullptr);
    receiver.Post(Numbered(1));
    EXPECT_EQ(receiver.Set(&second), &first);
    receiver.Post(Numbered(2));
    EXPECT_EQ(receiver.Set(nullptr), &second);
    QCoreApplication::sendPostedEvents();
    const int before = Numbered::alive;
    receiver.Post(Numbered(3));
    EXPECT_EQ(Numbered::alive, before) << "a notice with no receiver is freed at once";
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(first.seen, std::vector<int>{1});
    EXPECT_EQ(second.seen, std::vector<int>{2});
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
                receiver.Post(Numbered(round));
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
