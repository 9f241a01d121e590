/*
 * One mutex guards the queue and the quit and closed flags, and the stop events change here under
 * that same mutex, so owner and worker see them in step with the queue. The worker waits in Take
 * and finishes each message with EndOfMessage, which empties the queue if RaiseStop came
 * meanwhile. Once quit or closed is set, Post and RaiseStop queue nothing more.
 */
#include "scan/thread_state.h"

#include <algorithm>

bool CThreadState::Post(ThreadMessage message) {
    {
        std::lock_guard lock(m_mutex);
        if (m_closed || m_quit) return false;  // `message` and its payload go when this returns
        m_queue.push_back(std::move(message));
    }
    m_arrived.notify_one();
    return true;
}

std::optional<ThreadMessage> CThreadState::Take() {
    std::unique_lock lock(m_mutex);
    m_arrived.wait(lock, [this] { return m_quit || !m_queue.empty(); });
    // Quit wins over waiting messages: with three queued, the result is still empty and the three
    // stay in the queue until something discards them.
    if (m_quit) return std::nullopt;
    ThreadMessage message = std::move(m_queue.front());
    m_queue.pop_front();
    if (message.id() == UWM_PROCESSITEMS) m_hIdle.Reset();
    return message;
}

std::deque<ThreadMessage> CThreadState::TakeAllLocked() {
    std::deque<ThreadMessage> gone;
    gone.swap(m_queue);
    return gone;
}

void CThreadState::DiscardWaitingAndResetFlush() {
    std::lock_guard lock(m_mutex);
    AcknowledgeFlushLocked();
}

void CThreadState::EndOfMessage() {
    std::lock_guard lock(m_mutex);
    if (m_hFlush.IsSet()) AcknowledgeFlushLocked();
    m_hAbort.Reset();
}

// The owner's Stop returns once it sees m_hFlush reset, so everything a stop promises must be
// done before that: the discarded requests freed and the abort withdrawn.
void CThreadState::AcknowledgeFlushLocked() {
    TakeAllLocked().clear();
    m_hAbort.Reset();
    m_hFlush.Reset();
}

void CThreadState::PostQuit() {
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_arrived.notify_all();
}

void CThreadState::Abandon() {
    // Declared outside the locked block, so the dropped payloads are destroyed after m_mutex is
    // released.
    std::deque<ThreadMessage> gone;
    {
        std::lock_guard lock(m_mutex);
        m_hAbort.Set();
        gone = TakeAllLocked();
        m_quit = true;
    }
    m_arrived.notify_all();
}

void CThreadState::Close() {
    std::deque<ThreadMessage> gone;
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        gone = TakeAllLocked();
        m_hFlush.Reset();
    }
}

bool CThreadState::IdleWithNoRequestWaiting() const {
    std::lock_guard lock(m_mutex);
    return m_hIdle.IsSet() &&
           std::none_of(m_queue.begin(), m_queue.end(),
                        [](const ThreadMessage& m) { return m.id() == UWM_PROCESSITEMS; });
}

size_t CThreadState::Waiting() const {
    std::lock_guard lock(m_mutex);
    return m_queue.size();
}

bool CThreadState::RaiseStop() {
    {
        std::lock_guard lock(m_mutex);
        // Raised before the check, so a request still running after PostQuit is told to abort
        // although this returns false.
        m_hAbort.Set();
        if (m_closed || m_quit) return false;
        m_hFlush.Set();
        m_queue.push_back(ThreadMessage(ThreadFlush{}));
    }
    m_arrived.notify_one();
    return true;
}
