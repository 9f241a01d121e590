#pragma once
// A one-line progress bar on a terminal, redrawn in place; nothing when not enabled.

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>

class CProgressBar {
public:
    CProgressBar(std::FILE* stream, bool enabled, std::size_t total);
    ~CProgressBar();

    // Redraws at most ten times a second, and always when `done` reaches the total.
    void Update(std::size_t done);
    // Prints one line above the bar.
    void Message(const std::string& line);
    // Removes the bar.
    void Clear();

private:
    void Draw();

    std::FILE* m_stream;
    bool m_enabled;
    bool m_shown = false;
    std::size_t m_total;
    std::size_t m_done = 0;
    std::chrono::steady_clock::time_point m_lastDraw{};
};

// The text of the bar for a line of `width` characters, e.g. "[#####     ] 12/100 files".
std::string ProgressBarText(std::size_t done, std::size_t total, std::size_t width);
