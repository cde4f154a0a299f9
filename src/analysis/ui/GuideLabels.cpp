#include "analysis/ui/GuideLabels.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

constexpr double kGap = 3;     // between a name and its line, or anything else
constexpr int kSteps = 40;     // places along a guide

bool Crosses(const QLineF& line, const QRectF& r)
{
    return ClipToRect(line, r).has_value();
}

// What covering these costs: a point far more than a curve, a curve more than a guide
// (its own one included: a name stands beside its line).
double Cost(const QRectF& r, const GuideLabelScene& scene, const std::vector<QLineF>& guides)
{
    double cost = 0;
    for (const QRectF& p : scene.points)
        if (r.intersects(p))
            cost += 1e6;
    for (const QLineF& c : scene.curves)
        if (Crosses(c, r))
            cost += 1e4;
    for (const QLineF& g : guides)
        if (Crosses(g, r))
            cost += 1e3;
    return cost;
}

} // namespace

std::optional<QLineF> ClipToRect(const QLineF& line, const QRectF& rect)
{
    // Liang-Barsky.
    double t0 = 0, t1 = 1;
    const double dx = line.dx(), dy = line.dy();
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {line.x1() - rect.left(), rect.right() - line.x1(), line.y1() - rect.top(),
                        rect.bottom() - line.y1()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return std::nullopt;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return std::nullopt;
    }
    return QLineF(line.pointAt(t0), line.pointAt(t1));
}

std::vector<std::optional<QRectF>> PlaceGuideLabels(const GuideLabelScene& scene, const std::vector<QLineF>& guides,
                                                    const std::vector<QSizeF>& sizes)
{
    std::vector<std::optional<QRectF>> placed(guides.size());
    const QRectF inside = scene.plot.adjusted(kGap, kGap, -kGap, -kGap);
    // The shortest guides first: they have the fewest places.
    std::vector<std::size_t> order(guides.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return guides[a].length() < guides[b].length(); });
    for (std::size_t g : order) {
        const QLineF& guide = guides[g];
        const double w = sizes[g].width(), h = sizes[g].height();
        double best = INFINITY;
        for (int step = 0; step <= kSteps; ++step) {
            const QPointF q = guide.pointAt(1 - double(step) / kSteps);   // from the far end back
            // Around the point: the corners first, then above, below, left and right.
            const QRectF candidates[] = {
                {q.x() - w - kGap, q.y() - h - kGap, w, h}, {q.x() - w - kGap, q.y() + kGap, w, h},
                {q.x() + kGap, q.y() - h - kGap, w, h},     {q.x() + kGap, q.y() + kGap, w, h},
                {q.x() - w / 2, q.y() - h - kGap, w, h},    {q.x() - w / 2, q.y() + kGap, w, h},
                {q.x() - w - kGap, q.y() - h / 2, w, h},    {q.x() + kGap, q.y() - h / 2, w, h},
            };
            for (const QRectF& r : candidates) {
                if (!inside.contains(r))
                    continue;
                const QRectF clear = r.adjusted(-kGap, -kGap, kGap, kGap);
                if (!scene.legend.isEmpty() && clear.intersects(scene.legend))
                    continue;
                if (std::any_of(placed.begin(), placed.end(),
                                [&](const std::optional<QRectF>& o) { return o && clear.intersects(*o); }))
                    continue;
                const double cost = Cost(r, scene, guides) + step * guide.length() / kSteps * 0.1;
                if (cost < best) {
                    best = cost;
                    placed[g] = r;
                }
            }
        }
    }
    return placed;
}
