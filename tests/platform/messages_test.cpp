#include "platform/messages.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Seen {
    int message;
    WPARAM w;
    LPARAM l;
    std::string text;  // the string payload, when there was one
};

class Receiver : public QObject {
public:
    std::vector<Seen> seen;
    bool takeStrings = true;
    LRESULT reply = 0;

    bool event(QEvent* e) override {
        if (e->type() != CMessageEvent::eventType()) return QObject::event(e);
        auto* m = static_cast<CMessageEvent*>(e);
        Seen s{m->message(), m->wParam(), m->lParam(), {}};
        if (auto* p = m->payloadAs<Payload<std::string>>()) {
            s.text = p->value;
            if (takeStrings) m->takePayload();  // freed here: the receiver owns what it takes
        }
        seen.push_back(s);
        m->setResult(reply);
        return true;
    }
};

// Counts live payloads so every way an event can end shows whether its payload was freed.
struct Counted : MessagePayload {
    static inline std::atomic<int> alive{0};
    Counted() { ++alive; }
    ~Counted() override { --alive; }
};

class MessagesTest : public ::testing::Test {
protected:
    void SetUp() override { Counted::alive = 0; }
};

TEST_F(MessagesTest, PostedMessagesArriveInOrderWithTheirParameters) {
    Receiver r;
    PostMessage(&r, UWM_SCANDONE, (WPARAM{7} << 16) | 1, 42);
    PostMessage(&r, UWM_SETSTATUSTEXT, 2, 0, MakePayload(std::string("12 read, 3 to go")));
    PostMessage(&r, UWM_BADFILE, ~WPARAM{0}, -1);
    EXPECT_TRUE(r.seen.empty()) << "posting must not deliver synchronously";
    QCoreApplication::sendPostedEvents(&r);
    ASSERT_EQ(r.seen.size(), 3u);
    EXPECT_EQ(r.seen[0].message, UWM_SCANDONE);
    EXPECT_EQ(r.seen[0].w, (WPARAM{7} << 16) | 1);
    EXPECT_EQ(r.seen[0].l, 42);
    EXPECT_EQ(r.seen[1].message, UWM_SETSTATUSTEXT);
    EXPECT_EQ(r.seen[1].text, "12 read, 3 to go");
    EXPECT_EQ(r.seen[2].w, ~WPARAM{0});
    EXPECT_EQ(r.seen[2].l, -1);
}

TEST_F(MessagesTest, PostsFromAnotherThreadKeepTheirOrder) {
    Receiver r;
    constexpr int kCount = 500;
    std::thread poster([&] {
        for (int i = 0; i < kCount; ++i)
            PostMessage(&r, UWM_SCANDONE, static_cast<WPARAM>(i), 0, std::make_unique<Counted>());
    });
    poster.join();
    QCoreApplication::sendPostedEvents(&r);
    ASSERT_EQ(r.seen.size(), static_cast<size_t>(kCount));
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(r.seen[i].w, static_cast<WPARAM>(i));
    EXPECT_EQ(Counted::alive, 0) << "payloads the receiver did not take go with their event";
}

TEST_F(MessagesTest, SendDeliversAtOnceAndReturnsTheResult) {
    Receiver r;
    r.reply = -5;
    EXPECT_EQ(SendMessage(&r, UWM_SELECTALL, 1, 0), -5);
    ASSERT_EQ(r.seen.size(), 1u);
    EXPECT_EQ(r.seen[0].message, UWM_SELECTALL);
    EXPECT_EQ(r.seen[0].w, 1u);

    r.reply = 0;
    EXPECT_EQ(SendMessage(&r, UWM_SELECTFOLDER, 0, 0, MakePayload(std::string("/music"))), 0);
    ASSERT_EQ(r.seen.size(), 2u);
    EXPECT_EQ(r.seen[1].text, "/music");
}

TEST_F(MessagesTest, EveryPayloadIsFreedExactlyOnce) {
    {  // receiver destroyed with the event still queued
        auto r = std::make_unique<Receiver>();
        PostMessage(r.get(), UWM_SCANDONE, 0, 0, std::make_unique<Counted>());
        EXPECT_EQ(Counted::alive, 1);
        r.reset();
        EXPECT_EQ(Counted::alive, 0);
        QCoreApplication::sendPostedEvents();
    }
    {  // null receiver
        PostMessage(nullptr, UWM_SCANDONE, 0, 0, std::make_unique<Counted>());
        EXPECT_EQ(Counted::alive, 0);
        EXPECT_EQ(SendMessage(nullptr, UWM_SCANDONE, 0, 0, std::make_unique<Counted>()), 0);
        EXPECT_EQ(Counted::alive, 0);
    }
    {  // sent, not taken
        Receiver r;
        SendMessage(&r, UWM_SCANDONE, 0, 0, std::make_unique<Counted>());
        EXPECT_EQ(Counted::alive, 0);
    }
    {  // taken by the receiver and kept
        std::unique_ptr<MessagePayload> kept;
        struct Keeper : QObject {
            std::unique_ptr<MessagePayload>* into;
            bool event(QEvent* e) override {
                if (e->type() != CMessageEvent::eventType()) return QObject::event(e);
                *into = static_cast<CMessageEvent*>(e)->takePayload();
                return true;
            }
        } k;
        k.into = &kept;
        PostMessage(&k, UWM_DETAILSUPDATE, 0, 0, std::make_unique<Counted>());
        QCoreApplication::sendPostedEvents(&k);
        EXPECT_EQ(Counted::alive, 1);
        EXPECT_NE(dynamic_cast<Counted*>(kept.get()), nullptr);
        kept.reset();
        EXPECT_EQ(Counted::alive, 0);
    }
}

TEST_F(MessagesTest, PayloadOfAnotherTypeIsNotHandedOut) {
    CMessageEvent e(UWM_ADDFILES, 0, 0, MakePayload(std::vector<std::string>{"a"}));
    EXPECT_EQ(e.payloadAs<Payload<std::string>>(), nullptr);
    ASSERT_NE(e.payloadAs<Payload<std::vector<std::string>>>(), nullptr);
    EXPECT_EQ(e.payloadAs<Payload<std::vector<std::string>>>()->value.front(), "a");
    CMessageEvent empty(UWM_REFRESH, 0, 0, nullptr);
    EXPECT_EQ(empty.payload(), nullptr);
    EXPECT_EQ(empty.payloadAs<Payload<std::string>>(), nullptr);
    EXPECT_EQ(empty.type(), CMessageEvent::eventType());
    EXPECT_GE(static_cast<int>(CMessageEvent::eventType()), static_cast<int>(QEvent::User));
}

}  // namespace
