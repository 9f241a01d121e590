/*
 * Pure integer arithmetic that turns bar positions into width shares and back, and keeps a
 * position within the view.
 */
#include "app/splitter_layout.h"

#include <cstdint>

int ClampSplitterPos(int pos, int width, const SplitterMetrics& m) {
    if (pos < m.minPane + m.edge) return m.minPane;
    const int last = width - m.barWidth - m.edge - m.minPane;
    if (pos > last) return last;
    return pos;
}

int ShareFromPos(int pos, int width) {
    if (width <= 0) return 0;
    // Widened to 64 bits because pos * 10000 no longer fits an int from 214749 on.
    return static_cast<int>(static_cast<std::int64_t>(pos) * 10000 / width);
}

int PosFromShare(int share, int width) {
    // Rounded to the nearest pixel.
    const std::int64_t scaled = static_cast<std::int64_t>(share) * width;
    return static_cast<int>(scaled >= 0 ? (scaled + 5000) / 10000 : (scaled - 5000) / 10000);
}
