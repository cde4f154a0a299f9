#pragma once
// A GraphCanvas over a QPainter.

#include <QLineF>
#include <QList>
#include <QPolygonF>

#include "plotcore/GraphCanvas.h"
#include "plotcore/ui/PlotcoreUiExport.h"

class QColor;
class QPainter;

class PLOTCOREUI_EXPORT PainterCanvas : public GraphCanvas {
public:
    explicit PainterCanvas(QPainter& painter) : painter_(painter) {}

    static QColor ToQColor(std::uint32_t color);

    void SetPen(std::uint32_t color, double width, PenStyle style) override;
    void SetBrush(std::uint32_t color, BrushStyle style) override;
    void Polyline(const double* xy, std::size_t count) override;
    void Points(const double* xy, std::size_t count) override;
    void Line(double x0, double y0, double x1, double y1) override;
    void FillRect(double x0, double y0, double x1, double y1) override;
    // Written straight into the pixels when the painter draws opaquely on a 32-bit
    // image without scaling and with a rectangular clip; else filled by the painter.
    void Runs(std::uint32_t color, const int* runs, std::size_t count) override;
    void Lines(const double* xy, std::size_t count) override;

private:
    void FlatEnds();
    static QLineF SameWay(const QLineF& line);
    const QPolygonF& ToPolygon(const double* xy, std::size_t count);

    QPainter& painter_;
    QPolygonF points_;
    QList<QLineF> lines_;
};
