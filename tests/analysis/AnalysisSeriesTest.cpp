#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "analysis/HistogramAnalysis.h"
#include "analysis/SmoothAnalysis.h"
#include "analysis/SourceSeries.h"
#include "analysis/SpectrumAnalysis.h"
#include "analysis/TimestampSeries.h"
#include "analysis/TotalizeSeries.h"
#include "platform/MessageBox.h"

namespace {

constexpr double kLargest = std::numeric_limits<double>::max();

// A source with the given samples and its statistics.
void Fill(SourceSeries& s, std::size_t n, double (*y)(std::size_t))
{
    for (std::size_t i = 0; i < n; ++i)
        s.Add(double(i) * 1e-3, y(i), false);
    s.CalculateStatParams(-kLargest, kLargest);
}

TEST(HistogramAnalysis, DefaultBinsAndTooFewSamples)
{
    platform::ScriptedMessageBoxes boxes;
    SourceSeries s;
    Fill(s, 500, [](std::size_t i) { return std::sin(double(i)); });
    HistogramAnalysis h;
    h.Init("Histogram", &s);
    ASSERT_TRUE(h.Calculate());
    EXPECT_EQ(h.GetnSamples(), 110u);
    EXPECT_EQ(h.Counted(), 500u);
    EXPECT_TRUE(boxes.Boxes().empty());

    h.SetInterval(7, 8);   // one sample
    h.Calculate();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, "Moduscan: Unsufficient data");
    EXPECT_EQ(boxes.Boxes()[0].text, "Can't calculate histogram for 1 sample.");
    EXPECT_EQ(boxes.Boxes()[0].icon, platform::BoxIcon::Exclamation);
    EXPECT_EQ(h.GetnSamples(), 110u);   // the old bars stay

    // A limited histogram between two cursors, and the dn readout.
    h.SetInterval(-1, -1);
    h.SetLCursor(0);
    h.SetRCursor(109);
    EXPECT_EQ(h.dnCursorGet(), 1000);   // two points per bin
    h.SetRCursor(1);
    EXPECT_TRUE(h.ZoomInByCursor(nullptr));
    EXPECT_LT(h.Counted(), 500u);
}

TEST(HistogramAnalysis, LimitedHistogramNeedsTwoCountedSamples)
{
    SourceSeries s;
    Fill(s, 3, [](std::size_t i) { return double(i); });
    HistogramAnalysis h;
    h.Init("Histogram", &s);
    ASSERT_TRUE(h.Compute(1.5, 2.5));   // only y = 2 counted
    EXPECT_EQ(h.Counted(), 1u);
    EXPECT_FALSE(h.ZoomInByPoint(0, 2, nullptr));
    EXPECT_EQ(h.Counted(), 1u);
}

TEST(SpectrumAnalysis, PointsUnitsAndPeakCursor)
{
    SourceSeries s;
    s.SetUnits("Hz");
    Fill(s, 1000, [](std::size_t i) { return 5 + std::sin(2 * std::numbers::pi * 0.1 * double(i)); });
    SpectrumAnalysis f;
    f.Init("FFT", &s);
    f.SetUnits(s.GetyUnits());
    ASSERT_TRUE(f.Calculate());
    EXPECT_EQ(f.GetnSamples(), 256u);
    EXPECT_EQ(f.GetxUnits(), "Hz");
    EXPECT_EQ(f.GetyUnits(), "Hz");
    EXPECT_EQ(f.GetPointName(), "Data point");
    // 0.1 cycles per sample at 1 ms: 100 Hz; the grid spans 0.999 s in 512 points.
    const double bin = 1.0 / 0.999;
    EXPECT_NEAR(f.xGet(f.GetRCursor()), 100.0, bin);
    EXPECT_NEAR(f.yGet(0), 5.0, 0.01);
    EXPECT_TRUE(f.DoneEvent().IsSet());

    f.SetInterval(3, 4);
    EXPECT_FALSE(f.Calculate());
    EXPECT_EQ(f.GetnSamples(), 0u);
}

TEST(SmoothAnalysis, WholeInterval)
{
    platform::ScriptedMessageBoxes boxes;
    struct Case {
        std::size_t samples;
        unsigned width, points, used;   // used: the window the short data is smoothed over
    } cases[] = {{10, 4, 7, 4}, {3, 4, 3, 1}, {6, 4, 3, 4}};
    for (const Case& c : cases) {
        SmoothAnalysis::nAverage = c.width;
        SourceSeries s;
        Fill(s, c.samples, [](std::size_t i) { return double(i * i); });
        SmoothAnalysis a;
        a.Init("Smooth", &s);
        ASSERT_TRUE(a.Calculate());
        ASSERT_EQ(a.GetnSamples(), c.points) << c.samples;
        EXPECT_EQ(SmoothAnalysis::nAverage.load(), c.width);   // the option stays
        const unsigned w = c.used;
        EXPECT_DOUBLE_EQ(a.xGet(0), (s.xGet(0) + s.xGet(w - 1)) / 2);
        double sum = 0;
        for (unsigned j = 0; j < w; ++j)
            sum += s.yGet(j);
        EXPECT_DOUBLE_EQ(a.yGet(0), sum / w);
    }
    SmoothAnalysis::SetDefaults();

    SourceSeries one;
    Fill(one, 1, [](std::size_t) { return 1.0; });
    SmoothAnalysis a;
    a.Init("Smooth", &one);
    EXPECT_FALSE(a.Calculate());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Can't smooth 1 sample.");
    EXPECT_EQ(boxes.Boxes()[0].caption, "Moduscan: Unsufficient data");
}

TEST(SmoothAnalysis, LiveStepsDrawTheLastSamples)
{
    SourceSeries s;
    s.InitDataTransfer(false);
    SmoothAnalysis a;
    a.Init("Smooth", &s);
    SourceData::nLastSamplesToDraw = 100;
    for (int i = 0; i < 100; ++i)
        s.Add(i, i, false);
    a.StartLive();
    ASSERT_TRUE(a.IsLive());
    a.LiveStep();
    EXPECT_EQ(a.GetnSamples(), 97u);
    for (int i = 100; i < 253; ++i)
        s.Add(i, i, false);
    a.LiveStep();
    EXPECT_EQ(a.GetnSamples(), 250u);   // 253 samples, width 4
    EXPECT_EQ(a.GetDrawFrom(), 150u);
    EXPECT_EQ(a.GetDrawTo(), 250u);
    EXPECT_DOUBLE_EQ(a.yGet(249), (249 + 250 + 251 + 252) / 4.0);
    SourceData::nLastSamplesToDraw = 0;
    s.TermDataTransfer();
    a.EndLive();
    EXPECT_FALSE(a.IsLive());
}

// Groups of four: a count at the first sample of each group (the rate is 10 per unit
// of time), the others without a count.
void TimestampGroups(TimestampSeries& raw, int samples)
{
    for (int i = 0; i < samples; ++i) {
        const int g = i / 4;
        const double t = g + 0.1 * (i % 4) + (g % 3) * 1e-4;
        raw.Add(t, i % 4 == 0 ? 10.0 * t + 1 : 0.0, false);
    }
}

TEST(TimestampFunction, StabilityNeedsTwentyGroups)
{
    platform::ScriptedMessageBoxes boxes;
    struct Case {
        int samples, function;
        bool ok;
        std::size_t points;
    } cases[] = {{79, TimestampFunction::Adev, false, 0}, {79, TimestampFunction::Madev, false, 0},
                 {80, TimestampFunction::Adev, true, 2}, {80, TimestampFunction::Madev, true, 3}};
    for (const Case& c : cases) {
        boxes.Clear();
        TimestampSeries raw;
        TimestampGroups(raw, c.samples);
        raw.Select(c.function, true);
        EXPECT_EQ(raw.Analyze(), c.ok) << c.samples;
        TimestampFunction& f = raw.Function();
        ASSERT_EQ(f.GetnSamples(), c.points) << c.samples;
        if (!c.ok) {
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(boxes.Boxes()[0].text, "Not enough data available. Can not calculate function");
            EXPECT_EQ(boxes.Boxes()[0].icon, platform::BoxIcon::Error);
            continue;
        }
        const double tau0 = (19 + (19 % 3) * 1e-4 - 0) / 19;
        for (std::size_t m = 1; m <= c.points; ++m) {
            EXPECT_NEAR(f.xGet(m - 1), double(m) * tau0, 1e-12);
            EXPECT_GT(f.yGet(m - 1), 0.0);
            EXPECT_LT(f.yGet(m - 1), 1e-3);
        }
        EXPECT_FALSE(f.HasStatistics());
    }
}

TEST(TimestampSeries, ShownSeriesNamesAndUnits)
{
    TimestampSeries raw;
    EXPECT_EQ(raw.GetName(), "Trigger events");
    EXPECT_EQ(raw.Shown(), &raw);
    TimestampGroups(raw, 16);
    raw.Select(TimestampFunction::Period, false);
    EXPECT_EQ(raw.Shown(), &raw.Function());
    EXPECT_EQ(raw.Function().GetName(), "Zero dead-time period (negative slope)");
    EXPECT_EQ(raw.Function().GetyUnits(), "s");
    EXPECT_TRUE(raw.Analyze());
    EXPECT_TRUE(raw.Function().HasStatistics());
    raw.Select(TimestampFunction::EventCount, true);
    EXPECT_EQ(raw.Function().GetName(), "Event count (positive slope)");
    EXPECT_EQ(raw.Function().GetyUnits(), "");
    EXPECT_EQ(raw.yPosGet(0), 1.0);
    EXPECT_EQ(raw.yPosGet(1), 0.0);
    raw.Select(-1, true);
    EXPECT_EQ(raw.Shown(), &raw);
}

TEST(TotalizeSeries, RatioLeavesOutZeroB)
{
    TotalizeSeries t;
    const double pairs[][2] = {{10, 2}, {12, 0}, {14, 7}, {16, 4}, {18, 9}};
    for (const auto& p : pairs)
        t.Add(p[0], p[1], false);
    t.Select(4);
    EXPECT_EQ(t.Function().GetName(), "A/B");
    ASSERT_TRUE(t.Analyze());
    const TotalizeFunction& f = t.Function();
    ASSERT_EQ(f.GetnSamples(), 4u);
    const double xs[] = {1, 3, 4, 5}, ys[] = {5, 2, 4, 2};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(f.xGet(i), xs[i]);
        EXPECT_EQ(f.yGet(i), ys[i]);
    }
    TotalizeSeries empty;
    EXPECT_FALSE(empty.Analyze());
}

} // namespace
