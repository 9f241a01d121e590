#pragma once
// Which pane a command that depends on the mouse goes to. UI-free.

#include <QtCore/QPoint>
#include <QtCore/QRect>

enum class Pane { Tree, List };

// The tree when the cursor lies inside the tree's screen rectangle, otherwise the list.
inline Pane PaneAt(const QRect& treeScreenRect, const QPoint& cursor) {
    return treeScreenRect.contains(cursor) ? Pane::Tree : Pane::List;
}
