#pragma once
// What the window tests over a real file list share: the offscreen application, an event loop
// that runs until a condition holds, small file helpers, what the list's parent was told, a
// scan that needs no MP3, and the fixture that puts a list over it.

#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTableView>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/mp3_texts.h"
#include "engine/scan_file.h"
#include "filelist/window/tavlero_list.h"
#include "platform/desktop_services.h"
#include "platform/message_payloads.h"
#include "platform/messages.h"
#include "platform/tree_item_data.h"
#include "platform/window_widget.h"
#include "settings/ini_file.h"
#include "settings/list_settings.h"
#include "tests/support/temp_folder.h"

namespace tavlero_test {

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

// What the list's parent view was told.
struct Received {
    int message;
    unsigned pane = 0;      // of a status text
    int play = 0;           // of an animation: 1 to play, 0 to stop
    unsigned keyState = 0;  // of files handed over
    std::string text;       // status texts, selected folders, details paths
    bool withResult = false;
    std::optional<IntegrityReport> integrity;  // of a details request that carries one
    int done = 0, total = 0;                   // of a progress notice (its file is in `text`)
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
    // From now on the file is not MP3 (a rescan finds it broken).
    void Forget(const std::string& name) {
        std::lock_guard lock(m_mutex);
        m_figures.erase(name);
    }
    // Paced: each scan after the first waits until the list has shown the one before (the
    // fixture releases one per status text), as scans slower than the window would.
    void SetPaced(bool paced) {
        std::lock_guard lock(m_mutex);
        m_paced = paced;
    }
    // Each scan takes this long, as a big file would.
    void SetDelay(std::chrono::milliseconds delay) {
        std::lock_guard lock(m_mutex);
        m_delay = delay;
    }
    void Release() {
        {
            std::lock_guard lock(m_mutex);
            ++m_released;
        }
        m_releasedChanged.notify_all();
    }
    std::vector<std::pair<std::string, int>> Calls() {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }
    // The whole path of every call, in the order read.
    std::vector<std::string> Paths() {
        std::lock_guard lock(m_mutex);
        return m_paths;
    }
    ScanFunction Function() {
        return [this](const std::string& path, int frameLimit, bool, bool, CMp3File::sink*,
                      Mp3Result& result, Mp3Texts& texts) {
            const std::string name = path.substr(path.rfind('/') + 1);
            std::unique_lock lock(m_mutex);
            if (m_delay.count() > 0) {
                const auto delay = m_delay;
                lock.unlock();
                std::this_thread::sleep_for(delay);
                lock.lock();
            }
            if (m_paced)
                m_releasedChanged.wait_for(lock, std::chrono::seconds(20),
                                           [&] { return m_released >= m_calls.size(); });
            m_calls.emplace_back(name, frameLimit);
            m_paths.push_back(path);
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
    std::condition_variable m_releasedChanged;
    bool m_paced = false;
    std::chrono::milliseconds m_delay{0};
    size_t m_released = 0;
    std::map<std::string, Figures> m_figures;
    std::vector<std::pair<std::string, int>> m_calls;
    std::vector<std::string> m_paths;
};

// A list window over the fake scan inside a parent that records every message it is sent.
class CListWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The list asks the desktop as the program does; a test puts its fake over it.
        m_previousServices = SetPlatformServices(&m_desktop);
        // The folder shown sits one level down, so what a test puts beside it ("../") stays
        // inside the test's own temporary folder.
        m_dir = m_temp.Path() + "/folder";
        std::filesystem::create_directory(m_dir);
        m_parent = new CWindowWidget<QWidget>();
        m_parent->resize(900, 500);
        m_parent->onEvent = [this](QEvent* e) {
            if (e->type() != CMessageEvent::eventType()) return false;
            auto& m = *static_cast<CMessageEvent*>(e);
            Received r{};
            r.message = m.message();
            if (auto* status = m.Peek<StatusTextNotice>()) {
                r.pane = status->pane;
                r.text = status->text;
                if (r.pane == 0) m_scan.Release();
            }
            if (auto* animate = m.Peek<AnimateRequest>()) r.play = animate->play ? 1 : 0;
            if (auto* select = m.Peek<SelectFolderRequest>()) r.text = select->path;
            if (auto* progress = m.Peek<ProgressNotice>()) {
                r.done = progress->done;
                r.total = progress->total;
                r.text = progress->file;
            }
            if (auto* files = m.Peek<AddFilesRequest>()) r.keyState = files->keyState;
            if (auto* d = m.Peek<DetailsRequest>()) {
                r.text = d->path;
                r.withResult = d->result != nullptr;
                if (d->integrity) r.integrity = *d->integrity;
            }
            m_received.push_back(r);
            return true;
        };
        m_parentHandle = m_parent;
    }
    void TearDown() override {
        m_list.reset();
        delete m_parent;
        SetPlatformServices(m_previousServices);
    }

    // A list over the fake scan (or the engine's with `realScan`), its window made.
    void Start(const std::vector<std::pair<std::string, int>>& settings = {},
               bool realScan = false) {
        m_list = std::make_unique<CTavleroList>(
            &m_parentHandle, realScan ? ScanFunction{} : m_scan.Function(), m_spectrumMeasure);
        if (!settings.empty()) {
            CIniFile file(m_dir + "/../list-test.ini");
            for (const auto& [key, value] : settings) file.WriteInt(kListGroup, key, value);
            m_list->LoadSettings(file);
        }
        QWidget* view = m_list->Create(m_parent, nullptr);
        ASSERT_NE(view, nullptr);
        view->resize(880, 480);
        m_parent->show();
    }

    void Fill(const std::string& folder) {
        TVItemData record;
        record.strPath = folder;
        SendMessage(m_list->GetHwnd(), FillFolderRequest{record});
    }

    std::vector<std::string> StatusTexts(int pane = 0) const {
        std::vector<std::string> texts;
        for (const Received& r : m_received)
            if (r.message == UWM_SETSTATUSTEXT && int(r.pane) == pane) texts.push_back(r.text);
        return texts;
    }
    std::vector<int> Animations() const {
        std::vector<int> a;
        for (const Received& r : m_received)
            if (r.message == UWM_ANIMATE) a.push_back(r.play);
        return a;
    }
    bool Totals() const {
        const auto texts = StatusTexts();
        return !texts.empty() && texts.back().find(" kbps") != std::string::npos;
    }
    bool WaitForTotals() {
        return WaitFor([&] { return Totals(); });
    }
    std::vector<std::string> Rows() const {
        std::vector<std::string> names;
        for (const LVItemData* item : m_list->Model().ShownItems()) names.push_back(item->strName);
        return names;
    }
    int Section(int columnId) const {
        const auto& c = m_list->Model().Columns();
        return int(std::find(c.begin(), c.end(), columnId) - c.begin());
    }
    void ClickHeader(int columnId) {
        QHeaderView* header = m_list->View()->horizontalHeader();
        emit header->sectionClicked(Section(columnId));
    }

    CDesktopServices m_desktop;
    CPlatformServices* m_previousServices = nullptr;
    TempFolder m_temp;
    std::string m_dir;
    CWindowWidget<QWidget>* m_parent = nullptr;
    QWidget* m_parentHandle = nullptr;
    CFakeScan m_scan;
    CSpectrumPool::Measure m_spectrumMeasure;  // empty: the real spectrum analysis
    std::unique_ptr<CTavleroList> m_list;
    std::vector<Received> m_received;
};

}  // namespace tavlero_test
