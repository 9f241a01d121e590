#include "scan/list_thread.h"

#include <QCoreApplication>
#include <utility>

CListThread::CListThread(bool start, ScanFunction scan) : CThread(start, std::move(scan)) {}

CListThread::CListThread(bool start, IntegrityScanFunction scan)
    : CThread(start, std::move(scan)) {}

CListThread::~CListThread() {
    // The list is being destroyed and the blocked box of a slow shutdown runs an event loop, so
    // nothing of the worker may reach the list from here on: no new notice, and none of those
    // still waiting in its queue.
    if (QObject* list = Worker().SetListWindow(nullptr))
        QCoreApplication::removePostedEvents(list, CMessageEvent::eventType());
    Shutdown();
}

bool CListThread::PostItems(unsigned generation, unsigned frameLimit, std::vector<ScanItem> items) {
    return Post(ScanRequest(generation, frameLimit, std::move(items)));
}
