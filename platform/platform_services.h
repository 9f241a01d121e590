#pragma once
// The one door to the desktop: everything the program asks of the desktop around it goes through
// one object. The desktop program puts the desktop's own in place (platform/desktop_services.h);
// tests put a fake in its place. Until one is in place a headless stand-in answers: boxes and
// alerts go to standard error, questions are answered no, nothing is chosen, opened or trashed.
//
// Only names the Qt types it passes, so code with no display (the scan worker) can reach the door.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QColor;
class QMimeData;
class QUrl;
class QWidget;

enum class TrashOutcome {
    Trashed,  // in the trash, with the record that lets the desktop's trash restore it
    NoTrash,  // still in place: no trash can take it (none can be made, or it is on another mount)
    Failed,   // still in place or gone: the file itself cannot be reached or removed
};

enum class OverwriteAnswer { Yes, YesToAll, No, Cancel };

// The progress of one copy or move, on screen while it lasts.
class CTransferProgress {
public:
    virtual ~CTransferProgress() = default;
    // Told the bytes done of all; false once the user cancelled.
    virtual bool Update(std::uint64_t done, std::uint64_t total) = 0;
    // A question to the user is open in between: its time is not the operation's.
    virtual void Pause() {}
    virtual void Resume() {}
};

class CPlatformServices {
public:
    virtual ~CPlatformServices() = default;

    // The trash. Moves a file there; on failure `error` says why (the system's text).
    virtual TrashOutcome MoveToTrash(const std::string& path, std::string& error) = 0;

    // The clipboard. Its data (null when it holds none); new data (null empties it); plain text.
    virtual const QMimeData* ClipboardData() = 0;
    virtual void SetClipboardData(std::unique_ptr<QMimeData> data) = 0;
    virtual void SetClipboardText(const std::string& utf8) = 0;

    // Opening with the user's default program: an address, or a file by its path (bytes as on
    // disk). False when nothing could open it; the desktop's own services then tell the user.
    virtual bool OpenUrl(const QUrl& url) = 0;
    virtual bool OpenFile(const std::string& path) = 0;

    // Boxes. A box with an OK button owned by the active window (an empty caption shows none);
    // an error box of the list's file operations.
    virtual void ShowMessageBox(const std::string& text, const std::string& caption) = 0;
    virtual void ShowError(QWidget* owner, const std::string& text) = 0;
    // Questions: whether to move the paths to the trash; whether to delete for good the paths no
    // trash would take; whether to replace a file already at `target`.
    virtual bool ConfirmDelete(QWidget* owner, const std::vector<std::string>& paths) = 0;
    virtual bool ConfirmPermanentDelete(QWidget* owner, const std::vector<std::string>& paths) = 0;
    virtual OverwriteAnswer AskOverwrite(QWidget* owner, const std::string& target) = 0;
    // The progress of a copy (or move) that starts now; null shows none.
    virtual std::unique_ptr<CTransferProgress> MakeTransferProgress(QWidget* owner, bool move) = 0;
    // Runs a drag of the data out of `source`; true when it ended with a drop.
    virtual bool RunDrag(QWidget* source, std::unique_ptr<QMimeData> data) = 0;

    // Choosers. Where an export goes (empty cancels); a colour (false keeps the old one).
    virtual std::string ChooseExportPath(QWidget* owner) = 0;
    // Where a PNG picture is saved, starting from `suggested` (a path); empty cancels.
    virtual std::string ChooseImagePath(QWidget* owner, const std::string& suggested) = 0;
    virtual bool ChooseColor(const QColor& initial, QWidget* owner, QColor& chosen) = 0;

    // A report of the worker framework that something is not as it should be; returns when it
    // has been dealt with. Called from whichever thread noticed it.
    virtual void Alert(const std::string& text) = 0;
};

// The services in place: the last ones put there, else the headless stand-in.
CPlatformServices& PlatformServices();
// Puts services in place (null: the headless stand-in) and returns the earlier ones (null for
// the stand-in). The caller keeps ownership; the services must outlive their time in place.
CPlatformServices* SetPlatformServices(CPlatformServices* services);

// What the headless stand-in does with an alert: "tavlero: text" on standard error, and the text
// in the log when logging is on. The desktop does the same.
void ReportAlertOnStandardError(const std::string& text);
