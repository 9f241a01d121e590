#include "platform/platform_services.h"

#include <QtCore/QDebug>
#include <QtCore/QString>
#include <atomic>
#include <iostream>

#include "engine/log.h"

namespace {

// No desktop: nothing is shown, chosen, opened or moved; texts go to the debug output.
class CHeadlessServices final : public CPlatformServices {
public:
    TrashOutcome MoveToTrash(const std::string&, std::string& error) override {
        // The file has not been touched, hence NoTrash rather than Failed.
        error = "no desktop";
        return TrashOutcome::NoTrash;
    }
    const QMimeData* ClipboardData() override { return nullptr; }
    void SetClipboardData(std::unique_ptr<QMimeData>) override {}
    void SetClipboardText(const std::string&) override {}
    bool OpenUrl(const QUrl&) override { return false; }
    bool OpenFile(const std::string&) override { return false; }
    void ShowMessageBox(const std::string& text, const std::string& caption) override {
        // Without noquote, QDebug would put quotes around the strings and escape their line
        // breaks.
        qWarning().noquote() << QString::fromStdString(caption) << QString::fromStdString(text);
    }
    void ShowError(QWidget*, const std::string& text) override { ShowMessageBox(text, "Tavlero"); }
    bool ConfirmDelete(QWidget*, const std::vector<std::string>&) override { return false; }
    bool ConfirmPermanentDelete(QWidget*, const std::vector<std::string>&) override {
        return false;
    }
    OverwriteAnswer AskOverwrite(QWidget*, const std::string&) override {
        return OverwriteAnswer::Cancel;
    }
    std::unique_ptr<CTransferProgress> MakeTransferProgress(QWidget*, bool) override {
        return nullptr;
    }
    bool RunDrag(QWidget*, std::unique_ptr<QMimeData>) override { return false; }
    std::string ChooseExportPath(QWidget*) override { return {}; }
    std::string ChooseImagePath(QWidget*, const std::string&) override { return {}; }
    bool ChooseColor(const QColor&, QWidget*, QColor&) override { return false; }
    void Alert(const std::string& text) override { ReportAlertOnStandardError(text); }
};

// Static, so the reference PlatformServices returns stays valid while the program runs.
CHeadlessServices g_headless;
// Read from any thread (an alert comes from whichever thread noticed it).
std::atomic<CPlatformServices*> g_installed{nullptr};

}  // namespace

CPlatformServices& PlatformServices() {
    // Acquire pairs with the release in SetPlatformServices: a thread that sees the new pointer
    // also sees the object behind it fully built.
    CPlatformServices* installed = g_installed.load(std::memory_order_acquire);
    return installed ? *installed : g_headless;
}

// References already handed out are not tracked, so the earlier services must also outlive calls
// still running on them.
CPlatformServices* SetPlatformServices(CPlatformServices* services) {
    return g_installed.exchange(services, std::memory_order_acq_rel);
}

void ReportAlertOnStandardError(const std::string& text) {
    std::cerr << "tavlero: " << text << '\n';
    if (g_bLogging) WriteLog(text);
}
