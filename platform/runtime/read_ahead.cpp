#include "platform/runtime/read_ahead.h"

#include <algorithm>
#include <utility>

#include "engine/read_plan.h"

CReadAhead::CReadAhead(std::vector<std::string> paths, int frameLimit, std::size_t window)
    : m_paths(std::move(paths)), m_frameLimit(frameLimit), m_window(window) {
    m_thread = std::thread([this] { Run(); });
}

CReadAhead::~CReadAhead() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_moved.notify_all();
    m_thread.join();
}

void CReadAhead::Taken(std::size_t index) {
    {
        std::lock_guard lock(m_mutex);
        if (index + 1 <= m_taken) return;
        m_taken = index + 1;
    }
    m_moved.notify_one();
}

void CReadAhead::Run() {
    std::size_t next = 0;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_moved.wait(lock, [&] {
                return m_stop || next < std::min(m_paths.size(), m_taken + m_window);
            });
            if (m_stop) return;
            // A file already taken is being read by its worker.
            next = std::max(next, m_taken);
            if (next >= m_paths.size()) return;
        }
        if (!m_paths[next].empty()) AnnounceScan(m_paths[next], m_frameLimit);
        ++next;
    }
}
