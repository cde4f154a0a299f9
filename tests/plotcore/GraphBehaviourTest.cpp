// What a graph view does with its series: repaints of appends, readouts, zoom, print;
// and what the series guarantee to readers and statistics.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "TraceImage.h"
#include "plotcore/GraphAxis.h"
#include "plotcore/StatisticParameters.h"
#include "plotcore/ViewData.h"
#include "plotcore/ui/CSingleGraphView.h"

namespace {

// --- incremental repaint ---

// "" when two images of one size are equal, else how many pixels differ and the first few.
std::string PixelsDiffering(const QImage& a, const QImage& b)
{
    int differing = 0;
    QString where;
    for (int py = 0; py < a.height(); ++py)
        for (int px = 0; px < a.width(); ++px)
            if (a.pixel(px, py) != b.pixel(px, py) && ++differing <= 5)
                where += QString(" (%1,%2: %3 against %4)")
                             .arg(px)
                             .arg(py)
                             .arg(a.pixel(px, py), 0, 16)
                             .arg(b.pixel(px, py), 0, 16);
    return differing ? QString("%1 pixels differ, at%2").arg(differing).arg(where).toStdString() : std::string();
}

struct AppendCase {
    const char* name;
    std::size_t samples;   // in all, appended in `batches` after the first paint
    int batches;
    int drawStyle;
};

class IncrementalRepaint : public ::testing::TestWithParam<AppendCase> {};

TEST_P(IncrementalRepaint, EqualsAFullRepaint)
{
    const AppendCase c = GetParam();
    ASSERT_TRUE(ViewData::SetDrawStyle(c.drawStyle) || ViewData::GetDrawStyle() == c.drawStyle);
    std::mt19937 rng(11);
    std::normal_distribution<double> step(0.0, 1.0);
    std::vector<double> ys(c.samples);
    double y = 0;
    for (double& v : ys)
        v = std::clamp(y += step(rng), -40.0, 40.0);
    const double span = double(c.samples);

    auto makeView = [&](CSingleGraphView& view, GraphAxis& axis, ViewData& s) {
        axis.Preset(0.0, span, -45.0, 45.0);
        view.CreateGraph(&axis);
        view.AddViewData(&s);
        view.resize(331, 207);
    };
    ViewData live;
    GraphAxis liveAxis(5, true, GraphAxis::YFromData, false);
    CSingleGraphView liveView;
    makeView(liveView, liveAxis, live);
    QImage image(liveView.size(), QImage::Format_RGB32);
    const std::size_t first = c.samples / 3;
    for (std::size_t i = 0; i < first; ++i)
        live.Add(double(i), ys[i], false);
    liveView.render(&image);
    std::size_t next = first;
    for (int b = 1; b <= c.batches; ++b) {
        const std::size_t end = first + (c.samples - first) * std::size_t(b) / std::size_t(c.batches);
        for (; next < end; ++next)
            live.Add(double(next), ys[next], false);
        liveView.render(&image);
    }
    EXPECT_EQ(liveView.IncrementalFrames(), c.batches) << "the appends were not drawn incrementally";

    ViewData whole;
    for (std::size_t i = 0; i < c.samples; ++i)
        whole.Add(double(i), ys[i], false);
    GraphAxis wholeAxis(5, true, GraphAxis::YFromData, false);
    CSingleGraphView wholeView;
    makeView(wholeView, wholeAxis, whole);
    wholeView.render(&image);
    ASSERT_EQ(wholeView.IncrementalFrames(), 0);

    ASSERT_EQ(liveView.BaseImage().size(), wholeView.BaseImage().size());
    EXPECT_EQ(PixelsDiffering(liveView.BaseImage(), wholeView.BaseImage()), "") << c.name;
    ViewData::SetDrawStyle(ViewData::DrawLines);
}

INSTANTIATE_TEST_SUITE_P(Appends, IncrementalRepaint,
                         ::testing::Values(AppendCase{"dense lines", 60000, 7, ViewData::DrawLines},
                                           AppendCase{"sparse lines", 150, 9, ViewData::DrawLines},
                                           AppendCase{"dense dots and lines", 60000, 5, ViewData::DrawDotsAndLines},
                                           AppendCase{"sparse dots", 150, 6, ViewData::DrawDots}),
                         [](const auto& info) { return std::to_string(info.index); });

// Automatic axes on a series that receives: while the rounded range holds, a paint only
// extends the trace; when an append moves the range, the pane is drawn afresh. Either
// way the pane equals a pane that draws the same samples at once.
struct AutoAppendCase {
    const char* name;
    std::size_t first;                  // samples before the first paint
    std::vector<std::size_t> batches;   // then appended and painted, batch by batch
    std::size_t spikeAt;                // a sample far above the others (0: none)
    int drawStyle;
};

void PrintTo(const AutoAppendCase& c, std::ostream* os) { *os << c.name; }

class AutomaticAxesRepaint : public ::testing::TestWithParam<AutoAppendCase> {};

TEST_P(AutomaticAxesRepaint, EqualsAFullRepaintWhetherTheRangeHoldsOrGrows)
{
    const AutoAppendCase c = GetParam();
    ASSERT_TRUE(ViewData::SetDrawStyle(c.drawStyle) || ViewData::GetDrawStyle() == c.drawStyle);
    std::size_t total = c.first;
    for (std::size_t b : c.batches)
        total += b;
    std::mt19937 rng(5);
    std::normal_distribution<double> step(0.0, 1.0);
    std::vector<double> ys(total);
    double y = 0;
    for (double& v : ys)
        v = std::clamp(y += step(rng), -40.0, 40.0);
    if (c.spikeAt)
        ys[c.spikeAt] = 300;

    auto show = [](CSingleGraphView& view, ViewData& s) {
        view.AddViewData(&s);
        view.resize(331, 207);
    };
    ViewData live;
    live.InitDataTransfer(false);
    CSingleGraphView liveView;
    show(liveView, live);
    QImage image(liveView.size(), QImage::Format_RGB32);
    for (std::size_t i = 0; i < c.first; ++i)
        live.Add(double(i), ys[i], false);
    liveView.render(&image);
    std::size_t next = c.first;
    int held = 0, moved = 0;
    for (std::size_t b : c.batches) {
        const AxisData x = liveView.XAxis(), yAxis = liveView.YAxis();
        const int incremental = liveView.IncrementalFrames();
        for (const std::size_t end = next + b; next < end; ++next)
            live.Add(double(next), ys[next], false);
        liveView.render(&image);
        const bool same = liveView.XAxis().GetMin() == x.GetMin() && liveView.XAxis().GetMax() == x.GetMax()
            && liveView.YAxis().GetMin() == yAxis.GetMin() && liveView.YAxis().GetMax() == yAxis.GetMax();
        (same ? held : moved) += 1;
        EXPECT_EQ(liveView.IncrementalFrames() - incremental, same ? 1 : 0)
            << c.name << " at " << next << (same ? ": the range held, yet the pane was drawn afresh"
                                                 : ": the range moved, yet the pane was only extended");

        ViewData whole;
        whole.InitDataTransfer(false);
        for (std::size_t i = 0; i < next; ++i)
            whole.Add(double(i), ys[i], false);
        CSingleGraphView wholeView;
        show(wholeView, whole);
        QImage wholeImage(wholeView.size(), QImage::Format_RGB32);
        wholeView.render(&wholeImage);
        ASSERT_EQ(wholeView.IncrementalFrames(), 0);
        ASSERT_EQ(liveView.BaseImage().size(), wholeView.BaseImage().size());
        EXPECT_EQ(PixelsDiffering(liveView.BaseImage(), wholeView.BaseImage()), "") << c.name << " at " << next;
    }
    // Each case both extends and redraws.
    EXPECT_GT(held, 0) << c.name;
    EXPECT_GT(moved, 0) << c.name;
    ViewData::SetDrawStyle(ViewData::DrawLines);
}

INSTANTIATE_TEST_SUITE_P(
    Appends, AutomaticAxesRepaint,
    ::testing::Values(AutoAppendCase{"dense lines", 20000, {300, 300, 300, 300, 2500, 40, 900, 300}, 0, ViewData::DrawLines},
                      AutoAppendCase{"dense lines, a spike", 20000, {200, 200, 200, 200}, 20450, ViewData::DrawLines},
                      AutoAppendCase{"sparse dots and lines", 50, {1, 2, 2, 1, 30, 1, 1}, 0, ViewData::DrawDotsAndLines},
                      AutoAppendCase{"sparse dots", 50, {1, 1, 2, 40, 1}, 0, ViewData::DrawDots}),
    [](const auto& info) { return std::to_string(info.index); });

// --- readers during transfers ---

double TransferY(int transfer, std::size_t i) { return transfer * 1e6 + double(i % 977); }

TEST(ViewData, ReaderDuringTransfersSeesAConsistentPrefix)
{
    ViewData s;
    constexpr int kTransfers = 6;
    constexpr std::size_t kBlocks = 40, kBlock = 500;
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int t = 1; t <= kTransfers; ++t) {
            s.InitDataTransfer(false);
            for (std::size_t b = 0; b < kBlocks; ++b) {
                EXPECT_EQ(s.InitBlockTransfer(), b == 0);
                for (std::size_t k = 0; k < kBlock; ++k) {
                    const std::size_t i = b * kBlock + k;
                    s.Add(double(i), TransferY(t, i), false);
                }
                s.TermBlockTransfer();
            }
            EXPECT_TRUE(s.TermDataTransfer());
        }
        done = true;
    });
    std::map<int, int> seen;   // transfer -> reads that saw it
    bool finalRound = false;
    while (!finalRound) {
        finalRound = done.load();
        s.StartRead();
        const std::size_t n = s.GetnSamples();
        const unsigned generation = s.GetGeneration();
        if (n > 0) {
            const int t = int(std::lround(s.yGet(0) / 1e6));
            ++seen[t];
            ASSERT_GE(t, 1);
            ASSERT_LE(n, kBlocks * kBlock);
            // Every sample of the prefix is of the same transfer, in order.
            for (std::size_t i = n % 61; i < n; i += 61) {
                ASSERT_EQ(s.xGet(i), double(i)) << "transfer " << t << " sample " << i << " of " << n;
                ASSERT_EQ(s.yGet(i), TransferY(t, i)) << "transfer " << t << " sample " << i << " of " << n;
            }
            ASSERT_EQ(s.yGet(n - 1), TransferY(t, n - 1));
            double lo, hi;
            s.yMinMax(0, n, lo, hi);
            ASSERT_EQ(lo, TransferY(t, 0));
            ASSERT_EQ(hi, TransferY(t, std::min<std::size_t>(n - 1, 976)));
        }
        ASSERT_EQ(s.GetGeneration(), generation) << "the series was rewritten under the read lock";
        s.StopRead();
    }
    writer.join();
    EXPECT_EQ(s.GetnSamples(), kBlocks * kBlock);
    EXPECT_TRUE(s.IsComplete());
    EXPECT_EQ(seen.rbegin()->first, kTransfers);
}

// --- statistics ---

struct Direct {
    bool valid = false;
    double mean = 0, min = 0, max = 0, sdev = 0, adev = 0;
    std::size_t n = 0;
};

// Two passes in long double over the counted samples.
Direct DirectStatistics(const std::vector<double>& xs, const std::vector<double>& ys, std::size_t from,
                        std::size_t to, double lo, double hi, bool removeDrift)
{
    std::vector<long double> x, y;
    for (std::size_t i = from; i < std::min(to, ys.size()); ++i)
        if (ys[i] >= lo && ys[i] <= hi) {
            x.push_back(xs[i]);
            y.push_back(ys[i]);
        }
    Direct d;
    d.n = y.size();
    if (y.empty())
        return d;
    d.valid = true;
    long double mx = 0, my = 0;
    for (std::size_t i = 0; i < y.size(); ++i) {
        mx += x[i];
        my += y[i];
    }
    mx /= y.size();
    my /= y.size();
    d.mean = double(my);
    d.min = double(*std::min_element(y.begin(), y.end()));
    d.max = double(*std::max_element(y.begin(), y.end()));
    if (y.size() < 2)
        return d;
    long double sxx = 0, sxy = 0, syy = 0, diff2 = 0;
    for (std::size_t i = 0; i < y.size(); ++i) {
        sxx += (x[i] - mx) * (x[i] - mx);
        sxy += (x[i] - mx) * (y[i] - my);
        syy += (y[i] - my) * (y[i] - my);
        if (i > 0)
            diff2 += (y[i] - y[i - 1]) * (y[i] - y[i - 1]);
    }
    if (removeDrift && y.size() > 2 && sxx > 0)
        d.sdev = double(std::sqrt(std::max<long double>(0, syy - sxy * sxy / sxx) / (y.size() - 2)));
    else
        d.sdev = double(std::sqrt(syy / (y.size() - 1)));
    d.adev = double(std::sqrt(diff2 / (2 * (y.size() - 1))));
    return d;
}

struct StatCase {
    const char* name;
    std::size_t from, to;
    double lo, hi;   // band, relative to the carrier
    bool removeDrift;
};

class Statistics : public ::testing::TestWithParam<StatCase> {};

TEST_P(Statistics, MatchADirectComputation)
{
    const StatCase c = GetParam();
    // A 10 MHz carrier with drift, noise, a few outliers and NaNs.
    constexpr double carrier = 1e7;
    std::mt19937 rng(3);
    std::normal_distribution<double> noise(0.0, 0.02);
    std::vector<double> xs, ys;
    SourceData s;
    for (std::size_t i = 0; i < 5000; ++i) {
        const double x = 1e-3 * double(i);
        double y = carrier + 0.5 * x + noise(rng);
        if (i % 611 == 5)
            y += 3.0;
        if (i % 1013 == 9)
            y = NAN;
        xs.push_back(x);
        ys.push_back(y);
        s.Add(x, y, false);
    }
    SourceData::IgnoreDriftRate = !c.removeDrift;
    StatisticParameters p;
    const bool valid = p.Calculate(s, c.from, c.to, carrier + c.lo, carrier + c.hi);
    SourceData::IgnoreDriftRate = true;
    const Direct d = DirectStatistics(xs, ys, c.from, c.to, carrier + c.lo, carrier + c.hi, c.removeDrift);
    ASSERT_EQ(valid, d.valid) << c.name;
    EXPECT_EQ(p.valid, d.valid);
    if (!d.valid)
        return;
    EXPECT_EQ(p.n, d.n) << c.name;
    EXPECT_EQ(p.Min, d.min) << c.name;
    EXPECT_EQ(p.Max, d.max) << c.name;
    EXPECT_EQ(p.Delta, d.max - d.min) << c.name;
    EXPECT_NEAR(p.Mean, d.mean, 1e-9) << c.name;
    EXPECT_NEAR(p.SDev, d.sdev, 1e-9 + 1e-7 * d.sdev) << c.name;
    EXPECT_NEAR(p.ADev, d.adev, 1e-9 + 1e-7 * d.adev) << c.name;

    StatisticParameters m;
    EXPECT_EQ(m.CalculateMinMax(&s, carrier + c.lo, carrier + c.hi, c.from, c.to), d.valid);
    EXPECT_EQ(m.Min, d.min) << c.name;
    EXPECT_EQ(m.Max, d.max) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Ranges, Statistics,
                         ::testing::Values(StatCase{"all, wide band", 0, 5000, -1e9, 1e9, false},
                                           StatCase{"all, drift removed", 0, 5000, -1e9, 1e9, true},
                                           StatCase{"band cuts the outliers", 0, 5000, -1.0, 2.9, false},
                                           StatCase{"part, band, drift removed", 1200, 3700, -1.0, 2.9, true},
                                           StatCase{"one sample", 17, 18, -1e9, 1e9, false},
                                           StatCase{"to beyond the end", 4990, 9000, -1e9, 1e9, true},
                                           StatCase{"band holds nothing", 0, 5000, 10.0, 20.0, false}),
                         [](const auto& info) { return std::to_string(info.index); });

// --- cursor readouts ---

// A series drawn half a unit above its values: readouts must not show the drawn ones.
class ShiftedSeries : public ViewData {
public:
    double yPosGet(std::size_t i) const override { return yGet(i) + 0.5; }
};

struct Readout {
    double value = NAN;
    bool hasValue = false;
    std::string units;
};

class ReadoutSink : public platform::MessageTarget {
public:
    std::map<unsigned, Readout> got;
    std::int64_t dn = -1;

protected:
    LRESULT HandleMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override
    {
        Readout r;
        r.units = lParam ? reinterpret_cast<const char*>(lParam) : "";
        if (msg == UM_READOUT_DN) {
            dn = std::int64_t(wParam);
        } else if (wParam) {
            r.value = *reinterpret_cast<const double*>(wParam);
            r.hasValue = true;
        }
        got[msg] = r;
        return 0;
    }
};

TEST(CSingleGraphView, CursorReadoutsCarryRawValuesAndUnits)
{
    ShiftedSeries s;
    s.SetUnits("Hz");
    for (int i = 0; i < 50; ++i)
        s.Add(0.001 * i + 0.0001 * i * i, 1e7 + 0.37 * i, false);
    CSingleGraphView view;
    view.AddViewData(&s);
    view.resize(400, 260);
    QImage image(view.size(), QImage::Format_RGB32);
    view.render(&image);
    s.SetLCursor(3);
    s.SetRCursor(11);
    ReadoutSink sink;
    view.SetActive(true);
    view.SetInfoBar(sink.Handle());

    const double dx = s.xGet(11) - s.xGet(3), dy = s.yGet(11) - s.yGet(3);
    const struct {
        unsigned msg;
        double value;
        const char* units;
    } want[] = {
        {UM_READOUT_LEFT_X, s.xGet(3), "s"},   {UM_READOUT_LEFT_Y, s.yGet(3), "Hz"},
        {UM_READOUT_RIGHT_X, s.xGet(11), "s"}, {UM_READOUT_RIGHT_Y, s.yGet(11), "Hz"},
        {UM_READOUT_DX, dx, "s"},              {UM_READOUT_DY, dy, "Hz"},
        {UM_READOUT_INV_DX, 1.0 / dx, "Hz"},   {UM_READOUT_DYDX, dy / dx, "Hz/s"},
        {UM_READOUT_DXDY, dx / dy, "s/Hz"},
    };
    for (const auto& w : want) {
        ASSERT_TRUE(sink.got.count(w.msg)) << "no message " << w.msg;
        const Readout& r = sink.got[w.msg];
        EXPECT_TRUE(r.hasValue) << w.msg;
        EXPECT_EQ(r.value, w.value) << w.msg;
        EXPECT_EQ(r.units, w.units) << w.msg;
    }
    EXPECT_EQ(sink.dn, 8);
    EXPECT_EQ(sink.got[UM_READOUT_DN].units, "Sample");

    // A click puts the left cursor on a sample: the readout shows that sample's values,
    // not the clicked pixel's.
    sink.got.clear();
    const QPoint at(int(view.XAxis().GetPos(s.xGet(30))) + 1, view.PlotRect().center().y());
    QTest::mouseClick(&view, Qt::LeftButton, Qt::ShiftModifier, at);
    ASSERT_TRUE(sink.got.count(UM_READOUT_RIGHT_X));
    const std::size_t r = s.GetRCursor();
    EXPECT_NEAR(double(r), 30.0, 1.0);
    EXPECT_EQ(sink.got[UM_READOUT_RIGHT_X].value, s.xGet(r));
    EXPECT_EQ(sink.got[UM_READOUT_RIGHT_Y].value, s.yGet(r));
    EXPECT_EQ(sink.dn, std::int64_t(r) - 3);

    // The keys move the current cursor by one sample.
    sink.got.clear();
    QTest::keyClick(&view, Qt::Key_Right);
    EXPECT_EQ(s.GetRCursor(), r + 1);
    EXPECT_EQ(sink.got[UM_READOUT_RIGHT_X].value, s.xGet(r + 1));

    // An inactive view sends nothing.
    view.SetActive(false);
    sink.got.clear();
    QTest::keyClick(&view, Qt::Key_Left);
    EXPECT_TRUE(sink.got.empty());
}

// --- zoom ---

TEST(CSingleGraphView, ZoomToCursorsAndBack)
{
    ViewData s;
    for (int i = 0; i < 100; ++i)
        s.Add(0.5 * i, std::sin(i * 0.2), false);
    GraphAxis axis(5, true, GraphAxis::YFromData, false);
    CSingleGraphView view;
    view.CreateGraph(&axis);
    view.AddViewData(&s);
    view.resize(400, 260);
    QImage image(view.size(), QImage::Format_RGB32);
    view.render(&image);
    const double fullMin = view.XAxis().GetMin(), fullMax = view.XAxis().GetMax();
    ASSERT_EQ(fullMin, 0.0);
    ASSERT_EQ(fullMax, 49.5);

    s.SetLCursor(60);   // cursors in either order
    s.SetRCursor(20);
    ASSERT_TRUE(view.ExecuteCommand(ID_GRAPH_ZOOM_CURSORS));
    view.render(&image);
    EXPECT_TRUE(axis.IsZoomed());
    EXPECT_EQ(view.XAxis().GetMin(), 10.0);
    EXPECT_EQ(view.XAxis().GetMax(), 30.0);
    // Only the samples between the cursors are traced: the trace fills the plot's width.
    const QRect plot = view.PlotRect();
    EXPECT_FALSE(TraceRows(image, plot.left() + 2, view.TraceColor()).empty());
    EXPECT_FALSE(TraceRows(image, plot.right() - 2, view.TraceColor()).empty());

    ASSERT_TRUE(view.ExecuteCommand(ID_GRAPH_ZOOM_FULL));
    view.render(&image);
    EXPECT_FALSE(axis.IsZoomed());
    EXPECT_EQ(view.XAxis().GetMin(), fullMin);
    EXPECT_EQ(view.XAxis().GetMax(), fullMax);

    // Not possible without valid cursors, nor on a fixed x axis.
    s.SetRCursor(Cursor::kNone);
    EXPECT_FALSE(view.ExecuteCommand(ID_GRAPH_ZOOM_CURSORS));
    s.SetRCursor(20);
    axis.SetXRange(0.0, 100.0);
    EXPECT_FALSE(view.ExecuteCommand(ID_GRAPH_ZOOM_CURSORS));
    EXPECT_FALSE(axis.IsZoomed());
}

// --- printing ---

struct PrintCase {
    QSize image;
    QRect target;
    int dpi;
};

class Printing : public ::testing::TestWithParam<PrintCase> {};

TEST_P(Printing, FillsExactlyTheGivenRectangle)
{
    const PrintCase c = GetParam();
    ViewData s;
    for (int i = 0; i < 2000; ++i)
        s.Add(i, i < 1000 ? 0.0 : 1.0, false);   // a step: flat trace on both sides
    CSingleGraphView view;
    view.AddViewData(&s);
    view.resize(300, 200);   // the widget's own size plays no part
    QImage image(c.image, QImage::Format_RGB32);
    image.setDotsPerMeterX(int(std::lround(c.dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(c.dpi / 0.0254)));
    const QRgb outside = qRgb(1, 2, 3);
    image.fill(outside);
    {
        QPainter painter(&image);
        view.Print(painter, c.target);
    }
    const QRgb background = view.GetGraph().GetColors()[GraphColors::NonActiveBackground];
    const QRgb bg = qRgb(GraphColors::Red(background), GraphColors::Green(background), GraphColors::Blue(background));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const bool in = c.target.contains(x, y);
            if (in != (image.pixel(x, y) != outside))
                FAIL() << "pixel " << x << "," << y << (in ? " not drawn" : " drawn outside the rectangle");
        }
    EXPECT_EQ(image.pixel(c.target.topLeft() + QPoint(1, 1)), bg);
    EXPECT_EQ(image.pixel(c.target.bottomRight() - QPoint(1, 1)), bg);

    // The plot area takes most of the rectangle; the trace is as wide as the device's
    // pixel (a line at 96 dpi) where it runs flat.
    const QRect plot = view.PlotRect();
    EXPECT_TRUE(c.target.contains(plot)) << plot.x() << "," << plot.y() << " " << plot.width() << "x" << plot.height();
    EXPECT_GT(plot.width(), c.target.width() * 3 / 4);
    EXPECT_GT(plot.height(), c.target.height() / 2);
    const int column = plot.left() + plot.width() / 4;
    const std::vector<int> rows = TraceRows(image, column, view.TraceColor());
    ASSERT_FALSE(rows.empty());
    const int expected = std::max(1, int(std::lround(c.dpi / 96.0)));
    EXPECT_NEAR(int(rows.size()), expected, 1) << "at " << c.dpi << " dpi";
    EXPECT_NEAR(rows.front(), std::floor(view.YAxis().GetPos(0.0)), expected);
}

INSTANTIATE_TEST_SUITE_P(Rectangles, Printing,
                         ::testing::Values(PrintCase{{640, 400}, {0, 0, 640, 400}, 96},
                                           PrintCase{{900, 700}, {120, 80, 500, 330}, 96},
                                           PrintCase{{1600, 1100}, {40, 60, 1500, 1000}, 288}),
                         [](const auto& info) { return std::to_string(info.index); });

} // namespace
