#include "options/mark_pixels.h"

#include <algorithm>
#include <cstdlib>

namespace {

int Mod5(int x) { return ((x % 5) + 5) % 5; }

int Sign(int v) { return (v > 0) - (v < 0); }

// A straight, horizontal, vertical or diagonal line from `from` to `to`, `to` left out.
void AddSegment(std::vector<QPoint>& pixels, QPoint from, QPoint to) {
    const int dx = to.x() - from.x(), dy = to.y() - from.y();
    const int steps = std::max(std::abs(dx), std::abs(dy));
    for (int k = 0; k < steps; ++k)
        pixels.emplace_back(from.x() + k * Sign(dx), from.y() + k * Sign(dy));
}

// A line 3 pixels wide with square ends: half the width beyond each end and each side.
void AddBar(std::vector<QPoint>& pixels, int x0, int x1, int y) {
    for (int x = std::min(x0, x1) - 1; x <= std::max(x0, x1) + 1; ++x)
        for (int row = y - 1; row <= y + 1; ++row) pixels.emplace_back(x, row);
}

}  // namespace

std::vector<int> DottedLinePixels(int xL, int xR) {
    std::vector<int> lit;
    int at = xL;
    for (int x = xL; x < xR; ++x) {
        if (Mod5(x) == 3 || Mod5(x) == 4) continue;
        lit.push_back(x - 1);
        at = x;
    }
    for (int x = at; x < xR; ++x) lit.push_back(x);
    std::sort(lit.begin(), lit.end());
    lit.erase(std::unique(lit.begin(), lit.end()), lit.end());
    return lit;
}

std::vector<QPoint> MarkPixels(const MarkLine& line, int arrow) {
    const int s = arrow, y = line.y, xL = line.xL, xR = line.xR;
    std::vector<QPoint> pixels;
    for (int x : DottedLinePixels(xL, xR)) pixels.emplace_back(x, y);

    // Right arrowhead: two sides from the tip, the back edge, and a second back edge inside it.
    AddSegment(pixels, {xR, y}, {xR + s, y + s});
    AddSegment(pixels, {xR + s, y + s}, {xR + s, y - s - 1});
    AddSegment(pixels, {xR, y}, {xR + s, y - s});
    AddSegment(pixels, {xR + s - 1, y + s - 1}, {xR + s - 1, y - s + 1});
    // Left arrowhead, mirrored.
    AddSegment(pixels, {xL, y}, {xL - s, y + s});
    AddSegment(pixels, {xL - s, y + s}, {xL - s, y - s - 1});
    AddSegment(pixels, {xL, y}, {xL - s, y - s});
    AddSegment(pixels, {xL - s + 1, y + s - 1}, {xL - s + 1, y - s + 1});

    AddBar(pixels, xR + 2, xR + s + 2, y);
    AddBar(pixels, xL - 2, xL - s - 2, y);

    std::sort(pixels.begin(), pixels.end(), [](const QPoint& a, const QPoint& b) {
        return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x();
    });
    pixels.erase(std::unique(pixels.begin(), pixels.end()), pixels.end());
    return pixels;
}

std::vector<QRect> MarkAreas(const MarkLine& line, int arrow) {
    const int s = arrow;
    return {QRect(QPoint(line.xL, line.y - 1), QPoint(line.xR, line.y + 1)),
            QRect(QPoint(line.xR, line.y - 1 - s), QPoint(line.xR + s + 4, line.y + 1 + s)),
            QRect(QPoint(line.xL - s - 4, line.y - 1 - s), QPoint(line.xL, line.y + 1 + s))};
}
