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

// Items by the cells of a grid over the plot their bounding boxes touch, so that a
// place is tested against what lies near it only (the all-tau set has thousands of points).
class Grid {
public:
    static constexpr double kCell = 32;

    explicit Grid(const QRectF& area) : area_(area)
    {
        cols_ = std::max(1, int(std::ceil(area.width() / kCell)));
        rows_ = std::max(1, int(std::ceil(area.height() / kCell)));
        cells_.resize(std::size_t(cols_) * rows_);
    }
    // Nothing outside the area.
    void Add(const QRectF& box, std::size_t item)
    {
        seen_.resize(std::max(seen_.size(), item + 1));
        if (box.right() >= area_.left() && box.left() <= area_.right() && box.bottom() >= area_.top()
            && box.top() <= area_.bottom())
            Visit(box, [&](std::vector<std::size_t>& cell) { cell.push_back(item); });
    }
    // Each item near the box once.
    template <class Fn> void Near(const QRectF& box, Fn fn)
    {
        ++stamp_;
        Visit(box, [&](std::vector<std::size_t>& cell) {
            for (std::size_t item : cell)
                if (seen_[item] != stamp_) {
                    seen_[item] = stamp_;
                    fn(item);
                }
        });
    }

private:
    template <class Fn> void Visit(const QRectF& box, Fn fn)
    {
        const int c0 = std::clamp(int(std::floor((box.left() - area_.left()) / kCell)), 0, cols_ - 1);
        const int c1 = std::clamp(int(std::floor((box.right() - area_.left()) / kCell)), 0, cols_ - 1);
        const int r0 = std::clamp(int(std::floor((box.top() - area_.top()) / kCell)), 0, rows_ - 1);
        const int r1 = std::clamp(int(std::floor((box.bottom() - area_.top()) / kCell)), 0, rows_ - 1);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                fn(cells_[std::size_t(r) * cols_ + c]);
    }

    QRectF area_;
    int cols_ = 1, rows_ = 1;
    std::vector<std::vector<std::size_t>> cells_;
    std::vector<unsigned> seen_;
    unsigned stamp_ = 0;
};

QRectF Box(const QLineF& l) { return QRectF(l.p1(), l.p2()).normalized(); }

// The points and the curves' segments of a scene, by where they lie (items: the points,
// then the segments).
class Obstacles {
public:
    explicit Obstacles(const GuideLabelScene& scene) : scene_(scene), grid_(scene.plot)
    {
        for (std::size_t i = 0; i < scene.points.size(); ++i)
            grid_.Add(scene.points[i], i);
        for (std::size_t i = 0; i < scene.curves.size(); ++i)
            grid_.Add(Box(scene.curves[i]), scene.points.size() + i);
    }
    // What covering them costs: a point far more than a curve.
    double Cost(const QRectF& r)
    {
        double cost = 0;
        grid_.Near(r, [&](std::size_t item) {
            if (item < scene_.points.size())
                cost += r.intersects(scene_.points[item]) ? 1e6 : 0;
            else
                cost += Crosses(scene_.curves[item - scene_.points.size()], r) ? 1e4 : 0;
        });
        return cost;
    }

private:
    const GuideLabelScene& scene_;
    Grid grid_;
};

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
    Obstacles obstacles(scene);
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
                // Crossing a guide (its own one too: a name stands beside its line) costs
                // less than covering a curve.
                double cost = obstacles.Cost(r) + step * guide.length() / kSteps * 0.1;
                for (const QLineF& other : guides)
                    cost += Crosses(other, r) ? 1e3 : 0;
                if (cost < best) {
                    best = cost;
                    placed[g] = r;
                }
            }
        }
    }
    return placed;
}
