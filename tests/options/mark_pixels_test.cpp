// The insertion mark's pixels: the dotted line's on and off pixels by position, the arrowheads,
// the bars, and that erasing repaints every pixel drawn.

#include "options/mark_pixels.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

bool Lit(const std::vector<QPoint>& pixels, int x, int y) {
    return std::find(pixels.begin(), pixels.end(), QPoint(x, y)) != pixels.end();
}

TEST(MarkDots, ThreeOnTwoOffByPositionAndSolidToTheEnd) {
    const struct {
        int xL, xR;
        std::vector<int> lit;
    } cases[] = {
        // 10, 11, 12 light 9, 10, 11; 13 and 14 are off steps; 15, 16, 17 light 14, 15, 16;
        // the line then runs on from 17 to 19.
        {10, 20, {9, 10, 11, 14, 15, 16, 17, 18, 19}},
        {13, 20, {14, 15, 16, 17, 18, 19}},
        {10, 13, {9, 10, 11, 12}},
        {-7, 0, {-6, -5, -4, -3, -2, -1}},  // left of the page too
        {5, 5, {}},
        {5, 6, {4, 5}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DottedLinePixels(c.xL, c.xR), c.lit) << c.xL << ".." << c.xR;
}

TEST(MarkDots, TheDotsStayInPlaceWhereverTheLineStarts) {
    const std::vector<int> reference = DottedLinePixels(0, 200);
    for (int xL : {1, 2, 3, 4, 7, 33}) {
        const std::vector<int> moved = DottedLinePixels(xL, 200);
        for (int x = 40; x < 190; ++x) {
            const bool inReference = std::count(reference.begin(), reference.end(), x) == 1;
            EXPECT_EQ(std::count(moved.begin(), moved.end(), x) == 1, inReference)
                << xL << " " << x;
            EXPECT_EQ(inReference, x % 5 != 2 && x % 5 != 3) << x;
        }
    }
}

TEST(MarkPixels, ArrowheadsAndBarsAtBothEnds) {
    const MarkLine line{10, 50, 20};
    const std::vector<QPoint> pixels = MarkPixels(line, 4);
    const struct {
        int x, y;
        bool lit;
    } points[] = {
        {50, 20, true},  {10, 20, true},  // the tips on the line's ends
        {51, 21, true},  {53, 23, true},  {51, 19, true},  {53, 17, true},  // right sides
        {54, 24, true},  {54, 16, true},  {54, 15, false},  // right back edge, its end left out
        {53, 18, true},  {53, 22, true},                    // the inner back edge
        {52, 20, true},  {57, 19, true},  {57, 21, true},  {58, 20, false},  // right bar
        {9, 21, true},   {7, 23, true},   {7, 17, true},                     // left sides
        {6, 24, true},   {6, 16, true},   {6, 15, false},                    // left back edge
        {3, 19, true},   {3, 21, true},   {2, 20, false},                    // left bar
        {30, 22, false}, {30, 18, false},  // nothing above or below the line
        {55, 25, false}, {5, 25, false},
    };
    for (const auto& p : points) EXPECT_EQ(Lit(pixels, p.x, p.y), p.lit) << p.x << "," << p.y;
    EXPECT_TRUE(std::is_sorted(pixels.begin(), pixels.end(), [](const QPoint& a, const QPoint& b) {
        return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x();
    }));
    EXPECT_EQ(std::adjacent_find(pixels.begin(), pixels.end()), pixels.end()) << "each pixel once";
}

TEST(MarkPixels, ErasingRepaintsEveryPixelDrawn) {
    for (const MarkLine& line : {MarkLine{10, 50, 20}, MarkLine{0, 1, 0}, MarkLine{-3, 120, 7}})
        for (int arrow : {0, 1, 4, 9}) {
            const std::vector<QRect> areas = MarkAreas(line, arrow);
            for (const QPoint& p : MarkPixels(line, arrow))
                EXPECT_TRUE(std::any_of(areas.begin(), areas.end(),
                                        [&](const QRect& r) { return r.contains(p); }))
                    << p.x() << "," << p.y() << " arrow " << arrow;
        }
}

}  // namespace
