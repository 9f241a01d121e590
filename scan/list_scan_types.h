#pragma once
// What the file list and its scan worker hand each other.
//
// The worker never touches the list's items. A request carries, for each item, its stable id,
// its path and a copy of its result and texts as they are; the worker scans into that copy (so a
// failed scan keeps every field it does not mark, as it would in place) and posts it back with
// the notice. The list looks the id up when the notice arrives: an item deleted since (refill,
// drop) is simply not found and the notice is dropped, with no pointer to freed memory anywhere.
//
//   UWM_PROCESSITEMS  list -> worker  wParam: MakeRequestWord(generation, frame limit)
//                                     payload: ScanRequest
//   UWM_SCANDONE      worker -> list  wParam: MakeNoticeWord(generation, last of its batch)
//                                     lParam: the item id; payload: ScanDone
//   UWM_BADFILE       worker -> list  wParam: the item id; lParam: 0; no payload

#include <cstdint>
#include <string>
#include <vector>

#include "engine/mp3_result.h"
#include "engine/mp3_texts.h"
#include "platform/messages.h"

static_assert(sizeof(WPARAM) >= sizeof(std::uint64_t), "item ids travel in a message parameter");

struct ScanItem {
    std::uint64_t nId = 0;  // the list item's id, never reused while the list lives
    std::string strPath;
    Mp3Result result{};
    Mp3Texts texts;
};

struct ScanRequest : MessagePayload {
    std::vector<ScanItem> items;
};

// One scanned item: the worker's own result and texts, for the list to copy into the item.
struct ScanDone : MessagePayload {
    std::uint64_t nId = 0;
    Mp3Result result{};
    Mp3Texts texts;
};

// Request word: bits 31..16 the fill generation, bits 15..0 the frame limit (0 = all frames).
constexpr WPARAM MakeRequestWord(unsigned generation, unsigned frameLimit) {
    return (WPARAM(generation & 0xFFFFu) << 16) | WPARAM(frameLimit & 0xFFFFu);
}
constexpr unsigned RequestGeneration(WPARAM word) { return unsigned(word >> 16) & 0xFFFFu; }
constexpr int RequestFrameLimit(WPARAM word) { return int(word & 0xFFFFu); }

// Notice word of UWM_SCANDONE: bits 31..16 the request's generation, bits 15..0 1 for the last
// item of its batch.
constexpr WPARAM MakeNoticeWord(unsigned generation, bool last) {
    return (WPARAM(generation & 0xFFFFu) << 16) | (last ? 1u : 0u);
}
constexpr unsigned NoticeGeneration(WPARAM word) { return unsigned(word >> 16) & 0xFFFFu; }
constexpr bool NoticeIsLast(WPARAM word) { return (word & 0xFFFFu) == 1u; }
