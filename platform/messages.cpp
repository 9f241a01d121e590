#include "platform/messages.h"

#include <QCoreApplication>

CMessageEvent::CMessageEvent(CMessage message)
    : QEvent(eventType()), m_message(std::move(message)) {}

CMessageEvent::~CMessageEvent() = default;

QEvent::Type CMessageEvent::eventType() {
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

CMessage CMessageEvent::TakeMessage() {
    CMessage whole = std::move(m_message);
    // A moved-from message keeps its id and holds nothing.
    return whole;
}

void PostMessage(QObject* receiver, CMessage message) {
    if (receiver == nullptr) return;
    // Qt owns a posted event: it deletes it after delivery, or with the receiver's pending
    // events when the receiver is destroyed first.
    QCoreApplication::postEvent(receiver, new CMessageEvent(std::move(message)));
}

LRESULT SendMessage(QObject* receiver, CMessage message) {
    if (receiver == nullptr) return 0;
    CMessageEvent event(std::move(message));
    QCoreApplication::sendEvent(receiver, &event);
    return event.result();
}
