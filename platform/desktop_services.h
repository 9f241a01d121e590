#pragma once
// The desktop's own services: the freedesktop trash, the system clipboard, the desktop's opener,
// real boxes, dialogs and drags. The desktop program puts one in place at start-up.

#include "platform/platform_services.h"

class CDesktopServices : public CPlatformServices {
public:
    TrashOutcome MoveToTrash(const std::string& path, std::string& error) override;
    const QMimeData* ClipboardData() override;
    void SetClipboardData(std::unique_ptr<QMimeData> data) override;
    void SetClipboardText(const std::string& utf8) override;
    // A failure shows an error box with OpenFailureText.
    bool OpenUrl(const QUrl& url) override;
    bool OpenFile(const std::string& path) override;
    void ShowMessageBox(const std::string& text, const std::string& caption) override;
    void ShowError(QWidget* owner, const std::string& text) override;
    bool ConfirmDelete(QWidget* owner, const std::vector<std::string>& paths) override;
    bool ConfirmPermanentDelete(QWidget* owner, const std::vector<std::string>& paths) override;
    OverwriteAnswer AskOverwrite(QWidget* owner, const std::string& target) override;
    // Shows a progress dialog once the operation has lasted half a second.
    std::unique_ptr<CTransferProgress> MakeTransferProgress(QWidget* owner, bool move) override;
    bool RunDrag(QWidget* source, std::unique_ptr<QMimeData> data) override;
    std::string ChooseExportPath(QWidget* owner) override;
    std::string ChooseImagePath(QWidget* owner, const std::string& suggested) override;
    bool ChooseColor(const QColor& initial, QWidget* owner, QColor& chosen) override;
    // Standard error and the log, as without a desktop.
    void Alert(const std::string& text) override;
};

// The French texts of the boxes.
std::string DeleteQuestionText(const std::vector<std::string>& names);
std::string PermanentDeleteQuestionText(const std::vector<std::string>& names);
std::string OverwriteQuestionText(const std::string& name);
// What the box says when nothing opened the address: the path (or the address), and what was
// tried: the desktop's default application through xdg-open, found where, or not on the PATH.
std::string OpenFailureText(const QUrl& url);
