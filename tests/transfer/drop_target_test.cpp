// The drop target: refuses data without a file list, turns Ctrl/Shift into copy/move while
// dragging over, and posts the dropped paths with the key state to the receiver of the moment.

#include "transfer/drop_target.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QMimeData>
#include <QtGui/QDropEvent>
#include <QtGui/QGuiApplication>
#include <cstdlib>
#include <string>
#include <vector>

#include "transfer/file_list_data.h"

namespace {

// A copy of one message, taken while it is being delivered. The copy is needed because Qt deletes
// a posted event after delivery, and the tests look at the result only once the event queue has
// run.
struct Posted {
    int message;
    unsigned keys;
    std::vector<std::string> paths;
};

// Stands at the end of the path: the drop target hands its message to this object, and the order
// of the entries in posted is the order of arrival.
class CReceiver : public QObject {
public:
    std::vector<Posted> posted;

protected:
    bool event(QEvent* e) override {
        // Other events keep QObject's own handling and are not recorded, so the count of entries
        // is a count of messages.
        if (e->type() != CMessageEvent::eventType()) return QObject::event(e);
        auto* m = static_cast<CMessageEvent*>(e);
        Posted p{m->message(), 0, {}};
        // A message with another payload still gets an entry, with keys 0 and no paths, so an
        // unexpected message shows up in the count instead of vanishing.
        if (const AddFilesRequest* files = m->Peek<AddFilesRequest>()) {
            p.keys = files->keyState;
            p.paths = files->paths;
        }
        posted.push_back(p);
        return true;
    }
};

class DropTargetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The function reads m_receiver each time it is called, not once here. A test can
        // therefore change or clear the pointer after SetUp and the next drop sees the new value.
        m_target = new CDropTarget(&m_watched, [this]() -> QObject* { return m_receiver; });
    }
    // sendEvent runs the handling at once, so the caller can read the accepted flag and the drop
    // action from its own event right after the call.
    bool Send(QEvent& e) { return QCoreApplication::sendEvent(&m_watched, &e); }

    QObject m_watched;
    CDropTarget* m_target = nullptr;  // owned by m_watched
    CReceiver m_receiverObject;
    QObject* m_receiver = &m_receiverObject;
};

// The two helper functions are checked without a window: one turns Qt's modifiers and buttons into
// the key flags, the other picks the action.
TEST(DropKeys, KeyStatesAndTheActionOfADragOver) {
    EXPECT_EQ(DropKeyState(Qt::NoModifier, Qt::LeftButton), kKeyLeftButton);
    EXPECT_EQ(DropKeyState(Qt::ControlModifier | Qt::ShiftModifier, Qt::NoButton),
              kKeyControl | kKeyShift);
    // Where a key must win, the proposed action differs from the expected one: Ctrl with a
    // proposed move gives a copy. With both keys held, or with Alt, the proposal stands.
    const struct {
        Qt::KeyboardModifiers keys;
        Qt::DropAction proposed, expected;
    } cases[] = {
        {Qt::ControlModifier, Qt::MoveAction, Qt::CopyAction},
        {Qt::ShiftModifier, Qt::CopyAction, Qt::MoveAction},
        {Qt::ControlModifier | Qt::ShiftModifier, Qt::LinkAction, Qt::LinkAction},
        {Qt::NoModifier, Qt::MoveAction, Qt::MoveAction},
        {Qt::AltModifier, Qt::CopyAction, Qt::CopyAction},
    };
    for (const auto& c : cases) EXPECT_EQ(DragOverAction(c.keys, c.proposed), c.expected);
}

TEST_F(DropTargetTest, TextIsRefusedAndFileListsAccepted) {
    // The text is a path to an mp3 file, yet it is offered as text only, and that does not make it
    // a file list.
    QMimeData text;
    text.setText(QStringLiteral("/m/a.mp3"));
    QDragEnterEvent refused(QPoint(1, 1), Qt::CopyAction | Qt::MoveAction, &text, Qt::LeftButton,
                            Qt::NoModifier);
    Send(refused);
    EXPECT_FALSE(refused.isAccepted());
    // A drop is sent even though the enter was refused, because the drop handling has to check the
    // data for itself.
    QDropEvent ignored(QPointF(1, 1), Qt::CopyAction, &text, Qt::NoButton, Qt::NoModifier);
    Send(ignored);
    // A message posted by mistake would arrive only now; without this call the check below would
    // pass whatever the target did.
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_receiverObject.posted.empty());

    const auto files = MakeFileListData({"/m/a.mp3"}, DropEffect::None);
    QDragEnterEvent accepted(QPoint(1, 1), Qt::CopyAction | Qt::MoveAction, files.get(),
                             Qt::LeftButton, Qt::NoModifier);
    Send(accepted);
    EXPECT_TRUE(accepted.isAccepted());
}

TEST_F(DropTargetTest, DraggingOverWithCtrlOrShiftChoosesCopyOrMove) {
    const auto files = MakeFileListData({"/m/a.mp3"}, DropEffect::None);
    const struct {
        Qt::KeyboardModifiers keys;
        Qt::DropAction expected;  // NoDrop: the one the source proposes
    } cases[] = {{Qt::ControlModifier, Qt::CopyAction},
                 {Qt::ShiftModifier, Qt::MoveAction},
                 {Qt::NoModifier, Qt::IgnoreAction}};
    for (const auto& c : cases) {
        // The same data serves for the three events; only the keys differ, so a different result
        // can come only from them.
        QDragMoveEvent over(QPoint(1, 1), Qt::CopyAction | Qt::MoveAction, files.get(),
                            Qt::LeftButton, c.keys);
        // Qt works out the proposal when the event is built, so the test asks the event for it and
        // does not assume a value. IgnoreAction in the table means that this proposal must be
        // kept.
        const Qt::DropAction proposed = over.proposedAction();
        Send(over);
        EXPECT_TRUE(over.isAccepted());
        EXPECT_EQ(over.dropAction(), c.expected == Qt::IgnoreAction ? proposed : c.expected);
    }
}

TEST_F(DropTargetTest, ADropPostsThePathsInOrderWithTheKeys) {
    // The byte FF is not valid UTF-8 and would not survive a trip through a QString, so the last
    // path shows that the bytes are carried unchanged.
    const std::vector<std::string> paths = {"/m/one.mp3", "/m/two.mp3", "/m/three \xFF.mp3"};
    const auto files = MakeFileListData(paths, DropEffect::None);
    QDropEvent drop(QPointF(1, 1), Qt::CopyAction | Qt::MoveAction, files.get(), Qt::NoButton,
                    Qt::ControlModifier);
    Send(drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);  // the source never deletes its files
    QCoreApplication::processEvents();
    // The entry is read by index below, so the test has to stop here if nothing arrived.
    ASSERT_EQ(m_receiverObject.posted.size(), 1u);
    EXPECT_EQ(m_receiverObject.posted[0].message, UWM_ADDFILES);
    EXPECT_EQ(m_receiverObject.posted[0].keys, kKeyControl);
    EXPECT_EQ(m_receiverObject.posted[0].paths, paths);
}

// Web links are no file list here: nothing could read them, and a drop would only stop the
// list's scan. A list with one local file among them is taken, with that file.
TEST_F(DropTargetTest, WebLinksAloneAreRefusedAndNoReceiverDropsThePaths) {
    QMimeData web;
    // HasFileList answers true for such data, as the web link case in file_list_data_test.cpp
    // expects, so the target cannot decide on that answer alone: at least one local path is
    // needed.
    web.setData(QString::fromLatin1(kUriListFormat), "https://example.org/a.mp3\r\n");
    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &web, Qt::LeftButton, Qt::NoModifier);
    Send(enter);
    EXPECT_FALSE(enter.isAccepted());
    QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &web, Qt::NoButton, Qt::ShiftModifier);
    Send(drop);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_receiverObject.posted.empty());

    QMimeData mixed;
    mixed.setData(QString::fromLatin1(kUriListFormat),
                  "https://example.org/a.mp3\r\nfile:///m/b.mp3\r\n");
    // No enter or move event comes before this drop, so both the paths and the Shift key are taken
    // from the drop event itself.
    QDropEvent taken(QPointF(1, 1), Qt::CopyAction, &mixed, Qt::NoButton, Qt::ShiftModifier);
    Send(taken);
    QCoreApplication::processEvents();
    ASSERT_EQ(m_receiverObject.posted.size(), 1u);
    EXPECT_EQ(m_receiverObject.posted[0].keys, kKeyShift);
    EXPECT_EQ(m_receiverObject.posted[0].paths, std::vector<std::string>{"/m/b.mp3"});

    m_receiver = nullptr;  // the receiver went: nothing is posted, nothing leaks
    // The data is the same that was taken a moment ago, so only the missing receiver can explain
    // why the count stays at 1.
    QDropEvent lost(QPointF(1, 1), Qt::CopyAction, &mixed, Qt::NoButton, Qt::NoModifier);
    Send(lost);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_receiverObject.posted.size(), 1u);
}

}  // namespace
