/*
 * Draws the bar by rewriting one terminal line: a carriage return, the text, then an erase to the
 * end of the line. m_shown records whether the bar is on that line, and Clear, Message and the
 * rate limit in Update all go by it.
 */
#include "cli/progress_bar.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>

namespace {

std::size_t TerminalWidth(std::FILE* stream) {
    winsize ws{};
    if (ioctl(fileno(stream), TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0) return ws.ws_col;
    return 80;
}

}  // namespace

// With 12 of 100 at width 80 the count takes 13 columns and the brackets and free column 3,
// leaving 64; the bar is capped at 50 and 50 * 12 / 100 = 6 are filled. A total of 0 gives a full
// bar.
std::string ProgressBarText(std::size_t done, std::size_t total, std::size_t width) {
    done = std::min(done, total);
    const std::string count = " " + std::to_string(done) + "/" + std::to_string(total) + " files";
    // One column stays free so the cursor never wraps to the next line.
    const std::size_t room = width > count.size() + 3 ? width - count.size() - 3 : 0;
    const std::size_t bar = std::min<std::size_t>(room, 50);
    const std::size_t filled = total ? bar * done / total : bar;
    return "[" + std::string(filled, '#') + std::string(bar - filled, ' ') + "]" + count;
}

CProgressBar::CProgressBar(std::FILE* stream, bool enabled, std::size_t total)
    : m_stream(stream), m_enabled(enabled), m_total(total) {}

CProgressBar::~CProgressBar() { Clear(); }

void CProgressBar::Update(std::size_t done) {
    if (!m_enabled) return;
    // A lower count arriving late does not move the bar back.
    m_done = std::max(m_done, done);
    const auto now = std::chrono::steady_clock::now();
    // After Clear the bar is redrawn at once, without waiting out the 100 ms.
    if (done < m_total && m_shown && now - m_lastDraw < std::chrono::milliseconds(100)) return;
    m_lastDraw = now;
    Draw();
}

void CProgressBar::Message(const std::string& line) {
    const bool wasShown = m_shown;
    Clear();
    std::fputs((line + "\n").c_str(), m_stream);
    if (wasShown) Draw();
    std::fflush(m_stream);
}

void CProgressBar::Clear() {
    if (!m_shown) return;
    std::fputs("\r\033[K", m_stream);
    std::fflush(m_stream);
    m_shown = false;
}

void CProgressBar::Draw() {
    if (!m_enabled) return;
    std::fputs(
        ("\r" + ProgressBarText(m_done, m_total, TerminalWidth(m_stream)) + "\033[K").c_str(),
        m_stream);
    std::fflush(m_stream);
    m_shown = true;
}
