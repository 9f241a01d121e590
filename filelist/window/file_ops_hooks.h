#pragma once
// The questions and outside effects of the list's file operations, each replaceable (tests put
// their own answers in place of the boxes, the drag and the desktop's opener).

#include <QtCore/QMimeData>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "filelist/window/file_operations.h"

class QWidget;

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

struct FileOpsHooks {
    // Whether to move the paths to the trash.
    std::function<bool(QWidget* owner, const std::vector<std::string>& paths)> confirmDelete;
    // Whether to delete for good the paths no trash would take (asked after confirmDelete).
    std::function<bool(QWidget* owner, const std::vector<std::string>& paths)>
        confirmPermanentDelete;
    // Whether to replace a file already at `target`.
    std::function<OverwriteAnswer(QWidget* owner, const std::string& target)> askOverwrite;
    // The progress of a copy (or move) that starts now; the default shows a progress dialog
    // once the operation has lasted half a second.
    std::function<std::unique_ptr<CTransferProgress>(QWidget* owner, bool move)> makeProgress;
    // Tells the user what went wrong.
    std::function<void(QWidget* owner, const std::string& text)> showError;
    // Runs a drag of the data out of `source`; true when it ended with a drop.
    std::function<bool(QWidget* source, std::unique_ptr<QMimeData> data)> runDrag;
    // Opens a file:// address with the desktop's default program for it.
    std::function<void(const std::string& fileUrl)> openUrl;
};

// The hooks in use; a field left empty is the desktop's own.
const FileOpsHooks& CurrentFileOpsHooks();
// Puts hooks in place and returns the earlier ones.
FileOpsHooks SetFileOpsHooks(FileOpsHooks hooks);

// The French texts of the boxes.
std::string DeleteQuestionText(const std::vector<std::string>& names);
std::string PermanentDeleteQuestionText(const std::vector<std::string>& names);
std::string OverwriteQuestionText(const std::string& name);
