#pragma once
// What the window says of its scan cache: why it went off, and what "Vider le cache" removed.

#include <string>

#include "cache/scan_cache.h"

// "Cache des analyses désactivé : ..." for the status bar.
std::string CacheProblemStatusText(const CacheProblem& problem);
// The confirmation's question and the answer after it.
std::string ClearCacheQuestion();
std::string CacheClearedText(const CScanCache::Cleared& cleared);
