#include "scan/list_thread.h"

#include <utility>

CListThread::CListThread(bool start, ScanFunction scan) : CThread(start, std::move(scan)) {}

CListThread::~CListThread() {
    Shutdown();
    // A worker left running by a timed-out shutdown must not post to a list that is going away.
    SetListWindow(nullptr);
}

bool CListThread::PostItems(unsigned generation, unsigned frameLimit, std::vector<ScanItem> items) {
    auto request = std::make_unique<ScanRequest>();
    request->items = std::move(items);
    return Post(UWM_PROCESSITEMS, MakeRequestWord(generation, frameLimit), 0, std::move(request));
}
