/*
 * Holds the figures of one job and posts them as they change; Step and End do nothing until Begin
 * has started a non-empty job.
 */
#include "filelist/window/scan_progress.h"

#include <algorithm>

void CProgressReport::Begin(int total, int done) {
    m_total = std::max(total, 0);
    // Clamped against the new total: Begin(5, 9) starts at 5 of 5.
    m_done = std::clamp(done, 0, m_total);
    m_file.clear();
    m_running = m_total > 0;
    if (m_running) PostNow();
}

void CProgressReport::Step(int done, const std::string& file) {
    if (!m_running) return;
    done = std::clamp(done, 0, m_total);
    if (done == m_done && file == m_file) return;
    m_done = done;
    m_file = file;
    PostNow();
}

void CProgressReport::End() {
    if (!m_running) return;
    m_running = false;
    if (m_post) m_post(ProgressNotice{0, 0, {}});
}

void CProgressReport::PostNow() {
    if (m_post) m_post(ProgressNotice{m_done, m_total, m_file});
}
