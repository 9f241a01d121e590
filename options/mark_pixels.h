#pragma once
// The pixels of the column page's insertion mark, worked out apart from any painting so that
// the drawing can be checked point by point.

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <vector>

// The mark's line in page coordinates: x from xL to xR at height y.
struct MarkLine {
    int xL = 0;
    int xR = 0;
    int y = 0;
};

// The x positions lit on the dotted line, in increasing order. Each x from xL to xR - 1 whose
// position mod 5 is not 3 or 4 lights the pixel before it, so the dots stay in place as the
// line moves; the line then runs solid from the last lit step to xR - 1.
std::vector<int> DottedLinePixels(int xL, int xR);

// Every pixel of the mark, each once, sorted by row then column: the dotted line, the two
// one-pixel arrowheads (a triangle at each end, its tip on the line's end) and the 3-pixel-wide
// bars beyond them. Lines are drawn without their end point.
std::vector<QPoint> MarkPixels(const MarkLine& line, int arrow);

// What must be repainted to erase a mark: the line and the area of each arrowhead.
std::vector<QRect> MarkAreas(const MarkLine& line, int arrow);
