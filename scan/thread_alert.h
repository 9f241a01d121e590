#pragma once
// The boxes the worker framework shows when a worker does not answer in time. They go through the
// platform services' alert (platform/platform_services.h); without a desktop the text goes to
// standard error and, when logging is on, to the log.

#include <string>

// Shows `text` through the platform services; returns when it has been dealt with.
void ThreadAlert(const std::string& text);

inline constexpr const char kListThreadBlockedText[] =
    "List thread is blocked...\nThis is not normal behaviour! :(";
inline constexpr const char kThreadTooBusyText[] =
    "Thread is a bit _too_ busy...Please report this...";
