#pragma once
// The window's scan cache: opened on the first scan that asks for it (on the worker thread, so
// the window's start never waits for the file), shared by the scan worker, which looks files
// up and keeps fresh results, and the list, which empties it and says why it is off.

#include <memory>
#include <mutex>
#include <optional>

#include "cache/scan_cache.h"

class CListScanCache {
public:
    // The cache, opened now if it was not yet; null once switched off by SetEnabled(false).
    std::shared_ptr<CScanCache> Get();
    void SetEnabled(bool enabled);
    // The problem that turned it off, once; none while it works or was never opened.
    std::optional<CacheProblem> TakeProblem();

private:
    std::mutex m_mutex;
    bool m_enabled = true;
    std::shared_ptr<CScanCache> m_cache;
};
