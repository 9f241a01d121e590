/*
 * Each override first looks at its matching public std::function member: if a test has assigned
 * one, the call goes there, otherwise it is forwarded with the same arguments to the services
 * found at construction. The clipboard calls have no such member and go straight on. Construction
 * installs the object as the current services and destruction puts the previous ones back, so
 * nested fakes must end in reverse order of creation. Callbacks are looked up at call time, so a
 * test may set, replace or clear them while the fake is installed.
 */
#pragma once
// The platform services a test puts in place of the desktop's: each answer a test sets is used,
// and what it leaves empty goes on to the services that were in place before (the headless
// stand-in, or the desktop's own a test put there). In place for the fake's lifetime.

#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform_services.h"

namespace tavlero_test {

class CFakePlatformServices : public CPlatformServices {
public:
    // The members initialise in declaration order, so the current services are read before this
    // object replaces them. The other way round, m_fallback would refer to the fake itself and an
    // unset callback would recurse without end.
    CFakePlatformServices()
        : m_fallback(PlatformServices()), m_previous(SetPlatformServices(this)) {}
    ~CFakePlatformServices() override { SetPlatformServices(m_previous); }
    // A copy would share m_previous, and its destructor would restore the services a second time.
    CFakePlatformServices(const CFakePlatformServices&) = delete;
    CFakePlatformServices& operator=(const CFakePlatformServices&) = delete;

    // The callback writes its failure text straight into the caller's `error`, as the parameter is
    // a reference.
    std::function<TrashOutcome(const std::string& path, std::string& error)> moveToTrash;
    std::function<bool(QWidget* owner, const std::vector<std::string>& paths)> confirmDelete;
    // Separate from confirmDelete: setting only that one leaves this question to the fallback.
    std::function<bool(QWidget* owner, const std::vector<std::string>& paths)>
        confirmPermanentDelete;
    std::function<OverwriteAnswer(QWidget* owner, const std::string& target)> askOverwrite;
    std::function<std::unique_ptr<CTransferProgress>(QWidget* owner, bool move)> makeProgress;
    std::function<void(QWidget* owner, const std::string& text)> showError;
    std::function<void(const std::string& text, const std::string& caption)> showMessageBox;
    // The callback receives ownership of the data, which is freed when the callback returns unless
    // it moves the pointer elsewhere.
    std::function<bool(QWidget* source, std::unique_ptr<QMimeData> data)> runDrag;
    // Told the address in its encoded form.
    std::function<void(const std::string& url)> openUrl;
    std::function<void(const std::string& path)> openFile;
    std::function<std::string(QWidget* owner)> chooseExportPath;
    std::function<std::string(QWidget* owner, const std::string& suggested)> chooseImagePath;
    // The callback puts its pick in `chosen` and returns the result that ChooseColor hands back.
    std::function<bool(const QColor& initial, QWidget* owner, QColor& chosen)> chooseColor;
    std::function<void(const std::string& text)> alert;

    TrashOutcome MoveToTrash(const std::string& path, std::string& error) override {
        return moveToTrash ? moveToTrash(path, error) : m_fallback.MoveToTrash(path, error);
    }
    const QMimeData* ClipboardData() override { return m_fallback.ClipboardData(); }
    void SetClipboardData(std::unique_ptr<QMimeData> data) override {
        m_fallback.SetClipboardData(std::move(data));
    }
    void SetClipboardText(const std::string& utf8) override { m_fallback.SetClipboardText(utf8); }
    // The callback has no result, so a set one counts as success and the caller sees true. The
    // address is passed percent-encoded, so a space in its path arrives as "%20".
    bool OpenUrl(const QUrl& url) override {
        if (!openUrl) return m_fallback.OpenUrl(url);
        openUrl(url.toEncoded().toStdString());
        return true;
    }
    bool OpenFile(const std::string& path) override {
        if (!openFile) return m_fallback.OpenFile(path);
        openFile(path);
        return true;
    }
    void ShowMessageBox(const std::string& text, const std::string& caption) override {
        if (showMessageBox)
            showMessageBox(text, caption);
        else
            m_fallback.ShowMessageBox(text, caption);
    }
    void ShowError(QWidget* owner, const std::string& text) override {
        if (showError)
            showError(owner, text);
        else
            m_fallback.ShowError(owner, text);
    }
    bool ConfirmDelete(QWidget* owner, const std::vector<std::string>& paths) override {
        return confirmDelete ? confirmDelete(owner, paths) : m_fallback.ConfirmDelete(owner, paths);
    }
    bool ConfirmPermanentDelete(QWidget* owner, const std::vector<std::string>& paths) override {
        return confirmPermanentDelete ? confirmPermanentDelete(owner, paths)
                                      : m_fallback.ConfirmPermanentDelete(owner, paths);
    }
    OverwriteAnswer AskOverwrite(QWidget* owner, const std::string& target) override {
        return askOverwrite ? askOverwrite(owner, target) : m_fallback.AskOverwrite(owner, target);
    }
    // Whatever the callback returns is passed on unchanged, a null pointer included.
    std::unique_ptr<CTransferProgress> MakeTransferProgress(QWidget* owner, bool move) override {
        return makeProgress ? makeProgress(owner, move)
                            : m_fallback.MakeTransferProgress(owner, move);
    }
    // Only the chosen branch of the conditional runs, so `data` is moved once although std::move
    // appears in both.
    bool RunDrag(QWidget* source, std::unique_ptr<QMimeData> data) override {
        return runDrag ? runDrag(source, std::move(data))
                       : m_fallback.RunDrag(source, std::move(data));
    }
    std::string ChooseExportPath(QWidget* owner) override {
        return chooseExportPath ? chooseExportPath(owner) : m_fallback.ChooseExportPath(owner);
    }
    std::string ChooseImagePath(QWidget* owner, const std::string& suggested) override {
        return chooseImagePath ? chooseImagePath(owner, suggested)
                               : m_fallback.ChooseImagePath(owner, suggested);
    }
    bool ChooseColor(const QColor& initial, QWidget* owner, QColor& chosen) override {
        return chooseColor ? chooseColor(initial, owner, chosen)
                           : m_fallback.ChooseColor(initial, owner, chosen);
    }
    void Alert(const std::string& text) override {
        if (alert)
            alert(text);
        else
            m_fallback.Alert(text);
    }

private:
    // Held by reference, so the earlier services must outlive this object. Declared before
    // m_previous because the constructor relies on that order.
    CPlatformServices& m_fallback;
    CPlatformServices* m_previous;
};

}  // namespace tavlero_test
