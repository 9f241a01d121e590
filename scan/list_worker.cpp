#include "scan/list_worker.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "cache/scan_options_key.h"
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
      m_cache(scan ? nullptr : std::make_shared<CListScanCache>()),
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
    // only their first frames are read, the next one when whole files are. With the cache
    // most files are not read at all, and announcing them would read them.
    const bool cached = m_cache && m_cache->Get();
    const size_t filesAhead = cached ? 0 : frameLimit == 0 ? 1 : 4;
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
    const bool readAllUnknown = m_readAllUnknown != 0;
    const bool monoQuality = m_monoQuality != 0;
    const std::shared_ptr<CScanCache> cache = m_cache ? m_cache->Get() : nullptr;
    std::uint64_t key = 0;
    CacheLookup lookup;
    if (cache) {
        ResultOptions options;
        options.frameLimit = frameLimit;
        options.readAllUnknown = readAllUnknown;
        options.monoQuality = monoQuality;
        options.checkMusicCrc = ListIntegrityOptions().checkMusicCrc;
        key = ResultOptionsKey(options);
        lookup = cache->Find(path, key);
        if (lookup.record && lookup.record->outcome == CachedOutcome::NotMp3) {
            Notice(BadFileNotice{item.nId});
            return 0;
        }
        // A file the engine gave up on is scanned again: the list marks its own copy.
        if (lookup.record && lookup.record->outcome == CachedOutcome::Scanned) {
            result = lookup.record->result;
            texts = std::move(lookup.record->texts);
            integrity = std::move(lookup.record->integrity);
            return 1;
        }
    }
    ScanOutcome outcome;
    try {
        // The scan takes 0 for "every frame" itself.
        outcome = m_scan(path, frameLimit, readAllUnknown, monoQuality, &sink, result, texts,
                         ListIntegrityOptions(), integrity);
    } catch (const Mp3Error& e) {
        Log("CListThread::SetupItem exception in CMp3File::ProcessFrames ", e.what());
        throw;
    }
    // Only whole results are kept: a stopped scan or a file that could not be opened is not.
    if (cache && (outcome == ScanOutcome::Scanned || outcome == ScanOutcome::NotMp3)) {
        ScanRecord record;
        record.outcome =
            outcome == ScanOutcome::NotMp3 ? CachedOutcome::NotMp3 : CachedOutcome::Scanned;
        if (outcome == ScanOutcome::Scanned) {
            record.result = result;
            record.texts = texts;
            record.integrity = integrity;
        }
        cache->Keep(lookup, key, record);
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
