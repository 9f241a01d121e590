#include "scan/list_worker.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine/read_plan.h"
#include "engine/scan_error.h"
#include "engine/scan_file.h"

namespace {

IntegrityScanFunction WithoutReport(ScanFunction scan) {
    if (!scan) return {};
    return [scan = std::move(scan)](const std::string& path, int frameLimit, bool readAllUnknown,
                                    bool monoQuality, CMp3File::sink* sink, Mp3Result& result,
                                    Mp3Texts& texts, const IntegrityOptions&, IntegrityReport&) {
        return scan(path, frameLimit, readAllUnknown, monoQuality, sink, result, texts);
    };
}

}  // namespace

CListWorker::CListWorker(std::shared_ptr<CThreadState> thread, ScanFunction scan)
    : CListWorker(std::move(thread), WithoutReport(std::move(scan))) {}

CListWorker::CListWorker(std::shared_ptr<CThreadState> thread, IntegrityScanFunction scan)
    : m_thread(std::move(thread)),
      m_scan(scan ? std::move(scan) : IntegrityScanFunction(ScanFileWithIntegrity)) {}

IntegrityOptions CListWorker::ListIntegrityOptions() {
    IntegrityOptions options;
    // Finish checks it only after a walk over every frame, so a partial read costs nothing more.
    options.checkMusicCrc = true;
    return options;
}

QObject* CListWorker::SetListWindow(QObject* list) { return m_listWindow.Set(list); }

int CListWorker::OnProcessMulti(ScanRequest request) {
    Log("CListThread::OnProcessMulti");
    std::vector<ScanItem> items = std::move(request.items);
    const unsigned generation = request.generation;
    const int frameLimit = request.frameLimit;
    CEvent& abort = m_thread->m_hAbort;
    // The next files come in from the disk while this one is scanned: a few of them when
    // only their first frames are read, the next one when whole files are.
    const size_t filesAhead = frameLimit == 0 ? 1 : 4;
    size_t announced = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const size_t until = std::min(items.size(), i + 1 + filesAhead);
        for (announced = std::max(announced, i + 1); announced < until; ++announced) {
            AnnounceScan(items[announced].strPath, frameLimit);
        }
        ScanItem& item = items[i];
        IntegrityReport integrity;
        const int due = OnProcess(frameLimit, item, integrity);
        if (abort.IsSet()) {
            // Stopped: no notice for this item even when it was read in full, none for the rest.
            abort.Reset();
            break;
        }
        if (due == 1) {
            Log("CListThread::OnProcessMulti posting message ");
            ScanDone done;
            done.nId = item.nId;
            done.result = item.result;
            done.texts = std::move(item.texts);
            done.integrity = std::move(integrity);
            done.generation = generation;
            done.last = i + 1 == items.size();
            Notice(std::move(done));
        }
    }
    return 1;
}

int CListWorker::OnProcess(int frameLimit, ScanItem& item, IntegrityReport& integrity) {
    Log("CListThread::OnProcess");
    const std::string path = item.strPath;
    Log("CListThread::OnProcess ", path);
    try {
        return DoProcess(path, item.result, item.texts, item, frameLimit, integrity);
    } catch (...) {
        Log("CListThread::OnProcess unspecified exception ");
        MarkScanFailed(item.result, item.texts);
        integrity = IntegrityReport{};
        return 1;
    }
}

int CListWorker::DoProcess(const std::string& path, Mp3Result& result, Mp3Texts& texts,
                           const ScanItem& item, int frameLimit, IntegrityReport& integrity) {
    Log("CListThread::DoProcess");
    thread_helper sink(m_thread->m_hAbort);
    ScanOutcome outcome;
    try {
        // The scan takes 0 for "every frame" itself.
        outcome = m_scan(path, frameLimit, m_readAllUnknown != 0, m_monoQuality != 0, &sink, result,
                         texts, ListIntegrityOptions(), integrity);
    } catch (const Mp3Error& e) {
        Log("CListThread::SetupItem exception in CMp3File::ProcessFrames ", e.what());
        throw;
    }
    switch (outcome) {
        case ScanOutcome::NotMp3:
        case ScanOutcome::CannotOpen:
            // Looked at only now: a file that scans pays nothing for it.
            Notice(BadFileNotice{item.nId, ExamineUnscannedFile(path)});
            return 0;
        case ScanOutcome::Scanned:
        case ScanOutcome::Stopped:
            break;
    }
    // Stopped: empty file or aborted; the texts stay as they were.
    return 1;
}
