#pragma once
// A manual-reset event: once set it stays set, for every waiter and every check, until reset.

#include <condition_variable>
#include <mutex>

class CEvent {
public:
    explicit CEvent(bool initiallySet = false) : m_set(initiallySet) {}
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    void Set();
    void Reset();
    bool IsSet() const;
    // Waits until the event is set; false when timeoutMs (>= 0) ran out first, < 0 waits forever.
    bool Wait(int timeoutMs = -1) const;
    // Waits until the event is reset; no bound.
    void WaitReset() const;

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    bool m_set;
};
