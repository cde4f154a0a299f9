// The decimated trace against drawing every sample through one polyline.
#include <gtest/gtest.h>

#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <climits>
#include <cmath>
#include <random>
#include <set>
#include <vector>

#include "TraceImage.h"
#include "plotcore/GraphAxis.h"
#include "plotcore/ViewData.h"
#include "plotcore/ui/CSingleGraphView.h"

namespace {

double Clamp(double p) { return std::fmax(-1e6, std::fmin(1e6, p)); }

std::vector<QPointF> Positions(const CSingleGraphView& view, const SourceData& s)
{
    std::vector<QPointF> points;
    for (std::size_t i = 0; i < s.GetnSamples(); ++i)
        points.emplace_back(Clamp(view.XAxis().GetPos(s.xGet(i))), Clamp(view.YAxis().GetPos(s.yGet(i))));
    return points;
}

QImage Blank(const CSingleGraphView& view, QSize size, QPainter& p, QImage& image)
{
    image = QImage(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    p.begin(&image);
    p.setClipRect(view.PlotRect());
    QPen pen(view.TraceColor(), 0);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    return image;
}

// Every sample through drawPolyline, with the view's axes and plot area.
QImage NaiveTrace(const CSingleGraphView& view, const std::vector<QPointF>& points, QSize size)
{
    QImage image;
    QPainter p;
    Blank(view, size, p, image);
    p.drawPolyline(points.data(), int(points.size()));
    p.end();
    return image;
}

// Each segment between samples of different columns, drawn on its own: the lines that
// join a column to its neighbours (or cross it).
QImage Joins(const CSingleGraphView& view, const std::vector<QPointF>& points, QSize size)
{
    QImage image;
    QPainter p;
    Blank(view, size, p, image);
    for (std::size_t i = 1; i < points.size(); ++i)
        if (std::floor(points[i - 1].x()) != std::floor(points[i].x()))
            p.drawLine(QLineF(points[i - 1], points[i]));
    p.end();
    return image;
}

std::set<int> Rows(const QImage& image, int x, QColor c, const QRect& plot)
{
    std::set<int> rows;
    for (int r : TraceRows(image, x, c))
        if (r > plot.top() && r < plot.bottom())
            rows.insert(r);
    return rows;
}

struct Series {
    const char* name;
    std::size_t n;
    double noise;        // share of random jumps
    std::size_t burst;   // > 0: samples come in bursts this long, a column or two apart
};

class NaiveDrawing : public ::testing::TestWithParam<Series> {};

TEST_P(NaiveDrawing, EveryColumnMatchesTheNaivePolyline)
{
    const Series c = GetParam();
    std::mt19937 rng(5);
    std::normal_distribution<double> step(0.0, 1.0);
    ViewData s;
    double y = 0;
    for (std::size_t i = 0; i < c.n; ++i) {
        if (c.burst > 0) {
            if (i % c.burst == 0)
                y += step(rng) * 30;   // each burst at a level of its own
            s.Add(double(i / c.burst) + double(i % c.burst) * 1e-4, y + step(rng), false);
            continue;
        }
        y += step(rng);
        const double spike = (rng() % 1000) < c.noise * 1000 ? step(rng) * 40 : 0.0;
        s.Add(double(i) * 1e-3, y + spike, false);
    }
    GraphAxis axis(5, true, GraphAxis::YFromData, false);
    CSingleGraphView view;
    view.CreateGraph(&axis);
    view.AddViewData(&s);
    const QSize size(317, 211);
    view.resize(size);
    QImage shown(size, QImage::Format_RGB32);
    view.render(&shown);
    const QImage& base = view.BaseImage();
    const std::vector<QPointF> points = Positions(view, s);
    const QImage naive = NaiveTrace(view, points, size);
    const QImage joins = Joins(view, points, size);

    // Every column shows the rows from its minimum to its maximum and the lines that join
    // it to its neighbours, each as the painter draws it on its own; nothing else. The
    // naive picture is the same wherever the painter's polyline neither leaves a row of
    // that out (its segments sample pixel centres, so an extreme may stay undrawn) nor
    // adds one (it skips segments shorter than a pixel, starting the next at an earlier
    // sample, and widens turns by half a pixel).
    const QRect plot = view.PlotRect();
    std::vector<int> top(std::size_t(size.width()), INT_MAX), bottom(std::size_t(size.width()), INT_MIN);
    for (const QPointF& p : points) {
        const int x = int(std::floor(p.x())), r = int(std::floor(p.y()));
        if (x >= plot.left() && x <= plot.right()) {
            top[std::size_t(x)] = std::min(top[std::size_t(x)], r);
            bottom[std::size_t(x)] = std::max(bottom[std::size_t(x)], r);
        }
    }
    const QColor colour = view.TraceColor();
    int failures = 0, naiveSame = 0, traced = 0;
    for (int x = plot.left() + 1; x < plot.right() && failures < 5; ++x) {
        std::set<int> ideal = Rows(joins, x, colour, plot);
        for (int r = std::max(top[std::size_t(x)], plot.top() + 1);
             r <= std::min(bottom[std::size_t(x)], plot.bottom() - 1); ++r)
            ideal.insert(r);
        const std::set<int> got = Rows(base, x, colour, plot);
        const std::set<int> want = Rows(naive, x, colour, plot);
        traced += !want.empty();
        naiveSame += !want.empty() && want == ideal;
        if (got != ideal) {
            ++failures;
            std::string rows;
            for (int r : ideal)
                if (!got.count(r))
                    rows += " -" + std::to_string(r);
            for (int r : got)
                if (!ideal.count(r))
                    rows += " +" + std::to_string(r);
            ADD_FAILURE() << c.name << ": column " << x << " differs from its extremes and joins:" << rows;
        }
    }
    // Where the naive picture is right, it is the same picture; it is right in at least
    // a fifth of the columns.
    RecordProperty("columns_where_naive_is_the_same", std::to_string(naiveSame) + "/" + std::to_string(traced));
    EXPECT_GE(5 * naiveSame, traced) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Series, NaiveDrawing,
                         ::testing::Values(Series{"dense random walk", 200000, 0.0, 0},
                                           Series{"dense with spikes", 200000, 0.01, 0},
                                           Series{"dense bursts", 20000, 0.0, 100},
                                           Series{"a few samples per column", 1500, 0.05, 0},
                                           Series{"sparse", 40, 0.0, 0}),
                         [](const auto& info) { return std::to_string(info.index); });

} // namespace
