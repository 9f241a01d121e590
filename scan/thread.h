#pragma once
// A worker thread with its own message queue, over a worker class T.
//
// T is the part that runs on the worker thread. It is built with the shared CThreadState (for
// the abort event) and whatever the derived class passes, and must provide
//   using Request = ...;  // its request's payload, a struct whose kMessage is UWM_PROCESSITEMS
//   int OnProcessMulti(Request request);
// which returns nonzero to keep the loop running. A UWM_PROCESSITEMS of another payload type is
// not handed to it.
// The owner and the thread each hold T by shared pointer: the owner's object may go away while a
// blocked worker still runs.

#include <memory>
#include <optional>
#include <thread>
#include <utility>

#include "scan/thread_base.h"

template <class T>
class CThread : public CThreadBase {
protected:
    template <class... Args>
    explicit CThread(bool start, Args&&... args)
        : m_worker(std::make_shared<T>(m_state, std::forward<Args>(args)...)) {
        if (start) Start();
    }

public:
    // Starts a thread constructed without the start flag; once, and never after Shutdown.
    void Start() {
        if (!CanStart()) return;
        m_state->m_bRunning = true;
        StartThread(std::thread(&CThread::ThreadProc, m_state, m_worker));
    }

protected:
    T& Worker() const { return *m_worker; }

private:
    static void ThreadProc(std::shared_ptr<CThreadState> state, std::shared_ptr<T> worker) {
        CThreadState& s = *state;
        s.m_hStarted.Set();
        while (std::optional<ThreadMessage> m = s.Take()) {
            if (m->id() == UWM_PROCESSITEMS) {
                // Take has reset m_hIdle.
                std::optional<typename T::Request> request =
                    m->template Take<typename T::Request>();
                const int keepRunning = request ? worker->OnProcessMulti(std::move(*request)) : 1;
                s.m_hIdle.Set();
                if (keepRunning == 0) break;
            } else if (m->id() == UWM_THREADQUIT) {
                s.DiscardWaitingAndResetFlush();
                s.PostQuit();
            } else if (m->id() == UWM_THREADFLUSH) {
                s.DiscardWaitingAndResetFlush();
            }
            s.EndOfMessage();
        }
        s.Close();
        s.m_bRunning = false;
        s.m_hExited.Set();
    }

    std::shared_ptr<T> m_worker;
};
