#pragma once
// The payload of each message the windows hand each other. The scan worker's messages have theirs
// in scan/list_scan_types.h, the details worker's in details/details_thread.h, the worker
// queue's own in scan/thread_state.h.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/integrity_report.h"
#include "engine/mp3_result.h"
#include "platform/messages.h"
#include "platform/tree_item_data.h"

class QWidget;

// Files for the list: dropped, pasted or named at start-up. keyState holds the keys and buttons
// of a drop (the list's kDropShift, kDropControl bits); 0 otherwise.
struct AddFilesRequest {
    static constexpr int kMessage = UWM_ADDFILES;
    std::vector<std::string> paths;
    unsigned keyState = 0;
};

// The tree's selection changed; no folder when no item is selected.
struct FolderSelectedNotice {
    static constexpr int kMessage = UWM_FOLDERSELECTED;
    std::optional<TVItemData> folder;
};

// Fill the list with a folder's files; no folder empties it and stops its scan.
struct FillFolderRequest {
    static constexpr int kMessage = UWM_FILLFOLDER;
    std::optional<TVItemData> folder;
};

// Select a folder in the tree by its path.
struct SelectFolderRequest {
    static constexpr int kMessage = UWM_SELECTFOLDER;
    std::string path;
};

// A status bar text; the pane's index is the low byte of pane.
struct StatusTextNotice {
    static constexpr int kMessage = UWM_SETSTATUSTEXT;
    unsigned pane = 0;
    std::string text;
};

// Starts or stops the busy animation.
struct AnimateRequest {
    static constexpr int kMessage = UWM_ANIMATE;
    bool play = false;
};

// The status bar's progress bar: `done` of `total` and the file being read. A total of 0 hides
// the bar: the job ended or stopped.
struct ProgressNotice {
    static constexpr int kMessage = UWM_PROGRESS;
    int done = 0;
    int total = 0;
    std::string file;
};

// Whether the list shows the files of the sub-folders too: the frame's toggle asks the list
// (UWM_SUBFOLDERS), and the list tells the frame what it shows (UWM_SUBFOLDERSSTATE), so the
// toggle starts as the settings left it.
struct SubfoldersRequest {
    static constexpr int kMessage = UWM_SUBFOLDERS;
    bool include = false;
};
struct SubfoldersState {
    static constexpr int kMessage = UWM_SUBFOLDERSSTATE;
    bool include = false;
};

// Selects every row, or none.
struct SelectAllRequest {
    static constexpr int kMessage = UWM_SELECTALL;
    bool select = true;
};

// A clipboard command: ID_EDIT_CUT, ID_EDIT_COPY or ID_EDIT_PASTE.
struct ClipboardRequest {
    static constexpr int kMessage = UWM_CLIPBOARD;
    int command = 0;
};

// Opens a details dialog: the file's path and, when the list's record of it is complete (every
// frame was read), a copy of that record so the dialog need not scan again.
struct DetailsRequest {
    static constexpr int kMessage = UWM_SHOWDETAILS;
    std::unique_ptr<Mp3Result> result;           // null: the dialog scans the file itself
    std::unique_ptr<IntegrityReport> integrity;  // the list's report beside a given result
    std::string path;
};

// A details dialog has closed and asks its owner to delete it; the dialog names itself.
struct DetailsClosedNotice {
    static constexpr int kMessage = UWM_DETAILSCLOSED;
    const QWidget* dialog = nullptr;
};

// Commands with nothing to say but their name: one type per id.
template <int id>
struct CommandMessage {
    static constexpr int kMessage = id;
};
using OptionsRequest = CommandMessage<UWM_OPTIONS>;
using RefreshRequest = CommandMessage<UWM_REFRESH>;
using RenameRequest = CommandMessage<UWM_RENAME>;
using DeleteRequest = CommandMessage<UWM_DELETE>;
using StopScanRequest = CommandMessage<UWM_STOPSCAN>;
using ExportRequest = CommandMessage<UWM_EXPORT>;
using SwitchPaneRequest = CommandMessage<UWM_SWITCHPANE>;
using AnalyseSpectrumRequest = CommandMessage<UWM_ANALYSESPECTRUM>;
