#pragma once
// The program's own window messages, carried by Qt's event system.
//
// A message is an id with two integer parameters and, where it hands over a heap object, a
// payload owned by the event. Posting is thread-safe; the receiver frees the payload by taking it
// or by letting the event go, so a payload never leaks even when its receiver is gone.

#include <QEvent>
#include <QObject>
#include <cstdint>
#include <memory>

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

enum : int {
    UWM_PROCESSITEMS = 1026,
    UWM_ADDFILES = 1028,
    UWM_DETAILSUPDATE = 1029,
    UWM_SCANDONE = 1030,
    UWM_DETAILSCLOSED = 1034,
    UWM_OPTIONS = 1035,
    UWM_REFRESH = 1037,
    UWM_RENAME = 1038,
    UWM_DELETE = 1039,
    UWM_FILLFOLDER = 1041,
    UWM_STOPSCAN = 1044,
    UWM_EXPORT = 1045,
    UWM_SETSTATUSTEXT = 1054,
    UWM_ANIMATE = 1055,
    UWM_SHOWDETAILS = 1056,
    UWM_FOLDERSELECTED = 1059,
    UWM_BADFILE = 1064,
    UWM_CLIPBOARD = 1065,
    UWM_SELECTALL = 1066,
    UWM_SWITCHPANE = 1074,
    UWM_SELECTFOLDER = 1084,
    UWM_THREADQUIT = 1280,
    UWM_THREADFLUSH = 1281,
};

// A heap object a message hands over to its receiver.
struct MessagePayload {
    virtual ~MessagePayload() = default;
};

template <class T>
struct Payload : MessagePayload {
    Payload() = default;
    explicit Payload(T v) : value(std::move(v)) {}
    T value;
};

template <class T>
std::unique_ptr<MessagePayload> MakePayload(T value) {
    return std::make_unique<Payload<T>>(std::move(value));
}

class CMessageEvent : public QEvent {
public:
    CMessageEvent(int message, WPARAM w, LPARAM l, std::unique_ptr<MessagePayload> payload);
    ~CMessageEvent() override;

    // One event type for every program message, registered with Qt on first use.
    static QEvent::Type eventType();

    int message() const { return m_message; }
    WPARAM wParam() const { return m_wParam; }
    LPARAM lParam() const { return m_lParam; }

    MessagePayload* payload() const { return m_payload.get(); }
    std::unique_ptr<MessagePayload> takePayload() { return std::move(m_payload); }
    template <class T>
    T* payloadAs() const {
        return dynamic_cast<T*>(m_payload.get());
    }

    void setResult(LRESULT r) { m_result = r; }
    LRESULT result() const { return m_result; }

private:
    int m_message;
    WPARAM m_wParam;
    LPARAM m_lParam;
    std::unique_ptr<MessagePayload> m_payload;
    LRESULT m_result = 0;
};

// Queues the message for the receiver's thread; callable from any thread. A null receiver drops
// the message and frees its payload at once.
void PostMessage(QObject* receiver, int message, WPARAM w = 0, LPARAM l = 0,
                 std::unique_ptr<MessagePayload> payload = nullptr);

// Delivers the message at once; only on the receiver's thread. Returns what the receiver set
// with setResult (0 when it set nothing, or for a null receiver).
LRESULT SendMessage(QObject* receiver, int message, WPARAM w = 0, LPARAM l = 0,
                    std::unique_ptr<MessagePayload> payload = nullptr);
