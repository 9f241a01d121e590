#pragma once
// What the window tests over a real file list share: the offscreen application, an event loop
// that runs until a condition holds, small file helpers, what the list's parent was told, and a
// scan that needs no MP3.

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/mp3_texts.h"
#include "engine/scan_file.h"
#include "filelist/window/tavlero_list.h"
#include "platform/messages.h"

namespace tavlero_test {

inline QApplication& App() {
    static QApplication* app = [] {
        if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "tavlero-tests";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return *app;
}

// Runs the event loop until `done` holds; the deadline only ends a test that would hang.
template <class Condition>
bool WaitFor(Condition done, int deadlineMs = 60000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > deadlineMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

inline void Write(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

inline std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What the list's parent view was told.
struct Received {
    int message;
    WPARAM wParam;
    std::string text;  // status texts, selected folders, details paths
    bool withResult = false;
};

// A scan that needs no MP3: the figures come from a table by file name; a name it does not hold
// is not an MP3 file. Records the frame limit of every call.
class CFakeScan {
public:
    struct Figures {
        int kbps;
        int seconds;
        int quality;
    };
    void Set(const std::string& name, Figures f) {
        std::lock_guard lock(m_mutex);
        m_figures[name] = f;
    }
    std::vector<std::pair<std::string, int>> Calls() {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }
    ScanFunction Function() {
        return [this](const std::string& path, int frameLimit, bool, bool, CMp3File::sink*,
                      Mp3Result& result, Mp3Texts& texts) {
            const std::string name = path.substr(path.rfind('/') + 1);
            std::lock_guard lock(m_mutex);
            m_calls.emplace_back(name, frameLimit);
            const auto it = m_figures.find(name);
            if (it == m_figures.end()) return ScanOutcome::NotMp3;
            result.avgBitrate = it->second.kbps;
            result.duration = it->second.seconds;
            result.fileSize = std::int64_t(std::filesystem::file_size(path));
            result.allFramesRead = frameLimit == 0 ? 1 : 0;
            MakeTexts(texts, result, false);
            texts.quality = it->second.quality;
            return ScanOutcome::Scanned;
        };
    }

private:
    std::mutex m_mutex;
    std::map<std::string, Figures> m_figures;
    std::vector<std::pair<std::string, int>> m_calls;
};

}  // namespace tavlero_test
