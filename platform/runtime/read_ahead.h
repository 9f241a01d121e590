#pragma once
// Announces the files the workers will take next, a window of them ahead, on a thread of its
// own: an announcement waits while the system queues its reads, and a worker that scans should
// not wait for that.

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CReadAhead {
public:
    // paths: in the order the workers take them (empty: not announced); frameLimit as the scan's.
    CReadAhead(std::vector<std::string> paths, int frameLimit, std::size_t window);
    ~CReadAhead();  // stops and joins
    CReadAhead(const CReadAhead&) = delete;
    CReadAhead& operator=(const CReadAhead&) = delete;

    // A worker takes the file at `index`: the window moves on.
    void Taken(std::size_t index);

private:
    void Run();
    bool Room() const;  // under m_mutex: a file within the window is not announced yet

    const std::vector<std::string> m_paths;
    const int m_frameLimit;
    const std::size_t m_window;
    std::mutex m_mutex;
    std::condition_variable m_moved;
    std::size_t m_taken = 0;  // one past the highest index taken
    std::size_t m_next = 0;   // the next index to announce
    bool m_waiting = false;   // the announcer waits for the window to move
    bool m_dormant = false;   // the files lately were in memory already
    bool m_stop = false;
    std::thread m_thread;
};
