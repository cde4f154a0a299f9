// Drawing graph panes: the decimated trace against every sample through one
// QPainter::drawPolyline, full redraws of 1 and 10 million samples, four panes of a
// window, and live appends.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>

#include "plotcore/GraphAxis.h"
#include "plotcore/ViewData.h"
#include "plotcore/ui/CSingleGraphView.h"

namespace {

constexpr double kDt = 1e-6;

// A 10 MHz carrier with a slow modulation and a little noise (cheap, reproducible).
struct Signal {
    std::uint64_t state = 12345;
    double operator()(std::size_t i)
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const double noise = double(state >> 11) * (1.0 / 9007199254740992.0) - 0.5;
        return 1e7 + 50.0 * std::sin(double(i) * 1e-4) + 2.0 * noise;
    }
};

void Fill(SourceData& s, std::size_t from, std::size_t to, Signal& signal)
{
    for (std::size_t i = from; i < to; ++i)
        s.Add(double(i) * kDt, signal(i), false);
}

// One filled series per size, kept for the whole run.
const ViewData& Series(std::size_t n)
{
    static std::map<std::size_t, std::unique_ptr<ViewData>> series;
    auto& s = series[n];
    if (!s) {
        s = std::make_unique<ViewData>();
        s->SetUnits("Hz");
        Signal signal;
        Fill(*s, 0, n, signal);
    }
    return *s;
}

QRect PaneRect(const benchmark::State& state)
{
    return QRect(0, 0, int(state.range(1)), int(state.range(2)));
}

// The whole pane (background, grid, labels, trace, cursors) drawn afresh.
void BM_FullRedraw(benchmark::State& state)
{
    const ViewData& s = Series(std::size_t(state.range(0)));
    CSingleGraphView view;
    view.SetAxisNames("Time", "Frequency");
    view.AddViewData(const_cast<ViewData*>(&s));
    const QRect rect = PaneRect(state);
    view.resize(rect.size());
    QImage image(rect.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        view.Render(painter, rect);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

// A 1920x1080 window of four 960x540 panes, each holding 10 million samples, drawn
// afresh: the goal is one 60 Hz frame (16.7 ms).
void BM_FourPanesRedraw(benchmark::State& state)
{
    const ViewData& s = Series(10'000'000);
    CSingleGraphView views[4];
    for (CSingleGraphView& view : views) {
        view.SetAxisNames("Time", "Frequency");
        view.AddViewData(const_cast<ViewData*>(&s));
        view.resize(960, 540);
    }
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        for (int i = 0; i < 4; ++i)
            views[i].Render(painter, QRect((i % 2) * 960, (i / 2) * 540, 960, 540));
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

// The same pane's trace with every sample through one drawPolyline (no grid or labels:
// the naive drawing is given only its trace).
void BM_NaiveRedraw(benchmark::State& state)
{
    const ViewData& s = Series(std::size_t(state.range(0)));
    CSingleGraphView view;
    view.AddViewData(const_cast<ViewData*>(&s));
    const QRect rect = PaneRect(state);
    view.resize(rect.size());
    QImage image(rect.size(), QImage::Format_RGB32);
    {
        QPainter painter(&image);
        view.Render(painter, rect);   // for the axes and the plot area
    }
    const AxisData& xa = view.XAxis();
    const AxisData& ya = view.YAxis();
    QPolygonF line;
    for (auto _ : state) {
        QPainter painter(&image);
        painter.fillRect(rect, Qt::white);
        painter.setClipRect(view.PlotRect());
        painter.setPen(QPen(view.TraceColor(), 0));
        line.resize(qsizetype(s.GetnSamples()));
        for (std::size_t i = 0; i < s.GetnSamples(); ++i)
            line[qsizetype(i)] = QPointF(xa.GetPos(s.xGet(i)), ya.GetPos(s.yGet(i)));
        painter.drawPolyline(line);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

// A live capture: 100 samples arrive at a series of 10 million that receives, then the
// widget paints. Preset axes (a capture that knows its span) and automatic axes (rounded
// outward while the series receives) both let the paint extend the cached base while
// the range holds; "incremental" tells the share of such paints, the rest are full
// redraws where the automatic range grew (BM_FullRedraw is the pane drawn afresh).
void BM_Append100AndRepaint(benchmark::State& state)
{
    const bool preset = state.range(0) != 0;
    constexpr std::size_t n = 10'000'000;
    ViewData s;
    s.SetUnits("Hz");
    s.InitDataTransfer(false);
    Signal signal;
    Fill(s, 0, n, signal);
    GraphAxis axis(5, true, GraphAxis::YFromData, false);
    if (preset)
        axis.Preset(0.0, 2.0 * double(n) * kDt, 1e7 - 60, 1e7 + 60);
    CSingleGraphView view;
    view.CreateGraph(&axis);
    view.SetAxisNames("Time", "Frequency");
    view.AddViewData(&s);
    const QRect rect = PaneRect(state);
    view.resize(rect.size());
    QImage image(rect.size(), QImage::Format_RGB32);
    view.render(&image);
    std::size_t next = n;
    const int before = view.IncrementalFrames();
    for (auto _ : state) {
        Fill(s, next, next + 100, signal);
        next += 100;
        view.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["incremental"] =
        double(view.IncrementalFrames() - before) / double(std::max<std::int64_t>(1, state.iterations()));
}

void Panes(benchmark::internal::Benchmark* b)
{
    for (const std::int64_t n : {1'000'000, 10'000'000}) {
        b->Args({n, 1920, 1080});
        b->Args({n, 960, 540});
    }
}

BENCHMARK(BM_FullRedraw)->Apply(Panes)->ArgNames({"n", "w", "h"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FourPanesRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NaiveRedraw)->Apply(Panes)->ArgNames({"n", "w", "h"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Append100AndRepaint)
    ->Args({1, 1920, 1080})
    ->Args({0, 1920, 1080})
    ->ArgNames({"preset", "w", "h"})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
