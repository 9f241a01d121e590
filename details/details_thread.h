#pragma once
// The worker of one details window: a thread of its own scans the whole file and posts a copy of
// the growing result to the window every 2000 frames and at the end, then the file's integrity
// report. When asked, it then decodes the file for its spectrum (details/details_spectrum.h), or
// decodes only, for a result the window was given.
//
// The window and the thread share only a small state block: the stop and done events and the
// window to post to. The window clears that address before it goes, so a thread that is still
// reading (a slow disk) can outlive the window without ever posting to freed memory.

#include <QtCore/QObject>
#include <memory>
#include <optional>
#include <string>

#include "details/details_spectrum.h"
#include "engine/integrity_report.h"
#include "engine/mp3_file.h"
#include "engine/mp3_result.h"
#include "platform/messages.h"
#include "platform/notice_receiver.h"
#include "scan/event.h"

enum : int { kDetailsProgress = 0, kDetailsFailed = 1, kDetailsIntegrity = 2 };

// What the worker tells the window: a progress record, the end of a failed scan with the text
// to show (the window shows it and closes), or, after the last progress record of a scan that
// read the file to its end, the integrity report of that walk.
struct DetailsUpdate {
    static constexpr int kMessage = UWM_DETAILSUPDATE;
    int kind = kDetailsProgress;
    Mp3Result result{};         // kDetailsProgress
    std::string failure;        // kDetailsFailed
    IntegrityReport integrity;  // kDetailsIntegrity
};

inline constexpr const char kFileNotFoundText[] = "File not found:\r\n";

class CDetailsThread {
public:
    explicit CDetailsThread(std::string path);
    // Stops the worker and waits for it, at most kCloseWaitMs. A closed dialog has waited for
    // its worker already; this bound matters only when the program ends during a scan.
    ~CDetailsThread();
    CDetailsThread(const CDetailsThread&) = delete;
    CDetailsThread& operator=(const CDetailsThread&) = delete;

    // How long destruction waits for a running scan to notice the stop request.
    static constexpr int kCloseWaitMs = 5000;

    const std::string& Path() const { return m_strPath; }

    // Starts the scan on its own thread; its notices go to window. Only once.
    void Start(QObject* window);
    // Before Start: the spectrum is decoded after a scan that read the file to its end.
    void DecodeSpectrumAfterScan();
    // Instead of a scan, only the spectrum of a file whose scan gave `result` (and the LAME tag's
    // low-pass, 0 for none); also after MarkDone. Only once, as Start.
    void StartSpectrumOnly(QObject* window, const Mp3Result& result, int lowpassHz);
    // No worker will run: marks the worker done.
    void MarkDone();

    // Asks the worker to stop, waits for it at most timeoutMs (0: not at all, < 0: no bound),
    // and from then on drops whatever it still posts. True when it had ended.
    bool Stop(int timeoutMs = kCloseWaitMs);

    bool IsDone() const;
    // Waits for the worker to end by itself, at most timeoutMs (< 0: no bound).
    bool WaitDone(int timeoutMs) const;
    bool Started() const { return m_started; }

    // The thread body, callable directly (tests): one full scan of the file.
    struct State;
    static void Run(const std::shared_ptr<State>& state);

private:
    // The full scan; the integrity report only when it read the file to its end.
    static Mp3Result Scan(State& state, std::optional<IntegrityReport>& integrity);

    std::string m_strPath;
    std::shared_ptr<State> m_state;
    bool m_started = false;
};

struct CDetailsThread::State {
    explicit State(std::string p) : path(std::move(p)) {}
    const std::string path;
    CEvent stop;
    CEvent done;
    // Set before the thread starts and only read by it.
    bool scan = true;
    bool spectrum = false;
    Mp3Result known{};  // without a scan: the result the spectrum's expectation comes from
    int knownLowpassHz = 0;
    // Posts to the window unless it has gone.
    void Post(DetailsUpdate update);
    void Post(DetailsSpectrumUpdate update);
    void Detach();
    void Attach(QObject* w);

private:
    CNoticeReceiver window;
};

// The sink of the worker's scan: stops at once when asked, otherwise posts a copy and goes on.
class CDetailsSink : public CMp3File::sink {
public:
    explicit CDetailsSink(CDetailsThread::State& state) : m_state(state) {}
    int Notify(const Mp3Result& result) override;

private:
    CDetailsThread::State& m_state;
};
