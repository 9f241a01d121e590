/*
 * Runs the scan and the optional spectrum decode of one file on a detached thread and posts the
 * outcome to a window. Start attaches the window and launches Run, which calls Scan, then
 * DecodeDetailsSpectrum if wanted, and sets the done event last. The owner and the thread meet
 * only in the shared State: Stop sets its stop event, waits for done and then detaches the window.
 */
#include "details/details_thread.h"

#include <optional>
#include <thread>

#include "engine/integrity_scan.h"
#include "engine/mp3_texts.h"
#include "engine/scan_error.h"

void CDetailsThread::State::Post(DetailsUpdate update) { window.Post(std::move(update)); }

void CDetailsThread::State::Post(DetailsSpectrumUpdate update) { window.Post(std::move(update)); }

void CDetailsThread::State::Detach() { window.Set(nullptr); }

void CDetailsThread::State::Attach(QObject* w) { window.Set(w); }

int CDetailsSink::Notify(const Mp3Result& result) {
    if (m_state.stop.IsSet()) return 0;
    // The record is copied into the update because the scan goes on changing the original.
    m_state.Post(DetailsUpdate{kDetailsProgress, result, {}, {}});
    return 1;
}

// State is built from m_strPath, as the parameter has already been moved from; this relies on
// m_strPath being declared before m_state.
CDetailsThread::CDetailsThread(std::string path)
    : m_strPath(std::move(path)), m_state(std::make_shared<State>(m_strPath)) {}

CDetailsThread::~CDetailsThread() { Stop(); }

void CDetailsThread::MarkDone() { m_state->done.Set(); }

bool CDetailsThread::IsDone() const { return m_state->done.IsSet(); }

bool CDetailsThread::WaitDone(int timeoutMs) const { return m_state->done.Wait(timeoutMs); }

void CDetailsThread::Start(QObject* window) {
    if (m_started) return;
    m_started = true;
    // Attached before the thread exists, so that even the first notice has a receiver.
    m_state->Attach(window);
    // The thread holds the state block itself, so no handle is kept.
    std::thread([state = m_state] { Run(state); }).detach();
}

// Ignored once started, because the thread reads this flag without a lock.
void CDetailsThread::DecodeSpectrumAfterScan() {
    if (!m_started) m_state->spectrum = true;
}

void CDetailsThread::StartSpectrumOnly(QObject* window, const Mp3Result& result, int lowpassHz) {
    if (m_started) return;
    // These fields must all be written before Start creates the thread, which reads them without a
    // lock.
    m_state->scan = false;
    m_state->spectrum = true;
    m_state->known = result;
    m_state->knownLowpassHz = lowpassHz;
    m_state->done.Reset();  // MarkDone said no worker would run; one does now
    Start(window);
}

bool CDetailsThread::Stop(int timeoutMs) {
    m_state->stop.Set();
    // A worker that was not started would leave done unset and use up the whole timeout, so it
    // counts as ended. After a timeout the thread runs on with its own reference to State, and
    // Detach makes its later posts go nowhere.
    const bool ended = !m_started || m_state->done.Wait(timeoutMs);
    m_state->Detach();
    return ended;
}

void CDetailsThread::Run(const std::shared_ptr<State>& state) {
    Mp3Result result = state->known;
    int lowpassHz = state->knownLowpassHz;
    bool decode = state->spectrum;
    if (state->scan) {
        std::optional<IntegrityReport> integrity;
        result = Scan(*state, integrity);
        // Only a file read to its end is decoded: a failure closes the window, a stop ends all.
        decode = decode && integrity && !state->stop.IsSet();
        if (integrity && integrity->lameTag) lowpassHz = integrity->lameTag->lowpassHz;
    }
    if (decode)
        DecodeDetailsSpectrum(
            state->path, result, lowpassHz,
            [&state](DetailsSpectrumUpdate update) { state->Post(std::move(update)); },
            [&state] { return state->stop.IsSet(); });
    state->done.Set();
}

Mp3Result CDetailsThread::Scan(State& state, std::optional<IntegrityReport>& integrity) {
    Mp3Result result{};
    CDetailsSink sink(state);
    std::string failure;
    {
        // The inner block destroys the file object before a failure or report is posted.
        CMp3File file;
        if (!file.Open(state.path)) {
            failure = kFileNotFoundText + state.path;
        } else {
            try {
                IntegrityOptions options;
                options.checkMusicCrc = true;
                CIntegrityScan gather(file, options);
                // Stopped or empty: no report, as no last progress record either.
                if (file.ProcessFrames(result, -1, &sink) && !state.stop.IsSet()) {
                    Mp3Texts texts;
                    MakeTexts(texts, result, false);
                    integrity = gather.Finish(result, texts, options);
                }
            } catch (const Mp3Error& error) {
                failure = error.what();
            } catch (const std::bad_alloc&) {
                failure = "Out of memory";
            }
        }
    }
    // The window shows the box on its own thread and then closes; a box cannot be shown here.
    if (!failure.empty())
        state.Post(DetailsUpdate{kDetailsFailed, {}, std::move(failure), {}});
    else if (integrity)
        state.Post(DetailsUpdate{kDetailsIntegrity, {}, {}, *integrity});
    // After a stop or failure this may be a partial record; Run then sees an empty integrity and
    // skips the decode.
    return result;
}
