#include "details/details_thread.h"

#include <optional>
#include <thread>

#include "engine/integrity_scan.h"
#include "engine/mp3_texts.h"
#include "engine/scan_error.h"

void CDetailsThread::State::Post(DetailsUpdate update) { window.Post(std::move(update)); }

void CDetailsThread::State::Detach() { window.Set(nullptr); }

void CDetailsThread::State::Attach(QObject* w) { window.Set(w); }

int CDetailsSink::Notify(const Mp3Result& result) {
    if (m_state.stop.IsSet()) return 0;
    m_state.Post(DetailsUpdate{kDetailsProgress, result, {}, {}});
    return 1;
}

CDetailsThread::CDetailsThread(std::string path)
    : m_strPath(std::move(path)), m_state(std::make_shared<State>(m_strPath)) {}

CDetailsThread::~CDetailsThread() { Stop(); }

void CDetailsThread::MarkDone() { m_state->done.Set(); }

bool CDetailsThread::IsDone() const { return m_state->done.IsSet(); }

bool CDetailsThread::WaitDone(int timeoutMs) const { return m_state->done.Wait(timeoutMs); }

void CDetailsThread::Start(QObject* window) {
    if (m_started) return;
    m_started = true;
    m_state->Attach(window);
    // The thread holds the state block itself, so no handle is kept.
    std::thread([state = m_state] { Run(state); }).detach();
}

bool CDetailsThread::Stop(int timeoutMs) {
    m_state->stop.Set();
    const bool ended = !m_started || m_state->done.Wait(timeoutMs);
    m_state->Detach();
    return ended;
}

void CDetailsThread::Run(const std::shared_ptr<State>& state) {
    Mp3Result result{};
    CDetailsSink sink(*state);
    std::string failure;
    std::optional<IntegrityReport> integrity;
    {
        CMp3File file;
        if (!file.Open(state->path)) {
            failure = kFileNotFoundText + state->path;
        } else {
            try {
                CIntegrityScan gather(file);
                // Stopped or empty: no report, as no last progress record either.
                if (file.ProcessFrames(result, -1, &sink) && !state->stop.IsSet()) {
                    Mp3Texts texts;
                    MakeTexts(texts, result, false);
                    IntegrityOptions options;
                    options.checkMusicCrc = true;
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
        state->Post(DetailsUpdate{kDetailsFailed, {}, std::move(failure), {}});
    else if (integrity)
        state->Post(DetailsUpdate{kDetailsIntegrity, {}, {}, std::move(*integrity)});
    state->done.Set();
}
