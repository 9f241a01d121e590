#pragma once
// The drop target of a window: accepts data holding a list of local files, turns Ctrl into a
// copy and Shift into a move while dragging over, and on a drop posts UWM_ADDFILES to the
// receiving window with the key state and the dropped paths. Other data is refused.

#include <QtCore/QObject>
#include <functional>

class QDropEvent;

#include "platform/message_payloads.h"

// Key states of a drop, as UWM_ADDFILES carries them.
inline constexpr unsigned kKeyLeftButton = 0x1;
inline constexpr unsigned kKeyShift = 0x4;
inline constexpr unsigned kKeyControl = 0x8;

// The key state of the given modifiers and buttons.
unsigned DropKeyState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
// The action a drag over offers: copy with Ctrl alone, move with Shift alone, else the source's.
Qt::DropAction DragOverAction(Qt::KeyboardModifiers modifiers, Qt::DropAction proposed);

class CDropTarget : public QObject {
public:
    // Watches `watched` (a widget that accepts drops) and lives as long as it does. The messages
    // go to the receiver asked for at the time of the drop.
    CDropTarget(QObject* watched, std::function<QObject*()> receiver);
    // Drags that start at `source` are refused (rows let go where they started are no drop).
    void IgnoreDragsFrom(const QObject* source) { m_ignored = source; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Refused(const QDropEvent& event) const;

    std::function<QObject*()> m_receiver;
    const QObject* m_ignored = nullptr;
};
