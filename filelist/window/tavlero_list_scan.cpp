// The list window's side of scanning: the requests to the worker, the completions joining the
// rows a share at a time, the cache's trouble, the full pass and the spectrum pass.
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

void CTavleroList::CountJob(const std::vector<ScanItem>& request) {
    if (request.empty()) return;
    if (!m_progress.Running()) {
        m_jobOrder.clear();
        m_jobDone = 0;
    }
    for (const ScanItem& item : request) m_jobOrder.push_back(item.nId);
    m_progress.Begin(int(m_jobOrder.size()), m_jobDone);
}

void CTavleroList::StepJob() {
    if (!m_progress.Running()) return;
    if (m_jobDone >= int(m_jobOrder.size())) {
        m_progress.End();
        return;
    }
    // The worker reads the items in the order they were asked for: the next one is at work.
    const LVItemData* reading = m_model->Find(m_jobOrder[size_t(m_jobDone)]);
    m_progress.Step(m_jobDone, reading ? reading->strPath : std::string());
}

void CTavleroList::FinishFill() {
    m_finishDue = false;
    FlushCompletions();
    m_progress.End();
    PostTotals();
    ReportCacheProblem();
    AfterLastScan();
}

void CTavleroList::PostRequest(unsigned generation, unsigned frameLimit,
                               std::vector<ScanItem> items) {
    m_thread.PostItems(generation, frameLimit, std::move(items));
}

void CTavleroList::OnThreadDone(ScanDone done) {
    const bool last = done.last;
    const unsigned generation = done.generation;
    const CScanSession::Completion completion =
        m_session.TakeCompletion(generation, std::move(done));
    if (!completion.item) return;
    ++m_jobDone;
    Log("CTavleroList::OnThreadDone: inserting item  ", completion.item->strName);
    if (last && !m_session.Walking()) PostToParent(AnimateRequest{false});
    if (!m_flush) {
        FlushCompletions();
        if (completion.allScanned) FinishFill();
        return;
    }
    if (completion.allScanned && m_session.PendingCount() <= kFlushShare) {
        FinishFill();
        return;
    }
    m_finishDue = m_finishDue || completion.allScanned;
    if (!m_flush->isActive()) m_flush->start(kFlushDelayMs);
}

std::optional<std::string> CTavleroList::JoinCompletions(size_t limit) {
    const std::vector<std::uint64_t> joined =
        m_rowsHidden ? m_session.PendingIds(limit) : std::vector<std::uint64_t>();
    std::optional<std::string> progress = m_session.Flush(limit);
    if (!joined.empty()) ApplyFilter(&joined);
    return progress;
}

void CTavleroList::FlushSome() {
    if (const std::optional<std::string> progress = JoinCompletions(kFlushShare))
        PostStatus(0, *progress);
    StepJob();
    if (m_session.HasPending()) {
        m_flush->start(0);  // the rest after the window had its turn
        return;
    }
    if (std::exchange(m_finishDue, false)) FinishFill();
}

void CTavleroList::OnBadFile(BadFileNotice notice) {
    if (m_settings.listUnreadable) {
        // The file gets a row of its own, through the path of every completed scan: "--" in each
        // figure, its reason in "Problèmes". Checked by its item alone, as a rescan is.
        if (!m_model->Find(notice.nId)) return;
        OnThreadDone(UnreadableCompletion(std::move(notice)));
        // As for the last file of a fill being dropped: the animation ends with it.
        if (m_model->Waiting() == 0) PostToParent(AnimateRequest{false});
        return;
    }
    const CScanSession::BadFile bad = m_session.TakeBadFile(notice.nId);
    if (!bad.removed) return;
    ++m_jobDone;
    Log("CTavleroList::OnBadFile");
    if (!bad.allScanned) return;
    FlushCompletions();
    m_progress.End();
    PostTotals();
    ReportCacheProblem();
    PostToParent(AnimateRequest{false});
    // The last file of a fill being bad changes nothing about the rest of it.
    AfterLastScan();
}

void CTavleroList::ReportCacheProblem() {
    const std::shared_ptr<CListScanCache>& cache = m_thread.ScanCache();
    if (!cache) return;
    const std::optional<CacheProblem> problem = cache->TakeProblem();
    if (!problem) return;
    Log("CTavleroList ", CacheProblemLine(*problem));
    PostStatus(0, CacheProblemStatusText(*problem));
}

CScanCache::Cleared CTavleroList::ClearScanCache() {
    const std::shared_ptr<CListScanCache>& holder = m_thread.ScanCache();
    const std::shared_ptr<CScanCache> cache = holder ? holder->Get() : nullptr;
    if (!cache) return {};
    const CScanCache::Cleared cleared = cache->Clear();
    Log("CTavleroList::ClearScanCache ", std::to_string(cleared.rows), " rows, ",
        std::to_string(cleared.bytes), " bytes");
    ReportCacheProblem();
    return cleared;
}

void CTavleroList::AfterLastScan() {
    // The rows of files gone from the folder go too; after the scan, so that a renamed file was
    // found under its new name first.
    if (const std::shared_ptr<CListScanCache>& holder = m_thread.ScanCache())
        if (const auto& folder = m_session.CurrentFolder())
            if (const std::shared_ptr<CScanCache> cache = holder->Get())
                cache->ForgetGone(*folder, m_settings.includeSubfolders != 0, {});
    if (m_settings.autosize && !m_session.FullPass()) m_columns.AutoSizeFirstColumn();
    if (m_settings.readAllInitial) StartFullPass();
}

void CTavleroList::FlushCompletions() {
    if (m_flush) m_flush->stop();
    if (const std::optional<std::string> progress = JoinCompletions()) PostStatus(0, *progress);
    StepJob();
    if (m_finishDue) FinishFill();  // the timer that would have ended the fill is stopped
}

void CTavleroList::DropPendingCompletions() {
    if (m_flush) m_flush->stop();
    m_finishDue = false;
    m_session.DropPending();
}

void CTavleroList::StartFullPass() {
    std::vector<ScanItem> request = m_session.StartFullPass();
    if (request.empty()) return;
    PostToParent(AnimateRequest{true});
    CountJob(request);
    PostRequest(0, 0, std::move(request));
}

void CTavleroList::ScanItems(const std::vector<const LVItemData*>& items) {
    FlushCompletions();
    PostToParent(AnimateRequest{true});
    std::vector<ScanItem> request = m_model->RequestFor(items);
    CountJob(request);
    PostRequest(0, 0, std::move(request));
}

void CTavleroList::AnalyseSpectrum(const std::vector<const LVItemData*>& items) {
    FlushCompletions();
    if (m_spectrum.Start(items.empty() ? m_model->ShownItems() : items))
        PostStatus(0, SpectrumProgressText(0, m_spectrum.Total()));
}

void CTavleroList::OnSpectrumDone(SpectrumDone done) {
    if (m_spectrum.Apply(std::move(done)))
        PostStatus(0, SpectrumProgressText(m_spectrum.Done(), m_spectrum.Total()));
}

void CTavleroList::StopSpectrum(bool say) {
    if (!m_spectrum.Running()) return;
    m_spectrum.Stop();
    if (say) PostStatus(0, SpectrumStoppedText(m_spectrum.Done(), m_spectrum.Total()));
}
