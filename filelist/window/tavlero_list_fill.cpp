// The list window's side of filling: one folder or the whole tree under it, the tree's watch,
// the sub-folders toggle and the refresh that goes on from a stopped scan.
#include <QtCore/QFile>
#include <QtGui/QKeyEvent>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTableView>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/log.h"
#include "filelist/file_types.h"
#include "filelist/utf8_text.h"
#include "filelist/window/cache_status.h"
#include "filelist/window/folder_listing.h"
#include "filelist/window/grade_band_delegate.h"
#include "filelist/window/list_export.h"
#include "filelist/window/list_status.h"
#include "filelist/window/tavlero_list.h"
#include "platform/command_ids.h"
#include "platform/message_box.h"
#include "platform/message_payloads.h"
#include "platform/platform_services.h"
#include "platform/shell_folders.h"
#include "platform/tree_item_data.h"
#include "platform/window_widget.h"
#include "settings/ini_file.h"

namespace {

// The wait cursor for the life of a fill.
class CWaitCursor {
public:
    CWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CWaitCursor() { QApplication::restoreOverrideCursor(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

}  // namespace

// Whatever runs for the folder shown stops: its scan, the tree's walk and watch, the progress
// and the spectrum pass.
void CTavleroList::StopFolderWork() {
    m_thread.Stop();
    m_treeFill.Cancel();
    m_treeWatch.Stop();
    m_progress.End();
    StopSpectrum(false);
    PostToParent(AnimateRequest{false});
}

void CTavleroList::OnFill(const TVItemData* record) {
    if (!record) {
        Log("CTavleroList::OnFill");
        StopFolderWork();
        m_session.ForgetFolder();
        return;
    }
    std::string folder = record->strPath;
    if (record->bRoot && folder.empty()) folder = GetDesktopDirectory();
    FillFolder(folder);
}

bool CTavleroList::FillFolder(const std::string& folder) {
    // A refresh, the folder watch and the options fill again as a selection does, trace included.
    Log("CTavleroList::OnFill");
    StopFolderWork();
    CWaitCursor wait;
    if (!IsFolder(folder)) {
        Log("CTavleroList::OnFill Failed to obtain interface to selected folder...");
        return false;
    }
    Log("CTavleroList::OnFill found selected folder interface");
    if (m_settings.includeSubfolders) return FillTree(folder);
    Log("CTavleroList::FillListView");
    // One listing serves the fill and the watch's snapshot, so a file that arrives in between is
    // not missed until the next change.
    std::optional<std::vector<std::string>> names = ListFolderFiles(folder, m_settings.fileTypes);
    if (!names) {
        Log("Failed to get IEnumIDList interface...");
        return false;
    }
    Log("CTavleroList::FillListView obtained IEnumIDList interface");
    DropPendingCompletions();
    std::vector<ScanItem> request = m_session.FillFolder(folder, *names);
    for (const ScanItem& item : request) Log("CTavleroList::AddItemToList:\t", item.strPath);
    if (!request.empty()) PostToParent(AnimateRequest{true});
    m_jobOrder.clear();
    m_progress.End();
    CountJob(request);
    PostRequest(m_session.Generation(), unsigned(m_settings.frameres), std::move(request));
    return true;
}

bool CTavleroList::FillTree(const std::string& folder) {
    // The walk runs beside the window and hands its files over in batches (OnTreeFiles); the
    // folder watch of the one-folder view has nothing to compare while the tree is shown.
    DropPendingCompletions();
    m_session.BeginTree(folder);
    m_jobOrder.clear();
    m_progress.End();
    m_treeFill.Start(m_hWnd, m_session.Generation(), folder, m_settings.fileTypes);
    return true;
}

void CTavleroList::OnTreeFiles(TreeFilesNotice batch) {
    if (!m_session.Tree() || !m_session.Walking() || batch.generation != m_session.Generation())
        return;  // a walk of an earlier fill
    const bool first = m_model->Items().empty();
    std::vector<ScanItem> request = m_session.AddTreeFiles(batch.files);
    for (const ScanItem& item : request) Log("CTavleroList::AddItemToList:\t", item.strPath);
    if (m_session.Stopped()) {
        // Esc came during the walk: the files found since are listed, unread.
        m_model->ShowUnread();
        PostStatus(0, StoppedText(m_model->Shown(), int(m_model->Items().size())));
    } else if (!request.empty()) {
        if (first) PostToParent(AnimateRequest{true});
        CountJob(request);
        PostRequest(m_session.Generation(), unsigned(m_settings.frameres), std::move(request));
    }
    if (!batch.last) return;
    for (const std::string& problem : batch.problems) Log("CTavleroList::FillTree ", problem);
    // The watch starts from the folders as the walk found them: read again here, they would
    // cost the window the walk's time once more.
    m_treeWatch.Watch(m_hWnd, std::move(batch.folders), m_settings.fileTypes,
                      [this](const CTreeWatch::Change& change) { OnTreeChange(change); });
    if (m_session.EndTreeWalk() && !m_session.Stopped() && !m_model->Items().empty()) {
        PostToParent(AnimateRequest{false});
        FinishFill();
    }
}

void CTavleroList::OnTreeChange(const CTreeWatch::Change& change) {
    FlushCompletions();
    for (const std::string& folder : change.removedFolders) m_session.RemoveFolder(folder);
    m_session.RemoveFiles(change.removedFiles);
    std::vector<ScanItem> request = m_session.AddFiles(change.addedFiles);
    if (m_session.Stopped()) {
        m_model->ShowUnread();
        return;
    }
    if (request.empty()) {
        if (!change.removedFiles.empty() || !change.removedFolders.empty()) PostTotals();
        return;
    }
    PostToParent(AnimateRequest{true});
    CountJob(request);
    PostRequest(m_session.Generation(), unsigned(m_settings.frameres), std::move(request));
}

void CTavleroList::OnSubfolders(bool include) {
    if ((m_settings.includeSubfolders != 0) == include) return;
    m_settings.includeSubfolders = include ? 1 : 0;
    // The folder column comes with the tree and goes with it.
    std::vector<int> columns = m_settings.columns;
    const auto folderColumn = std::find(columns.begin(), columns.end(), int(kColumnFolder));
    if (include && folderColumn == columns.end())
        columns.push_back(kColumnFolder);
    else if (!include && folderColumn != columns.end())
        columns.erase(folderColumn);
    if (columns != m_settings.columns) ShowColumns(std::move(columns));
    PostToParent(SubfoldersState{include});
    if (!m_session.Dropped())
        if (const auto folder = m_session.CurrentFolder()) FillFolder(std::string(*folder));
}

void CTavleroList::OnRefresh() {
    const auto folder = m_session.CurrentFolder();
    if (!m_session.Stopped()) {
        if (folder) FillFolder(std::string(*folder));
        return;
    }
    // After Esc the scan goes on where it stopped: only the files not read yet are read.
    Log("CTavleroList::OnRefresh goes on with the files not read");
    std::optional<std::vector<std::string>> listing;
    if (folder && !m_session.Tree() && !m_session.Dropped()) {
        listing = ListFolderFiles(*folder, m_settings.fileTypes);
        if (!listing) listing = std::vector<std::string>();
    }
    std::vector<ScanItem> request = m_session.Resume(listing);
    if (request.empty()) {
        FinishFill();
        return;
    }
    PostToParent(AnimateRequest{true});
    m_jobOrder.clear();
    m_progress.End();
    m_jobDone = m_model->Shown();
    m_jobOrder.assign(size_t(m_jobDone), 0);  // the rows read before the stop
    for (const ScanItem& item : request) m_jobOrder.push_back(item.nId);
    m_progress.Begin(int(m_jobOrder.size()), m_jobDone);
    PostRequest(m_session.Generation(), unsigned(m_settings.frameres), std::move(request));
}
