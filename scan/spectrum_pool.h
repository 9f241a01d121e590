#pragma once
// The file list's spectrum pass: a pool of worker threads, one per core, that decode and judge
// the files of a pass and post one SpectrumDone per file to the list.
//
// One pass at a time: starting a pass drops what is left of the one before. Stop drops the
// queued files and makes the files being decoded stop at their next progress check (a few
// tenths of a second of audio), so nothing of a stopped pass reaches the list once the answers
// already posted are dropped by their pass number. The pool owns its threads and joins them
// when it goes.

#include <QObject>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/notice_receiver.h"
#include "scan/spectrum_pass_types.h"

class CSpectrumPool {
public:
    // How one file is analysed; MeasureSpectrum outside tests.
    using Measure = std::function<SpectrumDone(const SpectrumJob&, const std::function<bool()>&)>;

    // `threads` 0: one per core. The threads start with the first pass.
    explicit CSpectrumPool(int threads = 0, Measure measure = {});
    ~CSpectrumPool();
    CSpectrumPool(const CSpectrumPool&) = delete;
    CSpectrumPool& operator=(const CSpectrumPool&) = delete;

    // Where answers go; null drops them. Once this returns nothing reaches the previous one.
    QObject* SetReceiver(QObject* receiver) { return m_receiver.Set(receiver); }

    // Starts a pass over the jobs, in their order; returns its number (never 0).
    unsigned Start(std::vector<SpectrumJob> jobs);
    // Drops the rest of the pass; returns at once.
    void Stop();
    // The pass whose answers count; 0 before the first.
    unsigned Pass() const;
    int Threads() const { return m_threadCount; }

private:
    void Work();
    SpectrumDone MeasureGuarded(const SpectrumJob& job, const std::function<bool()>& goOn) const;

    const int m_threadCount;
    const Measure m_measure;
    CNoticeReceiver m_receiver;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<SpectrumJob> m_queue;  // of pass m_pass
    unsigned m_pass = 0;              // guarded by m_mutex
    bool m_stopped = false;           // m_pass was stopped
    bool m_quit = false;
    std::vector<std::thread> m_threads;
};
