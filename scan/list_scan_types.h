#pragma once
// What the file list and its scan worker hand each other.
//
// The worker never touches the list's items. A request carries, for each item, its stable id,
// its path and a copy of its result and texts as they are; the worker scans into that copy (so a
// failed scan keeps every field it does not mark, as it would in place) and posts it back with
// the notice. The list looks the id up when the notice arrives: an item deleted since (refill,
// drop) is simply not found and the notice is dropped, with no pointer to freed memory anywhere.
//
// The worker reads every item of a request with the request's frame limit; a notice carries the
// generation of the request it answers, so the list can tell a stale fill's notices from current
// ones.
//
//   UWM_PROCESSITEMS  list -> worker  ScanRequest
//   UWM_SCANDONE      worker -> list  ScanDone, one per item read
//   UWM_BADFILE       worker -> list  BadFileNotice, for an item that is no MP3 or cannot be opened
//
// A bad file's item goes, unless the list shows such files: then it becomes a row of its own,
// through a ScanDone the list makes that carries what the file is.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/integrity_report.h"
#include "engine/mp3_result.h"
#include "engine/mp3_texts.h"
#include "platform/messages.h"
#include "platform/runtime/unscanned_file.h"

struct ScanItem {
    std::uint64_t nId = 0;  // the list item's id, never reused while the list lives
    std::string strPath;
    Mp3Result result{};
    Mp3Texts texts;
};

// Generation and frame limit keep 16 bits each, as the list compares them.
struct ScanRequest {
    static constexpr int kMessage = UWM_PROCESSITEMS;
    ScanRequest() = default;
    ScanRequest(unsigned fillGeneration, unsigned frames, std::vector<ScanItem> scanItems)
        : generation(fillGeneration & 0xFFFFu),
          frameLimit(int(frames & 0xFFFFu)),
          items(std::move(scanItems)) {}
    unsigned generation = 0;  // the fill's; 0 for a rescan
    int frameLimit = 0;       // 0: all frames
    std::vector<ScanItem> items;
};

// One scanned item: the worker's own result, texts and integrity report, for the list to copy
// into the item.
struct ScanDone {
    static constexpr int kMessage = UWM_SCANDONE;
    std::uint64_t nId = 0;
    Mp3Result result{};
    Mp3Texts texts;
    IntegrityReport integrity;                 // empty when the scan stopped or failed
    unsigned generation = 0;                   // the request's
    bool last = false;                         // the last item of its request
    std::optional<UnreadableFile> unreadable;  // set by the list for a bad file it shows
};

// An item that is no MP3 or cannot be opened: the list drops it, or shows it with its reason.
struct BadFileNotice {
    static constexpr int kMessage = UWM_BADFILE;
    BadFileNotice() = default;
    BadFileNotice(std::uint64_t id, UnreadableFile what = {}) : nId(id), file(std::move(what)) {}
    std::uint64_t nId = 0;
    UnreadableFile file;  // empty, unreadable or not MP3, and why; no reason text yet
};
