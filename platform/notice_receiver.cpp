#include "platform/notice_receiver.h"

#include <utility>

QObject* CNoticeReceiver::Set(QObject* receiver) {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_receiver, receiver);
}

void CNoticeReceiver::Post(int message, WPARAM w, LPARAM l,
                           std::unique_ptr<MessagePayload> payload) {
    std::lock_guard lock(m_mutex);
    PostMessage(m_receiver, message, w, l, std::move(payload));
}
