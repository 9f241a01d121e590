#pragma once
// The program's own window messages, carried by Qt's event system.
//
// Every message has one payload struct that names its id in `static constexpr int kMessage`;
// the struct is the message's only parameter. Posting or sending a payload makes the message, and
// the receiver takes the payload back out by its type: a take of any other type is refused, and a
// type that names no id does not compile. The event owns the payload until it is taken, so a
// payload never leaks, even when its receiver is gone before the message arrives.

#include <QEvent>
#include <QObject>
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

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
    UWM_PROGRESS = 1090,
    UWM_SUBFOLDERS = 1091,
    UWM_SUBFOLDERSSTATE = 1092,
    UWM_TREEFILES = 1093,
    UWM_SPECTRUMDONE = 1100,
    UWM_ANALYSESPECTRUM = 1101,
    UWM_THREADQUIT = 1280,
    UWM_THREADFLUSH = 1281,
};

// A struct that can be a message's payload: it names its message and can be moved.
template <class P>
concept MessagePayloadType =
    std::is_class_v<P> && std::is_move_constructible_v<P> && std::is_destructible_v<P> && requires {
    { P::kMessage } -> std::convertible_to<int>;
};

// A message id with its payload, without Qt: the worker threads' queues hold these as well.
class CMessage {
public:
    template <MessagePayloadType P>
    explicit CMessage(P payload)
        : m_id(P::kMessage), m_payload(std::make_unique<Holder<P>>(std::move(payload))) {}
    CMessage(CMessage&&) noexcept = default;
    CMessage& operator=(CMessage&&) noexcept = default;
    ~CMessage() = default;

    int id() const { return m_id; }

    // The payload while the message holds a P; null for any other type or once it was taken.
    template <MessagePayloadType P>
    const P* Peek() const {
        return Holds<P>() ? &static_cast<const Holder<P>*>(m_payload.get())->value : nullptr;
    }
    // Moves the payload out; empty for any other type or once it was taken.
    template <MessagePayloadType P>
    std::optional<P> Take() {
        if (!Holds<P>()) return std::nullopt;
        std::optional<P> taken(std::move(static_cast<Holder<P>*>(m_payload.get())->value));
        m_payload.reset();
        return taken;
    }

private:
    // One address per payload type tells the holders apart, with no run-time type information.
    template <class P>
    struct TypeTag {
        static constexpr char tag = 0;
    };
    struct HolderBase {
        virtual ~HolderBase() = default;
        virtual const void* Tag() const = 0;
    };
    template <class P>
    struct Holder final : HolderBase {
        explicit Holder(P v) : value(std::move(v)) {}
        const void* Tag() const override { return &TypeTag<P>::tag; }
        P value;
    };
    template <class P>
    bool Holds() const {
        return m_payload && m_id == P::kMessage && m_payload->Tag() == &TypeTag<P>::tag;
    }

    int m_id;
    std::unique_ptr<HolderBase> m_payload;
};

class CMessageEvent : public QEvent {
public:
    explicit CMessageEvent(CMessage message);
    ~CMessageEvent() override;

    // One event type for every program message, registered with Qt on first use.
    static QEvent::Type eventType();

    int message() const { return m_message.id(); }

    template <MessagePayloadType P>
    const P* Peek() const {
        return m_message.Peek<P>();
    }
    template <MessagePayloadType P>
    std::optional<P> Take() {
        return m_message.Take<P>();
    }
    // The whole message, payload and all, for passing it on unchanged; the event keeps its id and
    // no payload.
    CMessage TakeMessage();

    void setResult(LRESULT r) { m_result = r; }
    LRESULT result() const { return m_result; }

private:
    CMessage m_message;
    LRESULT m_result = 0;
};

// Queues the message for the receiver's thread; callable from any thread. A null receiver drops
// the message and frees its payload at once.
void PostMessage(QObject* receiver, CMessage message);
template <MessagePayloadType P>
void PostMessage(QObject* receiver, P payload) {
    PostMessage(receiver, CMessage(std::move(payload)));
}

// Delivers the message at once; only on the receiver's thread. Returns what the receiver set
// with setResult (0 when it set nothing, or for a null receiver).
LRESULT SendMessage(QObject* receiver, CMessage message);
template <MessagePayloadType P>
LRESULT SendMessage(QObject* receiver, P payload) {
    return SendMessage(receiver, CMessage(std::move(payload)));
}
