/*
 * Measures files on worker threads that share one queue, pass number and stop flag under m_mutex.
 * Start replaces the queue and raises the number; a thread takes a job, measures it unlocked and
 * posts the answer only if its pass is still current. The same check serves as the goOn that cuts
 * a decode short.
 */
#include "scan/spectrum_pool.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "spectrum/spectrum_analysis.h"

SpectrumDone MeasureSpectrum(const SpectrumJob& job, const std::function<bool()>& goOn) {
    SpectrumOptions options;
    if (goOn) options.progress = [&](double) { return goOn(); };
    const SpectrumAnalysis analysis = AnalyseSpectrumFile(job.strPath, options);
    const long sampleRate = job.sampleRate > 0 ? job.sampleRate : analysis.sampleRate;
    const double expected = ExpectedCutoffHz(job.bitrateKbps, sampleRate, job.lameLowpassHz);
    SpectrumDone done;
    done.nId = job.nId;
    done.judgement = JudgeSpectrum(analysis, expected);
    if (analysis.decoded && analysis.cliff.found) done.cutoffHz = analysis.cliff.cutoffHz;
    return done;
}

namespace {

int ThreadsFor(int asked) {
    if (asked > 0) return asked;
    // hardware_concurrency may return 0 when the count is unknown; max keeps one thread.
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

}  // namespace

SpectrumDone CSpectrumPool::MeasureGuarded(const SpectrumJob& job,
                                           const std::function<bool()>& goOn) const {
    // A thread that let an exception out would end the program: the file is not conclusive.
    try {
        return m_measure(job, goOn);
    } catch (const std::exception& e) {
        SpectrumAnalysis failed;
        failed.error = e.what();
        SpectrumDone done;
        done.judgement = JudgeSpectrum(failed, 0.0);
        return done;
    }
}

CSpectrumPool::CSpectrumPool(int threads, Measure measure)
    : m_threadCount(ThreadsFor(threads)),
      m_measure(measure ? std::move(measure) : Measure(MeasureSpectrum)) {}

CSpectrumPool::~CSpectrumPool() {
    // Cut off first, so no answer is posted to the receiver while the joins below wait.
    m_receiver.Set(nullptr);
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
        // Turns goOn false for files being measured, so join need not wait for whole files.
        m_stopped = true;
        m_queue.clear();
    }
    m_wake.notify_all();
    for (std::thread& t : m_threads) t.join();
}

unsigned CSpectrumPool::Start(std::vector<SpectrumJob> jobs) {
    unsigned pass;
    {
        std::lock_guard lock(m_mutex);
        if (++m_pass == 0) ++m_pass;  // 0 names no pass
        pass = m_pass;
        m_stopped = false;
        // Jobs left from the pass before go here; its running ones fail their check against the
        // new m_pass. With 8 threads allowed, 3 jobs start 3, and a later pass of 20 adds 5.
        m_queue.assign(std::make_move_iterator(jobs.begin()), std::make_move_iterator(jobs.end()));
        // Threads join as the work needs them, up to one per core.
        const std::size_t wanted = std::min<std::size_t>(size_t(m_threadCount), m_queue.size());
        while (m_threads.size() < wanted) m_threads.emplace_back([this] { Work(); });
    }
    m_wake.notify_all();
    return pass;
}

void CSpectrumPool::Stop() {
    {
        std::lock_guard lock(m_mutex);
        m_stopped = true;
        m_queue.clear();
    }
    m_wake.notify_all();
}

unsigned CSpectrumPool::Pass() const {
    std::lock_guard lock(m_mutex);
    return m_pass;
}

void CSpectrumPool::Work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_quit || !m_queue.empty(); });
        if (m_quit) return;
        SpectrumJob job = std::move(m_queue.front());
        m_queue.pop_front();
        // Read under the lock that took the job, so a Start cannot pair it with another pass's
        // number.
        const unsigned pass = m_pass;
        lock.unlock();
        // The pass counts while it is the pool's and not stopped.
        const auto current = [this, pass] {
            // Locks m_mutex itself, so it may run only while Work has released its lock.
            std::lock_guard check(m_mutex);
            return m_pass == pass && !m_stopped;
        };
        SpectrumDone done = MeasureGuarded(job, current);
        // Set here because a failed measurement comes back without an id.
        done.nId = job.nId;
        done.pass = pass;
        if (current()) m_receiver.Post(std::move(done));
        lock.lock();
    }
}
