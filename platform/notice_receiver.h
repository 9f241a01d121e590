#pragma once
// The receiver of a worker thread's notices. The owner sets and clears it from its own thread,
// the worker posts to it from another; posting happens under the lock, so once the owner has
// cleared or changed the receiver, nothing more reaches the old one, which may then go.

#include <QtCore/QObject>
#include <mutex>
#include <utility>

#include "platform/messages.h"

class CNoticeReceiver {
public:
    // Sets the receiver (nullptr: none, notices are dropped) and returns the previous one.
    QObject* Set(QObject* receiver);
    // Posts to the receiver of the moment; the payload is freed at once when there is none.
    void Post(CMessage message);
    template <MessagePayloadType P>
    void Post(P payload) {
        Post(CMessage(std::move(payload)));
    }

private:
    std::mutex m_mutex;
    QObject* m_receiver = nullptr;
};
