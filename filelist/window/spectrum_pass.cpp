/*
 * Runs one spectrum analysis at a time over chosen items and writes the answers into the model.
 * Start copies what the pool needs into jobs, Apply takes the answers one by one and counts them,
 * and the last one ends the progress bar. The pass number from the pool tells current answers from
 * stale ones.
 */
#include "filelist/window/spectrum_pass.h"

#include <QtCore/QCoreApplication>

#include "filelist/list_item.h"
#include "filelist/window/list_model.h"

CSpectrumPass::CSpectrumPass(CListModel& model, CProgressReport::Post progress, int threads,
                             CSpectrumPool::Measure measure)
    : m_model(model), m_pool(threads, std::move(measure)), m_progress(std::move(progress)) {}

bool CSpectrumPass::Start(const std::vector<const LVItemData*>& items) {
    // Returning before anything is touched leaves a pass that is already running as it is.
    if (items.empty()) return false;
    std::vector<SpectrumJob> jobs;
    jobs.reserve(items.size());
    for (const LVItemData* item : items) {
        // The expected cut-off as the scanner reads it: the LAME tag's low-pass, else the rate.
        const int lowpass = item->integrity.lameTag ? item->integrity.lameTag->lowpassHz : 0;
        jobs.push_back(SpectrumJob{item->nId, item->strPath, item->result.avgBitrate,
                                   item->result.sampleRate, lowpass});
    }
    m_total = int(jobs.size());
    m_done = 0;
    m_running = true;
    m_pass = m_pool.Start(std::move(jobs));
    m_progress.Begin(m_total);
    return true;
}

void CSpectrumPass::Stop() {
    m_pool.Stop();
    m_running = false;
    m_progress.End();
}

bool CSpectrumPass::Apply(SpectrumDone done) {
    if (!m_running || done.pass != m_pass) return false;
    // Counted before the item is looked up: if answers for vanished items were left out, m_done
    // would not reach m_total and the pass would stay running.
    ++m_done;
    if (const LVItemData* item = m_model.Find(done.nId)) m_progress.Step(m_done, item->strPath);
    m_model.ApplySpectrum(done.nId, MakeItemSpectrum(done.cutoffHz, done.judgement));
    if (m_done >= m_total) {
        m_running = false;
        m_progress.End();
    }
    return true;
}

std::string SpectrumProgressText(int done, int total) {
    return QCoreApplication::translate("CTavleroList", "Analyse du spectre : %1 sur %2")
        .arg(done)
        .arg(total)
        .toStdString();
}

std::string SpectrumStoppedText(int done, int total) {
    return QCoreApplication::translate("CTavleroList", "Analyse du spectre arrêtée : %1 sur %2")
        .arg(done)
        .arg(total)
        .toStdString();
}
