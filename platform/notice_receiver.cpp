/*
 * Post only queues while holding the mutex, so a receiver's handler can itself call Set without
 * deadlock.
 */
#include "platform/notice_receiver.h"

QObject* CNoticeReceiver::Set(QObject* receiver) {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_receiver, receiver);
}

void CNoticeReceiver::Post(CMessage message) {
    std::lock_guard lock(m_mutex);
    PostMessage(m_receiver, std::move(message));
}
