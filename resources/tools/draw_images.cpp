// Draws the program's images into resources/images: the toolbar images (18 x 20, and twice
// that for high-density screens) and the program icon. Run it after changing a drawing:
//   cmake --build build/release --target tavlero_draw_images &&
//   build/release/resources/tavlero_draw_images resources/images

#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>

namespace {

const QColor kOutline(0x4a, 0x4f, 0x57);
const QColor kPaper(0xfc, 0xfc, 0xfc);
const QColor kBlue(0x2f, 0x6f, 0xc6);
const QColor kGreen(0x2e, 0x9d, 0x4f);
const QColor kRed(0xd2, 0x3b, 0x2f);
const QColor kGrey(0x7d, 0x84, 0x8e);

QPen Outline(double width = 1.0) {
    QPen pen(kOutline, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

// A sheet of paper with a folded corner, its top-left at (x, y).
void Sheet(QPainter& p, double x, double y, double w, double h) {
    const double fold = 3.5;
    QPainterPath sheet;
    sheet.moveTo(x, y);
    sheet.lineTo(x + w - fold, y);
    sheet.lineTo(x + w, y + fold);
    sheet.lineTo(x + w, y + h);
    sheet.lineTo(x, y + h);
    sheet.closeSubpath();
    p.setPen(Outline());
    p.setBrush(kPaper);
    p.drawPath(sheet);
    // Only the fold's two inner edges: the sheet's slanted side already joins their ends, so this
    // path stays open and unfilled.
    QPainterPath corner;
    corner.moveTo(x + w - fold, y);
    corner.lineTo(x + w - fold, y + fold);
    corner.lineTo(x + w, y + fold);
    p.setBrush(Qt::NoBrush);
    p.drawPath(corner);
}

// Lines are 2.5 units apart, so a y of 7 and a count of 4 give 7, 9.5, 12 and 14.5; the caller
// must keep the last one on the sheet.
void Lines(QPainter& p, double x, double y, double w, int count) {
    p.setPen(QPen(QColor(0xa9, 0xae, 0xb5), 1.0));
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(x, y + 2.5 * i), QPointF(x + w, y + 2.5 * i));
}

void DrawExport(QPainter& p) {
    Sheet(p, 1.5, 2.5, 11, 15);
    Lines(p, 3.5, 7, 6, 4);
    // An arrow leaving the sheet.
    QPainterPath arrow;
    arrow.moveTo(8, 11);
    arrow.lineTo(12.5, 11);
    arrow.lineTo(12.5, 8);
    arrow.lineTo(17, 12.5);
    arrow.lineTo(12.5, 17);
    arrow.lineTo(12.5, 14);
    arrow.lineTo(8, 14);
    arrow.closeSubpath();
    p.setPen(QPen(kGreen.darker(140), 1.0));
    p.setBrush(kGreen);
    p.drawPath(arrow);
}

// The two halves mirror each other about x = 9, the middle of the 18-unit width: 6.2 pairs with
// 11.8, 12.5 with 5.5, 5 with 13. Move both of a pair together.
void DrawCut(QPainter& p) {
    // Two blades crossing above two ring handles.
    p.setPen(QPen(kGrey.darker(130), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6.2, 12.5), QPointF(12.5, 2));
    p.drawLine(QPointF(11.8, 12.5), QPointF(5.5, 2));
    p.setPen(QPen(kRed.darker(120), 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(5, 15.5), 2.6, 2.6);
    p.drawEllipse(QPointF(13, 15.5), 2.6, 2.6);
    p.setPen(Qt::NoPen);
    p.setBrush(kOutline);
    p.drawEllipse(QPointF(9, 9.6), 0.9, 0.9);
}

// Painting order makes the stack: the second sheet's paper fill covers the lower right of the
// first, including part of its lines.
void DrawCopy(QPainter& p) {
    Sheet(p, 1.5, 1.5, 10, 12.5);
    Lines(p, 3.5, 5.5, 5, 3);
    Sheet(p, 6.5, 6, 10, 12.5);
    Lines(p, 8.5, 10, 5, 3);
}

void DrawPaste(QPainter& p) {
    // A clipboard with a sheet on it.
    p.setPen(Outline());
    p.setBrush(QColor(0xc4, 0x8a, 0x4a));
    p.drawRoundedRect(QRectF(1.5, 3, 12, 15.5), 1.5, 1.5);
    p.setBrush(kGrey);
    p.drawRoundedRect(QRectF(4.5, 1.5, 6, 3.5), 1, 1);
    Sheet(p, 7.5, 7.5, 9, 11);
    Lines(p, 9.5, 11.5, 4.5, 3);
}

// A folder's outline with its tab, its top-left at (x, y).
void Folder(QPainter& p, double x, double y, double w, double h, const QColor& fill) {
    // h includes the tab, so the body runs from y + 2 to y + h. With w = 10 the tab's top ends at
    // x + 4.5 and slopes down to the body at x + 6.
    QPainterPath folder;
    folder.moveTo(x, y + 2);
    folder.lineTo(x, y + h);
    folder.lineTo(x + w, y + h);
    folder.lineTo(x + w, y + 2);
    folder.lineTo(x + w * 0.45 + 1.5, y + 2);
    folder.lineTo(x + w * 0.45, y);
    folder.lineTo(x + 1, y);
    folder.closeSubpath();
    p.setPen(Outline());
    p.setBrush(fill);
    p.drawPath(folder);
}

void DrawSubfolders(QPainter& p) {
    // A folder, a line down from it and a second folder inside the tree.
    Folder(p, 1.5, 1.5, 10, 7.5, QColor(0xe8, 0xb8, 0x4a));
    p.setPen(Outline());
    // The line leaves the first folder's bottom edge, 1.5 + 7.5 = 9, and ends on the second's left
    // edge at x = 6.5; moving either folder means moving these points.
    p.drawLine(QPointF(4, 9), QPointF(4, 14.5));
    p.drawLine(QPointF(4, 14.5), QPointF(6.5, 14.5));
    Folder(p, 6.5, 10.5, 10, 7.5, QColor(0xf3, 0xd0, 0x7a));
}

void DrawRefresh(QPainter& p) {
    // A circular arrow.
    const QPointF centre(9, 10.5);
    const double radius = 5.8;
    QPen pen(kBlue, 2.4, Qt::SolidLine, Qt::FlatCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const QRectF ring(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    // drawArc takes sixteenths of a degree, counter-clockwise from three o'clock: the arc starts
    // at 100 degrees, just left of the top, and sweeps 280 to end at 20, leaving an 80-degree gap
    // at the upper right.
    p.drawArc(ring, 100 * 16, 280 * 16);
    // The head, at the arc's start (top right, running clockwise).
    const double a = 100.0 * std::numbers::pi / 180.0;
    // The sine is subtracted because y grows downward in the image while the arc's angles grow
    // counter-clockwise. 100 degrees lands near (7.99, 4.79), and the head points right from there
    // into the gap.
    const QPointF tip(centre.x() + radius * std::cos(a), centre.y() - radius * std::sin(a));
    QPainterPath head;
    head.moveTo(tip + QPointF(4.2, 0));
    head.lineTo(tip + QPointF(-1.2, -3.6));
    head.lineTo(tip + QPointF(-1.2, 3.6));
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawPath(head);
}

void DrawStop(QPainter& p) {
    // A red octagon with a white bar.
    QPolygonF octagon;
    const QPointF centre(9, 10);
    for (int i = 0; i < 8; ++i) {
        // Starting half a 45-degree step off the axis puts flat sides, not corners, at the top,
        // bottom, left and right.
        const double a = (22.5 + 45.0 * i) * std::numbers::pi / 180.0;
        octagon << centre + QPointF(7.6 * std::cos(a), 7.6 * std::sin(a));
    }
    p.setPen(QPen(kRed.darker(140), 1.0));
    p.setBrush(kRed);
    p.drawPolygon(octagon);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(4.5, 8.6, 9, 2.8), 0.8, 0.8);
}

void DrawOptions(QPainter& p) {
    // A gear: teeth round a ring.
    const QPointF centre(9, 10);
    QPainterPath gear;
    const int teeth = 8;
    for (int i = 0; i < teeth * 2; ++i) {
        // Sixteen steps of 22.5 degrees alternate between tooth tips at 7.6 and valleys at 5.6.
        // Step 0 runs from -11.25 to 11.25 degrees, and each later step begins at the angle where
        // the last one ended, so the line joining them is a tooth's straight side.
        const double r = (i % 2 == 0) ? 7.6 : 5.6;
        const double a0 = (i - 0.5) * std::numbers::pi / teeth;
        const double a1 = (i + 0.5) * std::numbers::pi / teeth;
        const QPointF p0 = centre + QPointF(r * std::cos(a0), r * std::sin(a0));
        const QPointF p1 = centre + QPointF(r * std::cos(a1), r * std::sin(a1));
        if (i == 0)
            gear.moveTo(p0);
        else
            gear.lineTo(p0);
        gear.lineTo(p1);
    }
    gear.closeSubpath();
    gear.addEllipse(centre, 2.4, 2.4);
    // The odd-even rule leaves the centre circle as a hole, since a point there is inside both
    // subpaths.
    gear.setFillRule(Qt::OddEvenFill);
    p.setPen(QPen(kOutline, 0.9));
    p.setBrush(QColor(0xa4, 0xab, 0xb4));
    p.drawPath(gear);
}

void DrawAbout(QPainter& p) {
    // A blue disc with a white "i".
    p.setPen(QPen(kBlue.darker(140), 1.0));
    p.setBrush(kBlue);
    p.drawEllipse(QPointF(9, 10), 7.6, 7.6);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(9, 6), 1.3, 1.3);
    p.drawRoundedRect(QRectF(7.9, 8.4, 2.2, 6.6), 0.6, 0.6);
}

// The program icon on a 64 x 64 grid: a dark tile with three level bars in the colours of the
// quality grades.
void DrawProgramIcon(QPainter& p) {
    QLinearGradient tile(0, 0, 0, 64);
    tile.setColorAt(0, QColor(0x33, 0x4a, 0x6b));
    tile.setColorAt(1, QColor(0x1d, 0x2b, 0x40));
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(3, 3, 58, 58), 12, 12);
    // The bars stand on y = 52, so heights 16, 28 and 40 put their tops at 36, 24 and 12. Widths
    // of 10 with gaps of 4 span 13 to 51, centred on the grid.
    const struct {
        double x, height;
        QColor colour;
    } bars[] = {{13, 16, QColor(0xe0, 0x4b, 0x3c)},
                {27, 28, QColor(0xf2, 0xb1, 0x34)},
                {41, 40, QColor(0x4c, 0xc0, 0x6a)}};
    for (const auto& bar : bars) {
        p.setBrush(bar.colour);
        p.drawRoundedRect(QRectF(bar.x, 52 - bar.height, 10, bar.height), 2.5, 2.5);
    }
}

bool Save(const QString& folder, const QString& name, int width, int height, double scale,
          const std::function<void(QPainter&)>& draw) {
    // width and height are grid units: 18 x 20 at scale 2 gives 36 x 40 pixels, and the 64-unit
    // icon at scale 0.25 gives 16 x 16.
    QImage image(static_cast<int>(width * scale), static_cast<int>(height * scale),
                 QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so whatever a drawing leaves bare would be noise
    // without this.
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is saved.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        draw(p);
    }
    const QString path = QDir(folder).filePath(name);
    if (!image.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

}  // namespace

// No QGuiApplication is created: shapes can be painted on a QImage without one, but a drawing with
// text would need it.
int main(int argc, char** argv) {
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("images");
    QDir().mkpath(folder);
    const struct {
        const char* name;
        void (*draw)(QPainter&);
    } toolbar[] = {
        {"export", DrawExport},   {"cut", DrawCut},         {"copy", DrawCopy},
        {"paste", DrawPaste},     {"refresh", DrawRefresh}, {"stop", DrawStop},
        {"options", DrawOptions}, {"about", DrawAbout},     {"subfolders", DrawSubfolders}};
    // &= does not short-circuit, so one failed save still lets the remaining images be written;
    // the exit code then reports the failure.
    bool ok = true;
    for (const auto& image : toolbar) {
        ok &= Save(folder, QString::fromLatin1(image.name) + ".png", 18, 20, 1.0, image.draw);
        ok &= Save(folder, QString::fromLatin1(image.name) + "@2x.png", 18, 20, 2.0, image.draw);
    }
    // Dividing by 64.0 keeps the fraction; an integer division would make the scale 0 for 16, 32
    // and 48.
    for (int size : {16, 32, 48, 64, 128, 256})
        ok &= Save(folder, QStringLiteral("tavlero-%1.png").arg(size), 64, 64, size / 64.0,
                   DrawProgramIcon);
    return ok ? 0 : 1;
}
