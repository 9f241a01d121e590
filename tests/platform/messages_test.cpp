/*
 * Posts and sends typed payloads to a recording QObject and checks what arrives, in which order,
 * and how many payloads stay alive. A payload struct names its message id in kMessage and travels
 * inside a CMessageEvent, from which Receiver takes or peeks it and files the outcome in `seen`.
 * Posted events wait until sendPostedEvents runs on the test's thread, while sent ones are handled
 * before the call returns. Counted::alive is shared by the tests, so the fixture zeroes it first,
 * and `seen` must be cleared before a count of zero can be expected.
 */
#include "platform/messages.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/live_count.h"

namespace {

// Every way an event can end shows whether its payload was freed.
using tavlero_test::Counted;

// Payloads of the tests' own; two of them share an id, as a worker's own request types do.
struct Progress {
    static constexpr int kMessage = UWM_SCANDONE;
    std::uint64_t id = 0;
    std::string text;
    std::vector<int> figures;
    // Lives and dies with its Progress, so Counted::alive also counts the copies kept in `seen`.
    Counted counted;
};
struct OtherUnderTheSameId {
    static constexpr int kMessage = UWM_SCANDONE;
    std::uint64_t id = 0;
};
struct Status {
    static constexpr int kMessage = UWM_SETSTATUSTEXT;
    std::string text;
};
struct Empty {
    static constexpr int kMessage = UWM_REFRESH;
};
struct NoId {
    std::string text;
};

static_assert(MessagePayloadType<Progress> && MessagePayloadType<Empty>);
static_assert(!MessagePayloadType<NoId>, "a struct that names no message is no payload");
static_assert(!MessagePayloadType<int> && !MessagePayloadType<std::string>);
// A take is only offered for payload types, so taking a NoId does not compile.
template <class P>
concept Takeable = requires(CMessageEvent& e) {
    // Goes false only through a constraint on Take itself; an error inside its body would stop the
    // build instead of giving an answer.
    e.Take<P>();
};
static_assert(Takeable<Progress> && !Takeable<NoId>);

// One entry per message event. `progress` stays empty and `status` blank when the payload was of
// another type.
struct Seen {
    int message;
    std::optional<Progress> progress;
    std::string status;
};

class Receiver : public QObject {
public:
    std::vector<Seen> seen;
    // True moves a Progress out of its event; false copies it and leaves the original for the
    // event to free.
    bool take = true;
    LRESULT reply = 0;

    bool event(QEvent* e) override {
        // The event type is settled at run time, and this check is what makes the cast below
        // valid. Other events keep QObject's handling.
        if (e->type() != CMessageEvent::eventType()) return QObject::event(e);
        auto* m = static_cast<CMessageEvent*>(e);
        Seen s{m->message(), std::nullopt, {}};
        if (take) {
            s.progress = m->Take<Progress>();  // freed with `seen`: the receiver owns what it takes
        } else if (const Progress* p = m->Peek<Progress>()) {
            s.progress = *p;
        }
        // Still works after the Take above, because a Take of the wrong type leaves the payload in
        // place.
        if (const Status* status = m->Peek<Status>()) s.status = status->text;
        seen.push_back(std::move(s));
        // SendMessage hands this value back to its caller.
        m->setResult(reply);
        return true;
    }
};

class MessagesTest : public ::testing::Test {
protected:
    void SetUp() override { Counted::alive = 0; }
};

TEST_F(MessagesTest, PostedPayloadsArriveInOrderAndIntact) {
    Receiver r;
    // The explicit length of 4 keeps the zero byte and what follows; built or passed on as a C
    // string, the text would shrink to "a". The id has all 64 bits set, so a narrower type on the
    // way would show.
    PostMessage(&r, Progress{~std::uint64_t{0}, std::string("a\0b\xff", 4), {7, -1, 0}, {}});
    PostMessage(&r, Status{"12 read, 3 to go"});
    PostMessage(&r, Empty{});
    EXPECT_TRUE(r.seen.empty()) << "posting must not deliver synchronously";
    QCoreApplication::sendPostedEvents(&r);
    ASSERT_EQ(r.seen.size(), 3u);
    EXPECT_EQ(r.seen[0].message, UWM_SCANDONE);
    ASSERT_TRUE(r.seen[0].progress.has_value());
    EXPECT_EQ(r.seen[0].progress->id, ~std::uint64_t{0});
    EXPECT_EQ(r.seen[0].progress->text, std::string("a\0b\xff", 4));
    EXPECT_EQ(r.seen[0].progress->figures, (std::vector<int>{7, -1, 0}));
    EXPECT_EQ(r.seen[1].message, UWM_SETSTATUSTEXT);
    EXPECT_EQ(r.seen[1].status, "12 read, 3 to go");
    EXPECT_FALSE(r.seen[1].progress.has_value());
    EXPECT_EQ(r.seen[2].message, UWM_REFRESH);
}

TEST_F(MessagesTest, PostsFromAnotherThreadKeepTheirOrder) {
    Receiver r;
    r.take = false;
    constexpr int kCount = 500;
    std::thread poster([&] {
        for (int i = 0; i < kCount; ++i) PostMessage(&r, Progress{std::uint64_t(i), {}, {}, {}});
    });
    // Joining first means all 500 events are queued before delivery starts, and `seen` is touched
    // by the test's thread alone.
    poster.join();
    QCoreApplication::sendPostedEvents(&r);
    ASSERT_EQ(r.seen.size(), static_cast<size_t>(kCount));
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(r.seen[i].progress->id, std::uint64_t(i));
    // Drops the copies made by peeking, so anything still counted would be a payload its event
    // failed to free.
    r.seen.clear();
    EXPECT_EQ(Counted::alive, 0) << "payloads the receiver did not take go with their event";
}

TEST_F(MessagesTest, SendDeliversAtOnceAndReturnsTheResult) {
    Receiver r;
    // Nonzero and negative, so neither a default result nor a lost sign can pass.
    r.reply = -5;
    EXPECT_EQ(SendMessage(&r, Empty{}), -5);
    ASSERT_EQ(r.seen.size(), 1u);
    EXPECT_EQ(r.seen[0].message, UWM_REFRESH);

    r.reply = 0;
    EXPECT_EQ(SendMessage(&r, Status{"/music"}), 0);
    ASSERT_EQ(r.seen.size(), 2u);
    EXPECT_EQ(r.seen[1].status, "/music");
}

TEST_F(MessagesTest, EveryPayloadIsFreedExactlyOnce) {
    {  // receiver destroyed with the event still queued
        auto r = std::make_unique<Receiver>();
        PostMessage(r.get(), Progress{});
        EXPECT_EQ(Counted::alive, 1);
        // Destroying a QObject discards the events queued for it, and the payload has to go with
        // them.
        r.reset();
        EXPECT_EQ(Counted::alive, 0);
        // Drains what is left of the queue, which must hold nothing for the destroyed receiver.
        QCoreApplication::sendPostedEvents();
    }
    {  // null receiver
        PostMessage(nullptr, Progress{});
        EXPECT_EQ(Counted::alive, 0);
        EXPECT_EQ(SendMessage(nullptr, Progress{}), 0);
        EXPECT_EQ(Counted::alive, 0);
    }
    {  // sent, not taken
        Receiver r;
        r.take = false;
        SendMessage(&r, Progress{});
        r.seen.clear();
        EXPECT_EQ(Counted::alive, 0);
    }
    {  // taken by the receiver and kept
        Receiver r;
        PostMessage(&r, Progress{});
        QCoreApplication::sendPostedEvents(&r);
        ASSERT_EQ(r.seen.size(), 1u);
        EXPECT_EQ(Counted::alive, 1) << "the event let go of what was taken";
        r.seen.clear();
        EXPECT_EQ(Counted::alive, 0);
    }
}

TEST_F(MessagesTest, ATakeOfAnotherTypeIsRefusedAndLeavesThePayload) {
    // The event is built directly, with no receiver, so each Take and Peek acts on the same
    // payload. The refused ones come first to show that they consume nothing.
    CMessageEvent e{CMessage(Progress{42, "kept", {}, {}})};
    EXPECT_EQ(e.message(), UWM_SCANDONE);
    EXPECT_FALSE(e.Take<OtherUnderTheSameId>().has_value()) << "same id, another type";
    EXPECT_FALSE(e.Take<Status>().has_value());
    EXPECT_EQ(e.Peek<Status>(), nullptr);
    ASSERT_NE(e.Peek<Progress>(), nullptr);
    EXPECT_EQ(e.Peek<Progress>()->text, "kept");
    std::optional<Progress> taken = e.Take<Progress>();
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->id, 42u);
    EXPECT_FALSE(e.Take<Progress>().has_value()) << "a payload is taken once";
    EXPECT_EQ(e.Peek<Progress>(), nullptr);
    EXPECT_EQ(e.type(), CMessageEvent::eventType());
    // Qt keeps the type numbers below QEvent::User for itself.
    EXPECT_GE(static_cast<int>(CMessageEvent::eventType()), static_cast<int>(QEvent::User));
}

TEST_F(MessagesTest, AMessagePassedOnKeepsItsIdAndPayload) {
    Receiver r;
    {
        // This event dies at the end of the block, before delivery, so the payload survives only
        // if the posted message really owns it.
        CMessageEvent e{CMessage(Progress{9, "on", {}, {}})};
        PostMessage(&r, e.TakeMessage());
        EXPECT_EQ(e.message(), UWM_SCANDONE) << "the event keeps its id";
        EXPECT_EQ(e.Peek<Progress>(), nullptr) << "and gave its payload away";
    }
    // The one left is in the queued event: neither lost with the first event nor duplicated.
    EXPECT_EQ(Counted::alive, 1);
    QCoreApplication::sendPostedEvents(&r);
    ASSERT_EQ(r.seen.size(), 1u);
    EXPECT_EQ(r.seen[0].message, UWM_SCANDONE);
    ASSERT_TRUE(r.seen[0].progress.has_value());
    EXPECT_EQ(r.seen[0].progress->text, "on");
}

}  // namespace
