#include "plotcore/ui/PainterCanvas.h"

#include <QColor>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>

#include "plotcore/AxisData.h"
#include "plotcore/GraphColors.h"

QColor PainterCanvas::ToQColor(std::uint32_t c)
{
    return QColor(GraphColors::Red(c), GraphColors::Green(c), GraphColors::Blue(c));
}

void PainterCanvas::SetPen(std::uint32_t color, double width, PenStyle style)
{
    QPen pen(ToQColor(color), width);
    pen.setStyle(style == PenDash ? Qt::DashLine : style == PenDot ? Qt::DotLine : Qt::SolidLine);
    painter_.setPen(pen);
}

void PainterCanvas::SetBrush(std::uint32_t color, BrushStyle style)
{
    switch (style) {
    case BrushNone: painter_.setBrush(Qt::NoBrush); break;
    case BrushSolid: painter_.setBrush(ToQColor(color)); break;
    case BrushForwardDiagonal: painter_.setBrush(QBrush(ToQColor(color), Qt::FDiagPattern)); break;
    }
}

const QPolygonF& PainterCanvas::ToPolygon(const double* xy, std::size_t count)
{
    points_.resize(qsizetype(count));
    for (std::size_t i = 0; i < count; ++i)
        points_[qsizetype(i)] = QPointF(xy[2 * i], xy[2 * i + 1]);
    return points_;
}

// A one-pixel line leaves its end pixel out, as a polyline does at every joint: lines
// and polylines drawn from that point on then join as one polyline would.
void PainterCanvas::FlatEnds()
{
    QPen pen = painter_.pen();
    if (pen.widthF() == 0 && pen.capStyle() != Qt::FlatCap) {
        pen.setCapStyle(Qt::FlatCap);
        painter_.setPen(pen);
    }
}

// The raster engine draws the lines of one call as a polyline's segments: where a line
// runs back along the direction of the one before, it gets half a pixel more at its
// start. Lines that all run down (steep ones) or right (flat ones) are drawn each as on
// its own. The engine steps along the longer side measured in 1/64 pixel.
QLineF PainterCanvas::SameWay(const QLineF& l)
{
    auto grid = [](double v) { return static_cast<int>(AxisData::ClampPixel(v) * 64.0); };
    const bool steep = std::abs(grid(l.x2()) - grid(l.x1())) < std::abs(grid(l.y2()) - grid(l.y1()));
    const bool back = steep ? l.y2() < l.y1() : l.x2() < l.x1();
    return back ? QLineF(l.p2(), l.p1()) : l;
}

void PainterCanvas::Polyline(const double* xy, std::size_t count)
{
    if (count == 0)
        return;
    FlatEnds();
    painter_.drawPolyline(ToPolygon(xy, count));
}

void PainterCanvas::Points(const double* xy, std::size_t count)
{
    if (count > 0)
        painter_.drawPoints(ToPolygon(xy, count));
}

void PainterCanvas::Lines(const double* xy, std::size_t count)
{
    if (count == 0)
        return;
    FlatEnds();
    lines_.resize(qsizetype(count));
    for (std::size_t i = 0; i < count; ++i, xy += 4)
        lines_[qsizetype(i)] = SameWay(QLineF(xy[0], xy[1], xy[2], xy[3]));
    painter_.drawLines(lines_.constData(), int(count));
}

void PainterCanvas::Line(double x0, double y0, double x1, double y1)
{
    painter_.drawLine(QPointF(x0, y0), QPointF(x1, y1));
}

void PainterCanvas::FillRect(double x0, double y0, double x1, double y1)
{
    painter_.fillRect(QRectF(QPointF(x0, y0), QPointF(x1, y1)).normalized(), painter_.brush());
}

void PainterCanvas::Runs(std::uint32_t color, const int* runs, std::size_t count)
{
    if (count == 0)
        return;
    QPaintDevice* device = painter_.device();
    QImage* image = device && device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
    const QTransform t = painter_.deviceTransform();
    const bool direct = image && image->isDetached()
        && (image->format() == QImage::Format_RGB32 || image->format() == QImage::Format_ARGB32
            || image->format() == QImage::Format_ARGB32_Premultiplied)
        && t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy())
        && painter_.opacity() == 1.0
        && (painter_.compositionMode() == QPainter::CompositionMode_SourceOver
            || painter_.compositionMode() == QPainter::CompositionMode_Source);
    QRect clip = image ? image->rect() : QRect();
    if (direct && painter_.hasClipping()) {
        const QRegion region = painter_.clipRegion() * t;
        if (region.rectCount() > 1) {
            GraphCanvas::Runs(color, runs, count);
            return;
        }
        clip &= region.boundingRect();
    }
    if (!direct) {
        GraphCanvas::Runs(color, runs, count);
        return;
    }
    const QRgb pixel = ToQColor(color).rgb();   // opaque
    const int dx = int(t.dx()), dy = int(t.dy());
    uchar* bits = image->bits();
    const qsizetype stride = image->bytesPerLine();
    // In bands of rows, every run's part in the band: walking a whole column steps
    // through one memory page per row, a band keeps its pages and cache lines at hand.
    constexpr int kBand = 32;
    int top = INT_MAX, bottom = INT_MIN;
    for (std::size_t i = 0; i < count; ++i) {
        top = std::min(top, runs[3 * i + 1] + dy);
        bottom = std::max(bottom, runs[3 * i + 2] + dy);
    }
    top = std::max(top, clip.top());
    bottom = std::min(bottom, clip.bottom());
    for (int b = top; b <= bottom; b += kBand) {
        const int be = std::min(bottom, b + kBand - 1);
        const int* r = runs;
        for (std::size_t i = 0; i < count; ++i, r += 3) {
            const int x = r[0] + dx;
            if (x < clip.left() || x > clip.right())
                continue;
            const int y0 = std::max(r[1] + dy, b), y1 = std::min(r[2] + dy, be);
            uchar* p = bits + qsizetype(y0) * stride + qsizetype(x) * 4;
            for (int y = y0; y <= y1; ++y, p += stride)
                *reinterpret_cast<QRgb*>(p) = pixel;
        }
    }
}
