#include "scan/thread_base.h"

#include <chrono>

#include "scan/thread_alert.h"

CThreadBase::CThreadBase() : m_state(std::make_shared<CThreadState>()) {}

CThreadBase::~CThreadBase() {
    Shutdown();
    if (m_thread.joinable()) m_thread.detach();
}

void CThreadBase::Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(100)); }

bool CThreadBase::PostToQueue(CMessage message) {
    // The queue exists before the thread starts, so a post fails only once the loop has ended,
    // and then for good: waiting and posting again could not help.
    return m_state->Post(std::move(message));
}

void CThreadBase::StartThread(std::thread thread) {
    m_started = true;
    m_thread = std::move(thread);
    m_threadId = m_thread.get_id();
    // Construction goes on after a second whether or not the loop is ready: requests posted
    // before that wait in the queue.
    m_state->m_hStarted.Wait(1000);
}

void CThreadBase::Stop() {
    CThreadState& s = *m_state;
    // A request that was posted but not taken yet still names items the owner is about to drop,
    // so only a worker that is idle with nothing waiting is left alone.
    if (s.IdleWithNoRequestWaiting()) return;
    if (s.RaiseStop()) {
        // The worker resets the flush only after the request in progress has returned.
        s.m_hFlush.WaitReset();
    }
    if (!s.m_hIdle.Wait(1000)) ThreadAlert(kThreadTooBusyText);
}

void CThreadBase::Shutdown() {
    if (m_shutDown) return;
    m_shutDown = true;
    if (!m_thread.joinable()) return;
    Post(ThreadQuit{});
    if (m_state->m_hExited.Wait(m_nQuitTimeout)) {
        m_thread.join();  // the loop has ended; only the return is left
        return;
    }
    ThreadAlert(kListThreadBlockedText);
    // Destruction goes on as if the worker had ended. It keeps its own references to what it
    // uses; it leaves its batch at the next chance and its loop right after.
    m_state->Abandon();
    m_thread.detach();
}
