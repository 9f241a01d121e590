#pragma once
// Helpers of the scan tests: a stand-in for the list window that records notices, waiting for a
// worker to run dry, and a private folder for the log file.

#include <stdlib.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QObject>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/messages.h"
#include "platform/runtime/log_file.h"
#include "scan/list_scan_types.h"
#include "scan/thread_base.h"
#include "tests/support/temp_folder.h"

// The generation a UWM_SCANDONE answers and whether it ends its batch.
using NoticeMark = std::pair<unsigned, bool>;

struct RecordedNotice {
    int message = 0;
    std::uint64_t id = 0;          // the item's, of either notice
    NoticeMark mark{0, false};     // of a UWM_SCANDONE
    std::optional<ScanDone> done;  // the payload of a UWM_SCANDONE
};

class NoticeRecorder : public QObject {
public:
    std::vector<RecordedNotice> notices;

    bool event(QEvent* e) override {
        if (e->type() != CMessageEvent::eventType()) return QObject::event(e);
        auto* m = static_cast<CMessageEvent*>(e);
        RecordedNotice n{m->message(), 0, {0, false}, std::nullopt};
        if (const ScanDone* done = m->Peek<ScanDone>()) {
            n.id = done->nId;
            n.mark = {done->generation, done->last};
            n.done = *done;
        }
        if (const BadFileNotice* bad = m->Peek<BadFileNotice>()) n.id = bad->nId;
        notices.push_back(std::move(n));
        return true;
    }

    // Delivers everything posted so far.
    std::vector<RecordedNotice>& Deliver() {
        QCoreApplication::sendPostedEvents(this);
        return notices;
    }
};

// Returns once the worker has taken and finished every request posted so far. Every notice of
// those requests has been posted by then.
inline void WaitUntilDrained(const CThreadBase& thread) {
    while (!thread.State().IdleWithNoRequestWaiting())
        thread.State().m_hIdle.Wait();  // returns at once while a request waits to be taken
    // The loop above spins only between a post and the take, which is short.
}

// A fresh folder for the settings and log file of one test, set before any worker starts.
inline std::string UsePrivateConfigDir() {
    const std::string dir = MakeTempFolder("scan");
    ::setenv("TAVLERO_CONFIG_DIR", dir.c_str(), 1);
    StartLogFile();
    return dir;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}
