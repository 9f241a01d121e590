#pragma once
// The list scan worker's body: the batch loop and the scan of one item. Runs on the worker
// thread; the owner only calls the setters, which are safe from any thread.

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "engine/mp3_file.h"
#include "engine/scan_file.h"
#include "platform/messages.h"
#include "platform/notice_receiver.h"
#include "scan/list_scan_cache.h"
#include "scan/list_scan_types.h"
#include "scan/thread_state.h"

// How one file is scanned, for tests that fake the scan: such a scan gives no integrity report.
using ScanFunction = std::function<ScanOutcome(
    const std::string& path, int frameLimit, bool readAllUnknown, bool monoQuality,
    CMp3File::sink* sink, Mp3Result& result, Mp3Texts& texts)>;

// How one file is scanned with its integrity report; ScanFileWithIntegrity outside tests.
using IntegrityScanFunction = std::function<ScanOutcome(
    const std::string& path, int frameLimit, bool readAllUnknown, bool monoQuality,
    CMp3File::sink* sink, Mp3Result& result, Mp3Texts& texts, const IntegrityOptions& options,
    IntegrityReport& integrity)>;

class CListWorker {
public:
    // The engine's progress sink: go on until the owner aborts.
    class thread_helper : public CMp3File::sink {
    public:
        explicit thread_helper(const CEvent& abort) : m_abort(abort) {}
        int Notify(const Mp3Result&) override { return m_abort.IsSet() ? 0 : 1; }

    private:
        const CEvent& m_abort;
    };

    // A null scan: the real one, with the integrity report.
    CListWorker(std::shared_ptr<CThreadState> thread, ScanFunction scan);
    CListWorker(std::shared_ptr<CThreadState> thread, IntegrityScanFunction scan);

    // What the list asks of every scan: the music CRC whenever the walk read every frame (a
    // full fill, the read-again rule, a file shorter than the limit).
    static IntegrityOptions ListIntegrityOptions();

    using Request = ScanRequest;
    // The batch loop: one UWM_PROCESSITEMS. Always 1: the worker never ends its own loop.
    int OnProcessMulti(ScanRequest request);
    // One item, scanned into its own result and texts and into `integrity`; 1 when a
    // UWM_SCANDONE is due for it.
    int OnProcess(int frameLimit, ScanItem& item, IntegrityReport& integrity);
    // One file; 0 when it was reported with UWM_BADFILE. Engine errors are logged and passed on.
    int DoProcess(const std::string& path, Mp3Result& result, Mp3Texts& texts, const ScanItem& item,
                  int frameLimit, IntegrityReport& integrity);

    // Where notices go; null drops them. Returns the previous receiver; once this returns, no
    // notice is posted to it any more. Settings read once per file, so a change applies from
    // the next file on.
    QObject* SetListWindow(QObject* list);
    void SetMonoQuality(int value) { m_monoQuality = value; }
    void SetReadAllUnknown(int value) { m_readAllUnknown = value; }
    // The scan cache the engine's scan asks first; null for a scan of a test's own, whose
    // results must not be kept.
    const std::shared_ptr<CListScanCache>& ScanCache() const { return m_cache; }

private:
    template <MessagePayloadType P>
    void Notice(P notice) {
        m_listWindow.Post(std::move(notice));
    }

    std::shared_ptr<CThreadState> m_thread;
    // Before m_scan: made from whether a scan was given, before that is moved in.
    std::shared_ptr<CListScanCache> m_cache;
    IntegrityScanFunction m_scan;
    CNoticeReceiver m_listWindow;
    std::atomic<int> m_monoQuality{0};
    std::atomic<int> m_readAllUnknown{1};
};
