#include "scan/thread_alert.h"

#include <iostream>
#include <mutex>

#include "engine/log.h"

namespace {

std::mutex g_hookMutex;
ThreadAlertHook g_hook;

}  // namespace

ThreadAlertHook SetThreadAlertHook(ThreadAlertHook hook) {
    std::lock_guard lock(g_hookMutex);
    ThreadAlertHook previous = std::move(g_hook);
    g_hook = std::move(hook);
    return previous;
}

void ThreadAlert(const std::string& text) {
    ThreadAlertHook hook;
    {
        std::lock_guard lock(g_hookMutex);
        hook = g_hook;
    }
    // Called without the lock: a box runs a modal loop and may take its time.
    if (hook) {
        hook(text);
        return;
    }
    std::cerr << "tavlero: " << text << '\n';
    Log(text);
}
