#pragma once
// The file list's scan worker, as the list holds it: a member alive as long as the list.
//
// Typical use by the list: SetListWindow(this) when its window exists, the two settings after
// loading them and after the options change, Post of UWM_PROCESSITEMS (or PostItems) for each
// batch, Stop before deleting or replacing items, and the destructor at the end.

#include <QObject>
#include <cstdint>
#include <vector>

#include "scan/list_scan_types.h"
#include "scan/list_worker.h"
#include "scan/thread.h"

class CListThread : public CThread<CListWorker> {
public:
    using thread_helper = CListWorker::thread_helper;

    // `scan` replaces the engine's scan of one file (tests); empty means the engine's scan with
    // the integrity report (ScanFileWithIntegrity).
    explicit CListThread(bool start = true, ScanFunction scan = {});
    CListThread(bool start, IntegrityScanFunction scan);
    // Stops notices to the list and drops those still queued for it, then shuts the worker down.
    ~CListThread() override;

    void SetListWindow(QObject* list) { Worker().SetListWindow(list); }
    void SetMonoQuality(int value) { Worker().SetMonoQuality(value); }
    void SetReadAllUnknown(int value) { Worker().SetReadAllUnknown(value); }
    // Null when a test's own scan replaces the engine's.
    const std::shared_ptr<CListScanCache>& ScanCache() const { return Worker().ScanCache(); }

    // Posts one batch, also an empty one, as UWM_PROCESSITEMS.
    bool PostItems(unsigned generation, unsigned frameLimit, std::vector<ScanItem> items);
};
