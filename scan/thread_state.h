#pragma once
// What the owner of a worker thread and the worker share: the five events and the worker's
// message queue. Both sides hold it by shared pointer, so a worker that outlives its owner
// (shutdown timed out) still finds it intact.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/messages.h"
#include "scan/event.h"

// One message of the worker's queue: a worker's request (UWM_PROCESSITEMS) or one of the two
// below.
using ThreadMessage = CMessage;

// Ends the worker's loop.
struct ThreadQuit {
    static constexpr int kMessage = UWM_THREADQUIT;
};
// Throws away the requests queued before it (the owner's stop).
struct ThreadFlush {
    static constexpr int kMessage = UWM_THREADFLUSH;
};

class CThreadState {
public:
    CEvent m_hAbort;       // owner: abort the request in progress
    CEvent m_hFlush;       // owner: throw away the queue; worker resets it when done
    CEvent m_hIdle{true};  // reset while a request is processed
    CEvent m_hStarted;     // the loop is ready
    CEvent m_hExited;      // the loop has ended
    std::atomic<bool> m_bRunning{false};

    // Queues a message; false (the message and its payload dropped) once the loop has ended.
    bool Post(ThreadMessage message);

    // Next message, waiting for one; nothing once the loop was told to quit. Taking a
    // UWM_PROCESSITEMS resets m_hIdle in the same step, so the owner never sees the worker idle
    // with a request that has left the queue but not started.
    std::optional<ThreadMessage> Take();

    // Removes every waiting message unhandled and resets m_hFlush.
    void DiscardWaitingAndResetFlush();
    // Loop step after each message: when m_hFlush is set, the same as above; then m_hAbort is
    // reset. One step with respect to RaiseStop, so a stop is either wholly seen or wholly ahead.
    void EndOfMessage();
    // The next Take ends the loop; later posts are refused.
    void PostQuit();
    // The owner gives up waiting for the worker: abort what runs, drop what waits, and end the
    // loop at the next take.
    void Abandon();
    // The loop has ended: drop what is left, refuse later posts, release a waiting Stop.
    void Close();

    // Owner side of the stop handshake.
    bool IdleWithNoRequestWaiting() const;
    // Sets m_hAbort, sets m_hFlush and queues UWM_THREADFLUSH as one step: the worker's end of a
    // message sees all three or none, so no abort is lost and no flush message outlives its flush
    // (it would throw away a request posted after the stop). False when the loop has ended.
    bool RaiseStop();
    // Messages waiting in the queue.
    size_t Waiting() const;

private:
    std::deque<ThreadMessage> TakeAllLocked();
    void AcknowledgeFlushLocked();

    mutable std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::deque<ThreadMessage> m_queue;
    bool m_quit = false;
    bool m_closed = false;
};
