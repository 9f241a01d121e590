#pragma once
// The boxes the worker framework shows when a worker does not answer in time.
//
// The window layer installs a hook that shows a message box (no caption, an OK button, owned by
// the active window) and returns when the user has closed it. Without a hook the text goes to
// standard error and, when logging is on, to the log.

#include <functional>
#include <string>

using ThreadAlertHook = std::function<void(const std::string& text)>;

// Replaces the hook; an empty hook restores the default. Returns the previous hook.
ThreadAlertHook SetThreadAlertHook(ThreadAlertHook hook);

// Shows `text` through the hook; returns when it has been dealt with.
void ThreadAlert(const std::string& text);

inline constexpr const char kListThreadBlockedText[] =
    "List thread is blocked...\nThis is not normal behaviour! :(";
inline constexpr const char kThreadTooBusyText[] =
    "Thread is a bit _too_ busy...Please report this...";
