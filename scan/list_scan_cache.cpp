/*
 * Hands out one shared cache, so a caller still holding it can finish after SetEnabled(false) lets
 * go.
 */
#include "scan/list_scan_cache.h"

std::shared_ptr<CScanCache> CListScanCache::Get() {
    std::lock_guard lock(m_mutex);
    if (!m_enabled) return nullptr;
    if (!m_cache) m_cache = std::make_shared<CScanCache>();
    return m_cache;
}

void CListScanCache::SetEnabled(bool enabled) {
    std::lock_guard lock(m_mutex);
    m_enabled = enabled;
    if (!enabled) m_cache.reset();
}

std::optional<CacheProblem> CListScanCache::TakeProblem() {
    std::shared_ptr<CScanCache> cache;
    {
        std::lock_guard lock(m_mutex);
        // Copied so the cache's own TakeProblem runs without holding m_mutex.
        cache = m_cache;
    }
    return cache ? cache->TakeProblem() : std::nullopt;
}
