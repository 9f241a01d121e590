#pragma once
// A job's progress as the status bar's bar shows it: done of total and the file being read. The
// list's fills and every pass over its rows drive the one bar the same way:
//
//   CProgressReport progress([this](ProgressNotice n) { PostToParent(std::move(n)); });
//   progress.Begin(total);          // the bar appears at 0 of total
//   progress.Step(done, file);      // as results come, a few times a second is enough
//   progress.End();                 // the bar goes; Done()/Total() keep the last figures
//
// Plain C++ around a posting function: it holds no widget and can be tested without a display.

#include <functional>
#include <string>

#include "platform/message_payloads.h"

class CProgressReport {
public:
    using Post = std::function<void(ProgressNotice)>;
    explicit CProgressReport(Post post) : m_post(std::move(post)) {}

    // A job of `total` items starts, `done` of them already behind it (a job that goes on).
    // No bar for an empty job.
    void Begin(int total, int done = 0);
    // `done` items are behind, `file` is being read. Ignored while no job runs; posts only when
    // a figure changed.
    void Step(int done, const std::string& file);
    // The job ended or stopped: the bar goes.
    void End();

    bool Running() const { return m_running; }
    // The figures of the running job, or of the last one once it ended.
    int Done() const { return m_done; }
    int Total() const { return m_total; }

private:
    void PostNow();

    Post m_post;
    bool m_running = false;
    int m_done = 0;
    int m_total = 0;
    std::string m_file;
};
