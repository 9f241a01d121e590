/*
 * Runs the file list's window: a table view under a filter bar, where the view receives the
 * messages that start fills, deliver results and carry commands. OnMessage brings waiting
 * completions into the rows before most messages, then passes the payload to its handler. The scan
 * thread and the spectrum pool send their answers back to the view; m_session does the
 * bookkeeping, m_model holds the rows, and status and progress go to the parent. Filtering hides
 * rows in the view and leaves the model alone, so code acting on rows asks RowHidden, VisibleItems
 * or SelectedItems.
 */
#include "filelist/window/tavlero_list.h"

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
#include "platform/command_ids.h"
#include "platform/message_box.h"
#include "platform/message_payloads.h"
#include "platform/platform_services.h"
#include "platform/shell_folders.h"
#include "platform/tree_item_data.h"
#include "platform/window_widget.h"
#include "settings/ini_file.h"

namespace {

constexpr int kWatchPeriodMs = 5000;

}  // namespace

CTavleroList::CTavleroList(QWidget** parentHandle) : CTavleroList(parentHandle, ScanFunction{}) {}

CTavleroList::CTavleroList(QWidget** parentHandle, ScanFunction scan)
    : CTavleroList(parentHandle, std::move(scan), CSpectrumPool::Measure{}) {}

CTavleroList::CTavleroList(QWidget** parentHandle, ScanFunction scan,
                           CSpectrumPool::Measure measure)
    : m_phParent(parentHandle),
      m_model(std::make_unique<CListModel>(m_catalogue)),
      m_session(*m_model),
      m_columns(m_catalogue, *m_model),
      m_progress([this](ProgressNotice notice) { PostToParent(std::move(notice)); }),
      m_spectrum(
          *m_model, [this](ProgressNotice notice) { PostToParent(std::move(notice)); }, 0,
          std::move(measure)),
      m_thread(true, std::move(scan)) {
    // The model and the scan thread exist before the view does, so they take the settings here;
    // Create later shows the columns from the same settings.
    m_model->SetColumns(m_settings.columns);
    m_model->SetColors(m_settings.colors);
    m_model->SetSortOrder({m_settings.sortColId, m_settings.sortReverse != 0});
    m_thread.SetMonoQuality(m_settings.monoQuality);
    m_thread.SetReadAllUnknown(m_settings.readAllUnknown);
}

CTavleroList::~CTavleroList() {
    // Runs OnDestroy while every member is whole; the pane takes its view with it.
    if (m_pane)
        delete m_pane.data();
    else
        delete m_hWnd;
    // OnDestroy does the same when a view existed; these calls cover a list whose Create was not
    // called.
    m_thread.Stop();
    m_thread.SetListWindow(nullptr);
}

// Null once OnDestroy has run, so methods that can be reached after that test the result first.
QTableView* CTavleroList::View() const { return static_cast<QTableView*>(m_hWnd); }

QWidget* CTavleroList::Create(QWidget* parent, const QRect* rect) {
    // The view is the list's window, the one messages go to; the pane holds it under the filter.
    // Laid out by hand on the pane's resizes only, so the view keeps a size given to it directly.
    auto* pane = new CWindowWidget<QWidget>(parent);
    m_pane = pane;
    pane->setObjectName(QStringLiteral("fileListPane"));
    QWidget* filterBar = CreateFilterBar(pane);
    auto* view = new CWindowWidget<QTableView>(pane);
    pane->setFocusProxy(view);
    // The handler holds guarded pointers because the pane can still get events while its children
    // are going. For a pane 400 high and a bar of 26, the view starts at 28 and is 372 high.
    pane->afterEvent = [bar = QPointer<QWidget>(filterBar),
                        table = QPointer<QWidget>(view)](QEvent* e) {
        if (e->type() != QEvent::Resize || !bar || !table) return;
        const QSize size = static_cast<QResizeEvent*>(e)->size();
        const int barHeight = bar->sizeHint().height();
        bar->setGeometry(0, 0, size.width(), barHeight);
        table->setGeometry(0, barHeight + 2, size.width(),
                           std::max(0, size.height() - barHeight - 2));
    };
    // Set after the handler is in place, so that the resize this causes already lays out the bar
    // and the view.
    if (rect && !rect->isEmpty()) pane->setGeometry(*rect);
    // From here on View() works; the callbacks installed below rely on it.
    m_hWnd = view;
    view->setObjectName(QStringLiteral("fileList"));
    view->setModel(m_model.get());
    view->setItemDelegate(new CGradeBandDelegate(view));
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setShowGrid(false);
    view->setWordWrap(false);
    view->setTextElideMode(Qt::ElideRight);
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    m_columns.Attach(
        view, [this] { FlushCompletions(); },
        [this](std::vector<int> columns) { ShowHeaderColumns(std::move(columns)); },
        [this] { PostToParent(OptionsRequest{}); });
    m_model->SetFileIcon(QIcon::fromTheme(QStringLiteral("audio-x-generic"),
                                          view->style()->standardIcon(QStyle::SP_FileIcon)));
    m_columns.Show(m_settings.columns);

    // Returning true marks the event as handled here; all other events return false and are left
    // to the view.
    view->onEvent = [this](QEvent* e) {
        if (e->type() == CMessageEvent::eventType())
            return OnMessage(*static_cast<CMessageEvent*>(e));
        if (e->type() == QEvent::KeyPress) {
            // Joining completions can move rows, so it is done before the current row is read; a
            // row number taken earlier could point to another file.
            FlushCompletions();
            const int key = static_cast<QKeyEvent*>(e)->key();
            const int row = View()->currentIndex().row();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                const LVItemData* item = RowHidden(row) ? nullptr : m_model->ItemAt(row);
                if (item) RequestDetails(*item);
                return true;
            }
            if (key == Qt::Key_Delete) {
                // Posted rather than called, so the deletion starts from its own message, after
                // the key press has been dealt with.
                if (row >= 0) PostMessage(m_hWnd, DeleteRequest{});
                return true;
            }
        }
        return false;
    };
    view->onDestroy = [this] { OnDestroy(); };
    QObject::connect(view, &QWidget::customContextMenuRequested, view,
                     [this](const QPoint& at) { ShowContextMenu(at); });
    QObject::connect(view, &QAbstractItemView::doubleClicked, view, [this](const QModelIndex& i) {
        // The index still leads to the clicked item after the flush only if its row stayed; the
        // model is asked again for whatever is there now, and a hidden row is ignored.
        FlushCompletions();
        if (RowHidden(i.row())) return;
        if (const LVItemData* item = m_model->ItemAt(i.row())) RequestDetails(*item);
    });

    PostStatus(1, FrameLimitText(m_settings.frameres));
    PostToParent(SubfoldersState{m_settings.includeSubfolders != 0});
    // The view becomes the receiver only now that onEvent is set, so no result arrives before
    // there is a handler for it.
    m_thread.SetListWindow(view);
    m_spectrum.SetReceiver(view);
    m_watch = new QTimer(view);
    m_watch->setInterval(kWatchPeriodMs);
    QObject::connect(m_watch, &QTimer::timeout, view, [this] { CheckFolder(); });
    m_watch->start();
    m_flush = new QTimer(view);
    // A single shot fires once for each start, so an idle list has no flush timer running.
    m_flush->setSingleShot(true);
    m_flush->setInterval(kFlushDelayMs);
    QObject::connect(m_flush, &QTimer::timeout, view, [this] { FlushSome(); });
    // The parent is read through m_phParent at each call, so the operations see the parent of that
    // moment, or null when there is none.
    m_fileOps.SetUpView(view, [this]() -> QObject* { return m_phParent ? *m_phParent : nullptr; });
    // Rows listed behind the read ones (a stopped scan's unread files) come without a flush.
    QObject::connect(m_model.get(), &QAbstractItemModel::rowsInserted, view,
                     [this](const QModelIndex&, int first, int) {
                         // An empty list is not the same as no list: it tells ApplyFilter to keep
                         // the answers it has and ask only about items it has not seen. A null
                         // pointer would make it ask about every row again.
                         const std::vector<std::uint64_t> none;
                         if (m_rowsHidden && first >= m_model->Shown()) ApplyFilter(&none);
                     });
    // The bar's signals reach the list only while its view lives.
    QObject::connect(m_filterText, &QLineEdit::textChanged, view, [this](const QString& text) {
        // A copy is changed and handed over, since SetFilter compares it with m_filter to see
        // whether anything is different.
        RowFilter filter = m_filter;
        filter.text = text.toStdString();
        SetFilter(std::move(filter));
    });
    QObject::connect(m_filterCategory, &QComboBox::currentIndexChanged, view, [this](int index) {
        RowFilter filter = m_filter;
        // The combo box reports -1 when nothing is chosen, which is taken as the first category.
        filter.category = RowCategory(std::max(0, index));
        SetFilter(std::move(filter));
    });
    return pane;
}

// Builds the widgets only. Their signals are connected in Create, because those connections use
// the view as context and it does not exist yet.
QWidget* CTavleroList::CreateFilterBar(QWidget* parent) {
    auto* bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("fileListFilter"));
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    m_filterText = new QLineEdit(bar);
    m_filterText->setObjectName(QStringLiteral("filterText"));
    m_filterText->setPlaceholderText(
        QCoreApplication::translate("CTavleroList", "Filtrer par nom ou dossier"));
    m_filterText->setClearButtonEnabled(true);
    m_filterCategory = new QComboBox(bar);
    m_filterCategory->setObjectName(QStringLiteral("filterCategory"));
    // In the order of RowCategory.
    m_filterCategory->addItems({QCoreApplication::translate("CTavleroList", "tout"),
                                QCoreApplication::translate("CTavleroList", "à problèmes"),
                                QCoreApplication::translate("CTavleroList", "mauvais")});
    layout->addWidget(m_filterText, 1);
    layout->addWidget(m_filterCategory);
    return bar;
}

// Called from the view's own destruction. The sources of messages are stopped before their
// receiver is taken away, then the event handler is removed, and m_hWnd is cleared last, so that
// View() and the checks on m_hWnd report no window from then on.
void CTavleroList::OnDestroy() {
    if (m_watch) m_watch->stop();
    m_treeFill.Cancel();
    m_treeWatch.Stop();
    m_thread.Stop();
    m_thread.SetListWindow(nullptr);
    m_spectrum.Stop();
    m_spectrum.SetReceiver(nullptr);
    m_columns.Detach();
    if (auto* view = static_cast<CWindowWidget<QTableView>*>(m_hWnd)) view->onEvent = nullptr;
    m_hWnd = nullptr;
}

// Widths and sort order can have changed in the view since the settings were loaded, so both are
// fetched from the live objects before saving.
void CTavleroList::SaveSettings(CIniFile& ini) {
    m_columns.CaptureWidths();
    const ColumnWidths widths = m_columns.Widths();
    m_settings.sortColId = m_model->Order().columnId;
    m_settings.sortReverse = m_model->Order().reverse ? 1 : 0;
    m_settings.Save(ini, widths);
}

void CTavleroList::LoadSettings(const CIniFile& ini) {
    ColumnWidths widths = m_columns.Widths();
    m_settings.Load(ini, widths);
    m_columns.SetWidths(widths);
    // A missing or zero num_columns2 turns the fitting of titles on; any other value turns it off.
    m_columns.SetFitTitles(ini.ReadInt(kListGroup, "num_columns2", 0) == 0);
    m_model->SetColors(m_settings.colors);
    m_model->SetSortOrder({m_settings.sortColId, m_settings.sortReverse != 0});
    m_thread.SetMonoQuality(m_settings.monoQuality);
    m_thread.SetReadAllUnknown(m_settings.readAllUnknown);
    // Comes after the widths and the fitting flag are set, so the columns are shown with the
    // loaded values.
    m_columns.Show(m_settings.columns);
    // Before Create there is no view, and Create posts this state itself.
    if (m_hWnd) PostToParent(SubfoldersState{m_settings.includeSubfolders != 0});
}

bool CTavleroList::FileTypeAccepted(const std::string& path) const {
    // The leading :: reaches the free function, which the member of the same name would otherwise
    // hide.
    return ::FileTypeAccepted(path, m_settings.fileTypes);
}

bool CTavleroList::OnMessage(CMessageEvent& message) {
    // Whatever else comes sees every completion that arrived before it in the rows.
    // A batch of the tree's walk only adds items behind the rows; a spectrum answer only
    // changes cells.
    if (message.message() != UWM_SCANDONE && message.message() != UWM_BADFILE &&
        message.message() != UWM_TREEFILES && message.message() != UWM_SPECTRUMDONE)
        FlushCompletions();
    // Take moves the payload out of the message and Peek only looks at it. A known message whose
    // payload is missing still returns true: it is handled by doing nothing.
    switch (message.message()) {
        case UWM_FILLFOLDER:
            if (std::optional<FillFolderRequest> fill = message.Take<FillFolderRequest>())
                OnFill(fill->folder ? &*fill->folder : nullptr);
            return true;
        case UWM_SCANDONE:
            if (std::optional<ScanDone> done = message.Take<ScanDone>())
                OnThreadDone(std::move(*done));
            return true;
        case UWM_SPECTRUMDONE:
            if (std::optional<SpectrumDone> done = message.Take<SpectrumDone>())
                OnSpectrumDone(std::move(*done));
            return true;
        case UWM_BADFILE:
            if (std::optional<BadFileNotice> bad = message.Take<BadFileNotice>())
                OnBadFile(std::move(*bad));
            return true;
        case UWM_ADDFILES:
            if (std::optional<AddFilesRequest> files = message.Take<AddFilesRequest>())
                OnDrop(std::move(*files));
            return true;
        case UWM_STOPSCAN:
            OnStopScan();
            return true;
        case UWM_REFRESH:
            OnRefresh();
            return true;
        case UWM_TREEFILES:
            if (std::optional<TreeFilesNotice> batch = message.Take<TreeFilesNotice>())
                OnTreeFiles(std::move(*batch));
            return true;
        case UWM_SUBFOLDERS:
            if (const SubfoldersRequest* request = message.Peek<SubfoldersRequest>())
                OnSubfolders(request->include);
            return true;
        case UWM_EXPORT:
            OnExport();
            return true;
        case UWM_ANALYSESPECTRUM:
            AnalyseSpectrum(SelectedItems());
            return true;
        case UWM_SELECTALL:
            if (const SelectAllRequest* select = message.Peek<SelectAllRequest>())
                OnSelectAll(select->select);
            return true;
        case UWM_RENAME:
            OnRename();
            return true;
        case UWM_DELETE:
            OnDelete();
            return true;
        case UWM_CLIPBOARD:
            if (const ClipboardRequest* clipboard = message.Peek<ClipboardRequest>())
                m_fileOps.Clipboard(clipboard->command);
            return true;
        default:
            return false;
    }
}

// A drop has three outcomes: a single folder is selected in the parent, files dropped with Ctrl or
// Shift are copied or moved, and any other files replace the list's content. The running scan,
// spectrum pass and tree walk are ended before the choice is made, so even an empty drop stops
// them.
void CTavleroList::OnDrop(AddFilesRequest files) {
    Log("CTavleroList::OnDrop");
    m_thread.Stop();
    StopSpectrum(false);
    PostToParent(AnimateRequest{false});
    m_treeFill.Cancel();
    const std::vector<std::string>& paths = files.paths;
    if (paths.empty()) return;
    if (paths.size() == 1 && IsFolder(paths.front())) {
        if (QWidget* parent = m_phParent ? *m_phParent : nullptr)
            SendMessage(parent, SelectFolderRequest{paths.front()});
        return;
    }
    const bool control = files.keyState & kDropControl, shift = files.keyState & kDropShift;
    // Both keys together count like neither, and the drop fills the list. With just one of them,
    // `shift` is also the flag passed on: true for Shift, false for Ctrl.
    if (control != shift) {  // copy or move into the shown folder
        m_fileOps.TransferInto(paths, shift);
        return;
    }
    // Folders among several dropped paths are left out here by IsRegularFile, as are files of
    // types the settings do not accept.
    std::vector<std::string> accepted;
    for (const std::string& path : paths)
        if (FileTypeAccepted(path) && IsRegularFile(path)) accepted.push_back(path);
    // The old completions and the tree's watch go before the refill, so neither acts on the new
    // items.
    DropPendingCompletions();
    m_treeWatch.Stop();
    std::vector<ScanItem> request = m_session.FillDropped(accepted);
    if (!request.empty()) PostToParent(AnimateRequest{true});
    m_jobOrder.clear();
    // The bar of the earlier job is closed before the new request is counted.
    m_progress.End();
    CountJob(request);
    PostRequest(m_session.Generation(), unsigned(m_settings.frameres), std::move(request));
}

// Stops the work and settles what the list shows. Without a running job, only the stop and the
// flush happen. A job with no unread item left, such as a pass over rows already shown, just
// reports its own figures; otherwise the session is marked stopped and the unread files are listed
// too.
void CTavleroList::OnStopScan() {
    m_thread.Stop();
    StopSpectrum(true);
    PostToParent(AnimateRequest{false});
    // Flushed before the figures are read, so results that arrived before the stop count as read.
    FlushCompletions();
    if (!m_progress.Running()) return;
    // What was read stays; the rest is listed, greyed, and F5 goes on with it. The notices
    // still on their way are dropped, so the figures are those the user saw stop.
    const int done = m_progress.Done(), total = m_progress.Total();
    m_progress.End();
    if (m_model->Waiting() == 0 && !m_session.Walking()) {
        PostStatus(0, StoppedText(done, total));
        return;
    }
    m_session.Stop();
    m_model->ShowUnread();
    // Counted in rows here, not in the job's figures: 100 rows read of 240 items gives 100 and
    // 240, even if the job began partway through the list.
    PostStatus(0, StoppedText(m_model->Shown(), int(m_model->Items().size())));
}

void CTavleroList::CheckFolder() {
    // ChangedFolder gives nothing for dropped files or a tree, so the timer refills only the
    // one-folder view, and only when the listing differs.
    if (const std::optional<std::string> folder = m_session.ChangedFolder(m_settings.fileTypes))
        FillFolder(*folder);
}

void CTavleroList::OnExport() {
    const std::string path = PlatformServices().ChooseExportPath(m_hWnd);
    if (path.empty()) return;
    // Cleared first so that an old error is not reported as the reason for this failure; errno is
    // read again straight after the write, before logging or the message box can change it.
    errno = 0;
    const ExportOutcome outcome =
        WriteExport(path, m_catalogue, m_model->Columns(), VisibleItems());
    if (outcome != ExportOutcome::Written) {
        // Which file, and why when the system said.
        const std::string reason =
            outcome == ExportOutcome::Unwritable && errno != 0 ? std::strerror(errno) : "";
        // A path need not be valid UTF-8, so a printable form is used for the log and the message;
        // the export itself uses the original bytes.
        const std::string file = PrintableUtf8(path);
        Log("CTavleroList::OnExport " + ExportFailureText(outcome) + ": " + file +
            (reason.empty() ? "" : ": " + reason));
        ShowMessageBox(QCoreApplication::translate("FileList", ExportFailureText(outcome).c_str())
                               .toStdString() +
                           "\n" + file + (reason.empty() ? "" : "\n" + reason),
                       std::string());
        return;
    }
    PlatformServices().OpenFile(path);
}

void CTavleroList::OnSelectAll(bool select) {
    QTableView* view = View();
    if (!view) return;
    view->setFocus(Qt::OtherFocusReason);
    if (select)
        view->selectAll();
    else
        view->clearSelection();
}

// A row hidden by the filter does not count as selected, whatever the selection model says, so
// commands do not act on files the user cannot see.
bool CTavleroList::RowSelected(int row) const {
    const QTableView* view = View();
    return view && view->selectionModel()->isRowSelected(row, QModelIndex()) && !RowHidden(row);
}

bool CTavleroList::RowHidden(int row) const {
    const QTableView* view = View();
    // With no filter applied, m_rowsHidden settles the answer without asking the view about the
    // row.
    return view && m_rowsHidden && view->isRowHidden(row);
}

// Only rows with a scan behind them are walked, up to Shown(); unread files listed after a stop
// are left out, with or without a filter.
std::vector<const LVItemData*> CTavleroList::VisibleItems() const {
    if (!m_rowsHidden) return m_model->ShownItems();
    std::vector<const LVItemData*> visible;
    for (int row = 0; row < m_model->Shown(); ++row)
        if (!RowHidden(row)) visible.push_back(m_model->ItemAt(row));
    return visible;
}

void CTavleroList::SetFilter(RowFilter filter) {
    // The root is filled in before the comparison. A caller's copy may carry an older folder, and
    // a changed folder must count as a changed filter.
    filter.root = m_session.CurrentFolder().value_or(std::string());
    if (filter == m_filter) return;
    m_filter = std::move(filter);
    FlushCompletions();
    ApplyFilter();
    // While items still wait, pane 0 belongs to the progress text, so the totals are held back.
    if (m_model->Waiting() == 0 && m_model->Shown() > 0) PostTotals();
}

// Decides for every row whether it is hidden, reusing earlier answers kept by item id. `changed`
// names the items whose answers are out of date; a null pointer discards all answers, which is
// needed when the filter itself has changed.
void CTavleroList::ApplyFilter(const std::vector<std::uint64_t>* changed) {
    QTableView* view = View();
    if (!view) return;
    const bool active = m_filter.Active();
    if (!active && !m_rowsHidden) return;  // no row was ever hidden: nothing to walk
    // Answers of items gone with earlier fills are dropped once they outnumber the rows.
    std::string root = m_session.CurrentFolder().value_or(std::string());
    // With 100 items the map may hold 264 answers; at 265 it is emptied and built again. A new
    // root also empties it, since the answers were given under the old one.
    if (!changed || root != m_filter.root ||
        m_filterVerdicts.size() > 2 * m_model->Items().size() + 64) {
        m_filterVerdicts.clear();
        m_filter.root = std::move(root);
    } else {
        for (const std::uint64_t id : *changed) m_filterVerdicts.erase(id);
    }
    // Every row is looked at, so a row the view lost track of while rows moved is put right too;
    // only the items without an answer are asked.
    QItemSelection leaving;
    // Goes by rowCount, not Shown(), so that unread rows listed behind the read ones are filtered
    // as well.
    for (int row = 0; row < m_model->rowCount(); ++row) {
        bool hide = false;
        if (active) {
            const LVItemData& item = *m_model->ItemAt(row);
            auto verdict = m_filterVerdicts.find(item.nId);
            if (verdict == m_filterVerdicts.end())
                verdict = m_filterVerdicts.emplace(item.nId, m_filter.Accepts(item)).first;
            hide = !verdict->second;
        }
        if (view->isRowHidden(row) != hide) view->setRowHidden(row, hide);
        // Hidden rows also leave the selection; otherwise they would come back selected when the
        // filter is removed.
        if (hide && view->selectionModel()->isRowSelected(row, QModelIndex()))
            leaving.select(m_model->index(row, 0),
                           m_model->index(row, std::max(0, m_model->columnCount() - 1)));
    }
    // Taken out in a single call after the loop, so the selection changes once and not once for
    // each row.
    if (!leaving.isEmpty()) view->selectionModel()->select(leaving, QItemSelectionModel::Deselect);
    if (!active) m_filterVerdicts.clear();
    // True for any active filter, even one that accepts every row. It makes the first call after
    // the filter is cleared walk the rows once more and show them again.
    m_rowsHidden = active;
}

// The items come in row order. The pointers hold only until the list changes, so code that lets
// events run in between must keep ids instead, as ShowContextMenu does.
std::vector<const LVItemData*> CTavleroList::SelectedItems() const {
    std::vector<const LVItemData*> selected;
    for (int row = 0; row < m_model->Shown(); ++row)
        if (RowSelected(row)) selected.push_back(m_model->ItemAt(row));
    return selected;
}

void CTavleroList::RequestDetails(const LVItemData& item) {
    DetailsRequest request;
    // Results go along only when every frame was read; for a partly read file the request carries
    // just the path. They are copied because the item may be gone by the time the posted request
    // is handled.
    if (item.result.allFramesRead) {
        request.result = std::make_unique<Mp3Result>(item.result);
        request.integrity = std::make_unique<IntegrityReport>(item.integrity);
    }
    request.path = item.strPath;
    PostToParent(std::move(request));
}

void CTavleroList::ShowContextMenu(const QPoint& at) {
    // Done before the selection is read, so that the entries apply to the rows as they now stand.
    FlushCompletions();
    const std::vector<const LVItemData*> selected = SelectedItems();
    if (selected.empty()) return;
    QMenu menu(m_hWnd);
    QAction* details = menu.addAction(QCoreApplication::translate("FileList", "&Détails"));
    QAction* scanAll = menu.addAction(QCoreApplication::translate("FileList", "&Scanner tout"));
    QAction* rename = menu.addAction(QCoreApplication::translate("FileList", "&Renommer"));
    QAction* spectrum =
        menu.addAction(QCoreApplication::translate("CTavleroList", "&Analyser le spectre"));
    std::vector<std::string> paths;
    for (const LVItemData* item : selected) paths.push_back(item->strPath);
    m_fileOps.AddMenuEntries(menu, paths);
    // The Edit menu's commands, through the same requests its entries post.
    menu.addSeparator();
    const std::pair<QAction*, int> clipboard[] = {
        {menu.addAction(QCoreApplication::translate("FileList", "Couper")), ID_EDIT_CUT},
        {menu.addAction(QCoreApplication::translate("FileList", "Copier")), ID_EDIT_COPY},
        {menu.addAction(QCoreApplication::translate("FileList", "Coller")), ID_EDIT_PASTE},
    };
    QAction* remove = menu.addAction(QCoreApplication::translate("FileList", "Supprimer"));
    menu.setDefaultAction(details);
    // Ids are kept across the menu, since the item pointers in `selected` may dangle once it
    // closes. After exec, Find turns them back into items or drops them.
    std::vector<std::uint64_t> ids;
    for (const LVItemData* item : selected) ids.push_back(item->nId);
    // A dismissed menu returns null, which matches none of the actions below.
    QAction* chosen = menu.exec(View()->viewport()->mapToGlobal(at));
    // The menu ran an event loop of its own: the folder watch may have filled the list again
    // meanwhile and taken the items with it. Only the files still listed count.
    FlushCompletions();
    std::vector<const LVItemData*> still;
    for (std::uint64_t id : ids)
        if (const LVItemData* item = m_model->Find(id)) still.push_back(item);
    if (chosen == details) {
        for (const LVItemData* item : still) RequestDetails(*item);
    } else if (chosen == scanAll) {
        if (!still.empty()) ScanItems(still);
    } else if (chosen == spectrum) {
        if (!still.empty()) AnalyseSpectrum(still);
    } else if (chosen == rename) {
        // This and the other posted commands carry no items: they are handled later, after the
        // menu has gone, as the same requests are when posted from elsewhere.
        PostMessage(m_hWnd, RenameRequest{});
    } else if (chosen == remove) {
        PostMessage(m_hWnd, DeleteRequest{});
    }
    for (const auto& [action, command] : clipboard)
        if (chosen == action) PostMessage(m_hWnd, ClipboardRequest{command});
}

void CTavleroList::ShowColumns(std::vector<int> columns) {
    m_columns.CaptureWidths();  // the columns that stay keep the widths the user gave them
    m_settings.columns = std::move(columns);
    m_columns.Show(m_settings.columns);
}

// Used for columns chosen from the header. The first column is sized after the new set is shown,
// since its room depends on the others.
void CTavleroList::ShowHeaderColumns(std::vector<int> columns) {
    ShowColumns(std::move(columns));
    if (m_settings.autosize) m_columns.AutoSizeFirstColumn();
}

// Pane 0 takes the totals and the stop texts, pane 1 the frame limit.
void CTavleroList::PostStatus(int pane, std::string text) {
    PostToParent(StatusTextNotice{unsigned(pane), std::move(text)});
}

// Shown() is passed as the full count, so the text can tell how many rows the filter hides: 240
// rows with 12 visible read as 12 of 240.
void CTavleroList::PostTotals() { PostStatus(0, ListTotalsText(VisibleItems(), m_model->Shown())); }
