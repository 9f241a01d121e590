#include "platform/runtime/read_ahead.h"

#include <algorithm>
#include <utility>

#include "engine/read_plan.h"

namespace {

// A long run of files already in memory (a library read not long ago) is probed only now and
// then, and the workers wake the announcer only as often; the first file that is not in memory
// starts announcing every file again.
constexpr int kWarmRun = 16;
constexpr std::size_t kWarmStride = 8;

}  // namespace

CReadAhead::CReadAhead(std::vector<std::string> paths, int frameLimit, std::size_t window)
    : m_paths(std::move(paths)),
      m_frameLimit(frameLimit),
      m_window(std::max<std::size_t>(1, window)) {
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

bool CReadAhead::Room() const { return m_next < m_paths.size() && m_next < m_taken + m_window; }

void CReadAhead::Taken(std::size_t index) {
    bool wake = false;
    {
        std::lock_guard lock(m_mutex);
        if (index + 1 <= m_taken) return;
        m_taken = index + 1;
        wake = m_waiting && Room() && (!m_dormant || index % kWarmStride == 0);
    }
    if (wake) m_moved.notify_one();
}

void CReadAhead::Run() {
    int inMemory = 0;  // files in a row found in memory
    for (;;) {
        std::size_t next = 0;
        bool dormant = false;
        {
            std::unique_lock lock(m_mutex);
            m_waiting = true;
            m_moved.wait(lock, [&] { return m_stop || Room(); });
            m_waiting = false;
            if (m_stop) return;
            // A file already taken is being read by its worker.
            next = std::max(m_next, m_taken);
            m_next = next + 1;
            dormant = m_dormant;
            if (next >= m_paths.size()) return;
        }
        if (!m_paths[next].empty() && (!dormant || next % kWarmStride == 0)) {
            inMemory = AnnounceScan(m_paths[next], m_frameLimit) ? 0 : inMemory + 1;
            std::lock_guard lock(m_mutex);
            m_dormant = inMemory >= kWarmRun;
        }
    }
}
