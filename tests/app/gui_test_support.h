#pragma once
// What the window tests share: a private home folder and settings folder per test, and a widget
// that records the program messages it receives. The test main makes the application.

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/message_payloads.h"
#include "platform/runtime/log_file.h"
#include "tests/support/temp_folder.h"

// Lets every posted event, deferred deletions included, run.
inline void ProcessEvents() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// HOME, XDG_CONFIG_HOME and TAVLERO_CONFIG_DIR point into a fresh folder for the life of the
// object.
class CTestHome {
public:
    CTestHome() {
        Keep("HOME");
        Keep("XDG_CONFIG_HOME");
        Keep("TAVLERO_CONFIG_DIR");
        m_home = m_dir.Path() + "/home";
        m_config = m_dir.Path() + "/config";
        MakeFolder(m_home);
        MakeFolder(m_config);
        ::setenv("HOME", m_home.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (m_home + "/.config").c_str(), 1);
        ::setenv("TAVLERO_CONFIG_DIR", m_config.c_str(), 1);
        StartLogFile();
    }
    ~CTestHome() {
        for (const auto& [name, value] : m_saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    CTestHome(const CTestHome&) = delete;
    CTestHome& operator=(const CTestHome&) = delete;

    const std::string& Home() const { return m_home; }
    const std::string& ConfigDir() const { return m_config; }
    std::string SettingsFile() const { return m_config + "/tavlero.ini"; }
    std::string Root() const { return m_dir.Path(); }

    static void MakeFolder(const std::string& path) { QDir().mkpath(QString::fromStdString(path)); }
    static void MakeFile(const std::string& path, const std::string& content = std::string()) {
        WriteBytes(path, content);
    }
    void WriteSettings(const std::string& content) const { MakeFile(SettingsFile(), content); }
    std::string ReadSettings() const { return ReadBytes(SettingsFile()); }

private:
    void Keep(const char* name) {
        const char* value = std::getenv(name);
        m_saved[name] = value ? std::optional<std::string>(value) : std::nullopt;
    }

    TempFolder m_dir;
    std::string m_home, m_config;
    std::map<std::string, std::optional<std::string>> m_saved;
};

// The group names of a settings file, in order.
inline std::vector<std::string> SettingsGroups(const std::string& text) {
    std::vector<std::string> groups;
    bool expectName = true;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty())
            expectName = true;
        else if (expectName) {
            groups.push_back(line);
            expectName = false;
        }
        start = end + 1;
    }
    return groups;
}

// A stand-in parent or pane that keeps every program message it receives.
class CMessageRecorder : public QWidget {
public:
    struct Received {
        int message;
        std::vector<std::string> paths;    // the files, folder path or text it carried, if any
        std::optional<TVItemData> folder;  // of a UWM_FOLDERSELECTED
        unsigned keyState = 0;             // of a UWM_ADDFILES
        const QWidget* dialog = nullptr;   // of a UWM_DETAILSCLOSED
    };
    using QWidget::QWidget;
    std::vector<Received> received;

    std::vector<int> Messages() const {
        std::vector<int> ids;
        for (const Received& r : received) ids.push_back(r.message);
        return ids;
    }

protected:
    bool event(QEvent* e) override {
        if (e->type() != CMessageEvent::eventType()) return QWidget::event(e);
        auto* message = static_cast<CMessageEvent*>(e);
        Received r{message->message(), {}, std::nullopt};
        if (auto* files = message->Peek<AddFilesRequest>()) {
            r.paths = files->paths;
            r.keyState = files->keyState;
        }
        if (auto* select = message->Peek<SelectFolderRequest>()) r.paths = {select->path};
        if (auto* status = message->Peek<StatusTextNotice>()) r.paths = {status->text};
        if (auto* selected = message->Peek<FolderSelectedNotice>()) r.folder = selected->folder;
        if (auto* closed = message->Peek<DetailsClosedNotice>()) r.dialog = closed->dialog;
        received.push_back(r);
        return true;
    }
};
