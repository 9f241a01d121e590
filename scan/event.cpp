/*
 * A flag and one condition variable under a mutex: both changes wake all waiters, and each waiter
 * rechecks the flag itself.
 */
#include "scan/event.h"

#include <chrono>

void CEvent::Set() {
    {
        std::lock_guard lock(m_mutex);
        m_set = true;
    }
    m_changed.notify_all();
}

void CEvent::Reset() {
    {
        std::lock_guard lock(m_mutex);
        m_set = false;
    }
    // WaitReset callers sleep on the same m_changed as Wait callers, so clearing must notify too.
    m_changed.notify_all();
}

bool CEvent::IsSet() const {
    std::lock_guard lock(m_mutex);
    return m_set;
}

bool CEvent::Wait(int timeoutMs) const {
    std::unique_lock lock(m_mutex);
    if (timeoutMs < 0) {
        m_changed.wait(lock, [this] { return m_set; });
        return true;
    }
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_set; });
}

void CEvent::WaitReset() const {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_set; });
}
