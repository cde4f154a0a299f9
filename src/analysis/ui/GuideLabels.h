#pragma once
// Places the names of the stability plot's guide lines: each beside its own line, fully
// inside the plot, clear of the legend and of the other names, and where it can, clear
// of the curves' points and error bars and of the curves' lines; nearest to where the
// guide leaves the plot. A name that finds no such place is left out.

#include <QLineF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

struct GuideLabelScene {
    QRectF plot;                  // the plot area
    QRectF legend;                // empty when none
    std::vector<QRectF> points;   // the point marks and error bars
    std::vector<QLineF> curves;   // the curves' segments
};

// The part of the segment inside the rectangle (none when it stays outside).
std::optional<QLineF> ClipToRect(const QLineF& line, const QRectF& rect);

// For each guide (its visible part, from its anchor to where it leaves the plot) and the
// size of its name, the name's rectangle.
std::vector<std::optional<QRectF>> PlaceGuideLabels(const GuideLabelScene& scene, const std::vector<QLineF>& guides,
                                                    const std::vector<QSizeF>& sizes);
