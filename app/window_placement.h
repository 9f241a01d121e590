#pragma once
// How the main window remembers where it was: the rectangle of its normal (not maximized) state
// and whether it is maximized, kept across maximize, restore and minimize. UI-free.

#include <optional>

struct WindowRect {
    int left = 10, top = 50, right = 1000, bottom = 600;  // right and bottom are exclusive
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const WindowRect&) const = default;
};

enum class SizeKind { Restored, Minimized, Maximized };

class CWindowPlacement {
public:
    // The user moved or resized the window in its normal state.
    void OnMovingOrSizing(const WindowRect& current) { m_rcWindow = current; }

    // The window's size state changed (or it was resized in that state). Returns the rectangle the
    // window must be moved to, if any: a window restored from maximized goes back to its old place.
    std::optional<WindowRect> OnSize(SizeKind kind, const WindowRect& current) {
        switch (kind) {
            case SizeKind::Maximized:
                m_nMaximize = 1;
                return std::nullopt;
            case SizeKind::Minimized:
                return std::nullopt;
            case SizeKind::Restored:
                if (m_nMaximize == 1) {
                    m_nMaximize = 0;
                    return m_rcWindow;
                }
                m_rcWindow = current;
                return std::nullopt;
        }
        return std::nullopt;
    }

    WindowRect m_rcWindow;
    int m_nMaximize = 0;
};
