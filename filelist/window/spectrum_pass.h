#pragma once
// The list's "Analyser le spectre": the files of a pass go to the spectrum pool, and each answer
// fills its item's "Coupure (kHz)" and "Source" cells. The window drives it: it starts and stops
// the pass, hands the answers in and shows the progress the pass counts; the status bar's
// progress bar follows the pass as it follows a fill.

#include <QtCore/QObject>
#include <string>
#include <vector>

#include "filelist/window/scan_progress.h"
#include "scan/spectrum_pool.h"

class CListModel;
struct LVItemData;

class CSpectrumPass {
public:
    // `progress` posts the bar's notices; `threads` 0: one per core; `measure` replaces the
    // analysis of one file (tests).
    CSpectrumPass(CListModel& model, CProgressReport::Post progress, int threads = 0,
                  CSpectrumPool::Measure measure = {});

    void SetReceiver(QObject* receiver) { m_pool.SetReceiver(receiver); }

    // A pass over the items, in their order, dropping the one before; false when there are none.
    bool Start(const std::vector<const LVItemData*>& items);
    // Drops the rest of the pass at once; what it filled stays.
    void Stop();

    // An answer of the pool. False when it is stale: from a pass stopped or replaced since.
    // An answer for an item gone meanwhile counts as done and fills nothing.
    bool Apply(SpectrumDone done);

    bool Running() const { return m_running; }
    int Done() const { return m_done; }
    int Total() const { return m_total; }

private:
    CListModel& m_model;
    CSpectrumPool m_pool;
    CProgressReport m_progress;
    unsigned m_pass = 0;
    bool m_running = false;
    int m_done = 0;
    int m_total = 0;
};

// "Analyse du spectre : N sur M", and the same once stopped.
std::string SpectrumProgressText(int done, int total);
std::string SpectrumStoppedText(int done, int total);
