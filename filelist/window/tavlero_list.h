#pragma once
// The file list pane: the audio files of the folder the tree chose (or of the files dropped on
// it), one row per scanned file, sorted by a column, the quality cell in its grade's colour.
// Filling the list hands the files to the scan worker; each completed scan shows its row at its
// sorted place and updates the status bar.
//
// The window is the message switchboard and the wiring: the scan bookkeeping is CScanSession's,
// the columns and header CListColumns', the file operations CListFileOps', and the selection the
// view's own.

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "filelist/column_catalogue.h"
#include "filelist/row_filter.h"
#include "filelist/window/list_columns.h"
#include "filelist/window/list_file_ops.h"
#include "filelist/window/list_model.h"
#include "filelist/window/scan_progress.h"
#include "filelist/window/scan_session.h"
#include "filelist/window/spectrum_pass.h"
#include "filelist/window/tree_fill.h"
#include "filelist/window/tree_watch.h"
#include "platform/message_payloads.h"
#include "platform/window_factory.h"
#include "scan/list_thread.h"
#include "settings/list_settings.h"
#include "settings/window_with_settings.h"

class CMessageEvent;
class QComboBox;
class QLineEdit;
class QMenu;
struct CListOptionPages;
class QTableView;
class QWidget;
struct TVItemData;

// Key states of a drop (AddFilesRequest::keyState).
inline constexpr unsigned kDropShift = 0x4;
inline constexpr unsigned kDropControl = 0x8;

// Context menu commands.
inline constexpr int ID_LIST_DETAILS = 32767;
inline constexpr int ID_LIST_SCAN_ALL = 32768;
inline constexpr int ID_LIST_RENAME = 32769;
inline constexpr int ID_HEADER_CUSTOMIZE = 0x7FFF;

class CTavleroList : public CFrameWindowStuffImpl<CTavleroList>,
                     public CWindowWithSettings,
                     public CCreator<CTavleroList, kListWindowId>,
                     private CFileOpsHost {
public:
    explicit CTavleroList(QWidget** parentHandle);
    // `scan` replaces the engine's scan of one file (tests).
    CTavleroList(QWidget** parentHandle, ScanFunction scan);
    // `measure` replaces the spectrum analysis of one file as well (tests).
    CTavleroList(QWidget** parentHandle, ScanFunction scan, CSpectrumPool::Measure measure);
    ~CTavleroList() override;

    QWidget* Create(QWidget* parent, const QRect* rect) override;
    void SaveSettings(CIniFile& ini) override;
    void LoadSettings(const CIniFile& ini) override;
    void InitOptionPages(int* changed) override;
    void ApplyOptionPages(int changed) override;
    void AddOptionPages(COptionsSheet& sheet) override;

    // Whether a path's extension is one of the configured file types.
    bool FileTypeAccepted(const std::string& path) const;
    // The context menu's "&Scanner tout": the given items again, every frame.
    void ScanItems(const std::vector<const LVItemData*>& items);
    // "Analyser le spectre": the spectrum pass over the given items, every shown row for none.
    void AnalyseSpectrum(const std::vector<const LVItemData*>& items);
    bool SpectrumPassRunning() const { return m_spectrum.Running(); }

    // For a look from outside.
    const CListModel& Model() const { return *m_model; }
    QTableView* View() const;
    const ListSettings& Settings() const { return m_settings; }
    const std::optional<std::string>& CurrentFolder() const { return m_session.CurrentFolder(); }
    unsigned Generation() const { return m_session.Generation(); }
    bool FullPass() const { return m_session.FullPass(); }
    bool Dropped() const { return m_session.Dropped(); }
    // One tick of the folder watch.
    void CheckFolder();
    // The status bar's progress bar, for every job over the rows (the fill's, the passes').
    CProgressReport& Progress() { return m_progress; }
    const CTreeWatch& TreeWatch() const { return m_treeWatch; }
    CTreeWatch& TreeWatchForTests() { return m_treeWatch; }
    // Whether the list shows the files of the sub-folders too.
    bool IncludesSubfolders() const { return m_settings.includeSubfolders != 0; }
    // The shown items the view has selected, top to bottom: what the file commands act on.
    std::vector<const LVItemData*> SelectedItems() const;
    // Selected and not hidden by the filter: a hidden row is never acted on.
    bool RowSelected(int row) const;
    // "Vider le cache": every row of the scan cache removed (done false when there is no cache
    // to empty: switched off, or it could not be used).
    CScanCache::Cleared ClearScanCache();

    // The filter above the list: it hides the rows it does not let through, without a rescan.
    // The bar's field and choice set it; so may a test.
    void SetFilter(RowFilter filter);
    const RowFilter& Filter() const { return m_filter; }
    bool RowHidden(int row) const;
    // The rows the filter lets through, top to bottom: what the totals and the exports count.
    std::vector<const LVItemData*> VisibleItems() const;

private:
    // Completions wait at most this long for the next ones before they join the rows: rows
    // and counts move 25 times a second at most, which the eye takes for at once, and a window
    // over thousands of rows repaints that often rather than once per file.
    static constexpr int kFlushDelayMs = 40;
    // At most this many completions join the rows in one go: about 20 ms of the window's time
    // on a list of 100,000 rows.
    static constexpr size_t kFlushShare = 1500;

    // The widget, null before Create and after its destruction; GetHwnd() reads it.
    QWidget* m_hWnd = nullptr;
    friend class CFrameWindowStuffImpl<CTavleroList>;

    bool OnMessage(CMessageEvent& message);
    void OnFill(const TVItemData* record);
    bool FillFolder(const std::string& folder);
    void StopFolderWork();
    bool FillTree(const std::string& folder);
    void OnTreeFiles(TreeFilesNotice batch);
    void OnTreeChange(const CTreeWatch::Change& change);
    void OnSubfolders(bool include);
    void OnRefresh();
    // The progress bar over the items of a request: a new job, or more of the one running.
    void CountJob(const std::vector<ScanItem>& request);
    void StepJob();
    // The fill is over: totals, the room for the names, the full pass.
    void FinishFill();
    void OnThreadDone(ScanDone done);
    void OnBadFile(BadFileNotice bad);
    void OnSpectrumDone(SpectrumDone done);
    // Ends the spectrum pass; the status says so when it was still running and `say` is set.
    void StopSpectrum(bool say);
    // Completed scans not yet in the rows: they join them in one go, a few milliseconds after
    // the first of them arrived, and before anything else reads the rows.
    void FlushCompletions();
    // Waiting completions join the rows, at most `limit` of them, and the filter hears of them.
    std::optional<std::string> JoinCompletions(size_t limit = size_t(-1));
    // The timer's flush: a share of the completions, and the timer again at once while more
    // wait; the fill ends (FinishFill) once none does and its last scan came.
    void FlushSome();
    void DropPendingCompletions();  // their items are going
    // No item waits any more: the name column takes the room left, the full pass may start.
    void AfterLastScan();
    void OnDrop(AddFilesRequest files);
    void OnStopScan();
    void OnExport();
    void OnSelectAll(bool select);
    void StartFullPass();
    void PostRequest(unsigned generation, unsigned frameLimit, std::vector<ScanItem> items);
    template <MessagePayloadType P>
    void PostToParent(P payload) {
        PostMessage(m_phParent ? *m_phParent : nullptr, std::move(payload));
    }
    void PostStatus(int pane, std::string text);
    void PostTotals();
    // Why the scan cache went off, once: in the log, and on the status bar after the totals.
    void ReportCacheProblem();
    QWidget* CreateFilterBar(QWidget* parent);
    // Hides and shows rows as the filter says; the rows it hides leave the selection. With
    // `changed`, only those items are asked again, the others keep the answer they had.
    void ApplyFilter(const std::vector<std::uint64_t>* changed = nullptr);
    void RequestDetails(const LVItemData& item);
    void ShowContextMenu(const QPoint& at);
    // The columns to show, as the options or the header menu chose them; the settings keep them.
    void ShowColumns(std::vector<int> columns);
    void ShowHeaderColumns(std::vector<int> columns);
    void OnDestroy();
    // What the file operations ask of the list, and the rename editor (list_file_ops_host.cpp).
    QWidget* FileOpsWidget() const override;
    std::vector<std::string> SelectedPaths() const override;
    std::optional<std::string> ShownFolder() const override;
    bool ShowsFileType(const std::string& path) const override;
    void AfterOperation() override;
    void AfterDrop() override;
    int SelectionMark() const;
    void OnDelete();
    void OnRename();
    bool FinishRename(std::uint64_t id, const std::optional<std::string>& typed);
    void RefreshSoon();
    void DropGoneFiles();

    QWidget** m_phParent;
    ListSettings m_settings;
    CColumnCatalogue m_catalogue;
    std::unique_ptr<CListModel> m_model;
    CScanSession m_session;
    CListColumns m_columns;
    QPointer<QTimer> m_watch;
    QPointer<QTimer> m_flush;
    CProgressReport m_progress;
    bool m_finishDue = false;  // the last scan of the fill came; its completions still wait
    int m_jobDone = 0;         // items of the job behind it, bad ones included
    std::vector<std::uint64_t> m_jobOrder;  // the job's items in the order the worker reads them
    CTreeFill m_treeFill;
    CTreeWatch m_treeWatch;
    QPointer<QLineEdit> m_renameEdit;
    QPointer<QWidget> m_pane;  // the filter bar above the view, the two as one pane
    QPointer<QLineEdit> m_filterText;
    QPointer<QComboBox> m_filterCategory;
    RowFilter m_filter;
    bool m_rowsHidden = false;  // the filter hid rows at its last application
    // The filter's answer for each item since it last changed: a batch of completions asks it
    // only about the items the batch changed.
    std::unordered_map<std::uint64_t, bool> m_filterVerdicts;
    CListFileOps m_fileOps{*this};
    std::shared_ptr<CListOptionPages> m_optionPages;  // made when the sheet first opens
    CSpectrumPass m_spectrum;
    // Last: it stops before the items it reports on go.
    CListThread m_thread;
};
