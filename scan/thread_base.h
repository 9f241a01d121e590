#pragma once
// The owner's side of a worker thread: posting requests, the stop handshake and the bounded
// shutdown. Everything the worker touches lives in a shared CThreadState, so a worker that does
// not end within the timeout can be left running without touching its owner's memory.

#include <memory>
#include <thread>
#include <utility>

#include "platform/messages.h"
#include "scan/thread_state.h"

class CThreadBase {
public:
    CThreadBase();
    CThreadBase(const CThreadBase&) = delete;
    CThreadBase& operator=(const CThreadBase&) = delete;
    // Shuts down if that has not been done yet; a worker that did not end is left to finish on
    // its own.
    virtual ~CThreadBase();
    virtual void Pause();  // 100 ms

    // Queues a message for the worker. False when the worker's loop has ended; the message and
    // its payload are then dropped.
    template <MessagePayloadType P>
    bool Post(P payload) {
        return PostToQueue(CMessage(std::move(payload)));
    }

    // Aborts the request in progress and throws away every queued request; returns once the
    // worker is idle with an empty queue (after the "too busy" box at worst). Owner's thread.
    void Stop();

    // Ends the worker's loop, waiting up to m_nQuitTimeout for it; shows the "blocked" box when it
    // does not end. Runs once; later calls do nothing. Owner's thread, after Stop.
    void Shutdown();

    bool IsRunning() const { return m_state->m_bRunning; }
    std::thread::id ThreadId() const { return m_threadId; }
    // What the worker shares; it outlives this object while a worker left running holds it.
    const CThreadState& State() const { return *m_state; }
    std::shared_ptr<const CThreadState> SharedState() const { return m_state; }

protected:
    bool CanStart() const { return !m_started && !m_shutDown; }
    void StartThread(std::thread thread);
    bool PostToQueue(CMessage message);

    std::shared_ptr<CThreadState> m_state;
    const int m_nQuitTimeout = 1000;  // ms

private:
    std::thread m_thread;
    std::thread::id m_threadId;
    bool m_started = false;
    bool m_shutDown = false;
};
