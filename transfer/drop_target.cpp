/*
 * Handles drag and drop for a watched widget from an event filter and turns an accepted drop into
 * an AddFilesRequest. Entering, moving and dropping each ask Refused afresh, so no verdict is
 * carried from one event to the next. DragOverAction picks the action shown while moving; on the
 * drop, FileListPaths supplies the paths and DropKeyState the keys.
 */
#include "transfer/drop_target.h"

#include <QtCore/QMimeData>
#include <QtGui/QDropEvent>
#include <string>
#include <vector>

#include "transfer/file_list_data.h"

// Ctrl with the left button gives 0x8 | 0x1 = 0x9; other buttons and modifiers leave no bit.
unsigned DropKeyState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    unsigned state = 0;
    if (buttons & Qt::LeftButton) state |= kKeyLeftButton;
    if (modifiers & Qt::ShiftModifier) state |= kKeyShift;
    if (modifiers & Qt::ControlModifier) state |= kKeyControl;
    return state;
}

Qt::DropAction DragOverAction(Qt::KeyboardModifiers modifiers, Qt::DropAction proposed) {
    const bool control = modifiers & Qt::ControlModifier, shift = modifiers & Qt::ShiftModifier;
    if (control && !shift) return Qt::CopyAction;
    if (shift && !control) return Qt::MoveAction;
    return proposed;
}

// The watched object becomes the QObject parent and deletes this filter with itself.
CDropTarget::CDropTarget(QObject* watched, std::function<QObject*()> receiver)
    : QObject(watched), m_receiver(std::move(receiver)) {
    watched->installEventFilter(this);
}

bool CDropTarget::Refused(const QDropEvent& event) const {
    // A drag from another program has a null source, so an unset m_ignored must not be compared
    // with it.
    if (m_ignored && event.source() == m_ignored) return true;
    if (!event.mimeData() || !HasFileList(*event.mimeData())) return true;
    // A list of web links (a link dragged out of a browser) names no file this program could
    // read: refused like any other data, so letting it go does not stop the list's scan.
    return FileListPaths(*event.mimeData()).empty();
}

bool CDropTarget::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::DragEnter: {
            auto* enter = static_cast<QDragEnterEvent*>(event);
            if (Refused(*enter))
                enter->ignore();
            else
                enter->acceptProposedAction();
            // Returning true keeps the event from the widget's own handlers.
            return true;
        }
        case QEvent::DragMove: {
            auto* move = static_cast<QDragMoveEvent*>(event);
            if (Refused(*move)) {
                move->ignore();
                return true;
            }
            const Qt::DropAction action = DragOverAction(move->modifiers(), move->proposedAction());
            // With Shift held over a source that offers only a copy, the move is not possible and
            // the proposed action stands.
            if (move->possibleActions() & action) {
                move->setDropAction(action);
                move->accept();
            } else {
                move->acceptProposedAction();
            }
            return true;
        }
        case QEvent::DragLeave:
            event->accept();
            return true;
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (Refused(*drop)) {
                drop->ignore();
                return true;
            }
            std::vector<std::string> paths = FileListPaths(*drop->mimeData());
            PostMessage(m_receiver ? m_receiver() : nullptr,
                        AddFilesRequest{std::move(paths),
                                        DropKeyState(drop->modifiers(), drop->buttons())});
            // The source keeps its files whatever the list does with the paths.
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            return true;
        }
        default:
            return QObject::eventFilter(watched, event);
    }
}
