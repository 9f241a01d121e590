#include "platform/messages.h"

#include <QCoreApplication>

CMessageEvent::CMessageEvent(int message, WPARAM w, LPARAM l,
                             std::unique_ptr<MessagePayload> payload)
    : QEvent(eventType()),
      m_message(message),
      m_wParam(w),
      m_lParam(l),
      m_payload(std::move(payload)) {}

CMessageEvent::~CMessageEvent() = default;

QEvent::Type CMessageEvent::eventType() {
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void PostMessage(QObject* receiver, int message, WPARAM w, LPARAM l,
                 std::unique_ptr<MessagePayload> payload) {
    if (receiver == nullptr) return;
    // Qt owns a posted event: it deletes it after delivery, or with the receiver's pending
    // events when the receiver is destroyed first.
    QCoreApplication::postEvent(receiver, new CMessageEvent(message, w, l, std::move(payload)));
}

LRESULT SendMessage(QObject* receiver, int message, WPARAM w, LPARAM l,
                    std::unique_ptr<MessagePayload> payload) {
    if (receiver == nullptr) return 0;
    CMessageEvent event(message, w, l, std::move(payload));
    QCoreApplication::sendEvent(receiver, &event);
    return event.result();
}
