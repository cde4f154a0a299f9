#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "plotcore/AxisTicks.h"
#include "plotcore/FormatUnitValue.h"
#include "plotcore/GraphAxis.h"
#include "plotcore/SourceData.h"

namespace {

TEST(GraphAxis, AutomaticRangesFollowTheData)
{
    struct Case {
        int margin;
        int yRange;
        std::vector<double> ys;
        double y0, y1;
    } cases[] = {
        {5, GraphAxis::YFromData, {10, 20, 15}, 9.5, 20.5},
        {0, GraphAxis::YFromData, {10, 20}, 10, 20},
        {10, GraphAxis::YFromZero, {2, 4}, 0, 4.4},       // bars stand on zero
        {10, GraphAxis::YFromZero, {-4, -2}, -4.4, 0},
        {5, GraphAxis::YFromData, {1e7, 1e7}, 1e7 - 1e4, 1e7 + 1e4},   // one value
        {5, GraphAxis::YFromData, {0}, -1, 1},
    };
    for (const Case& c : cases) {
        SourceData s;
        for (std::size_t i = 0; i < c.ys.size(); ++i)
            s.Add(2.0 + double(i), c.ys[i], false);
        s.SetIntervalParams();
        GraphAxis axis(c.margin, true, c.yRange, false);
        AxisData x, y;
        axis.Compute(&s, s.GetnSamples(), x, y);
        EXPECT_DOUBLE_EQ(y.GetMin(), c.y0) << c.ys[0];
        EXPECT_DOUBLE_EQ(y.GetMax(), c.y1) << c.ys[0];
        if (c.ys.size() > 1) {
            EXPECT_EQ(x.GetMin(), 2.0);
            EXPECT_EQ(x.GetMax(), 2.0 + double(c.ys.size() - 1));
        }
    }
}

// While a source series receives, the automatic range is the exact one rounded outward
// to whole steps of a twentieth of the span or more (x keeps its start); it holds while
// appended samples stay inside it, grows when one falls outside, and is the exact range
// again once the transfer ends.
TEST(GraphAxis, WhileReceivingTheAutomaticRangeIsRoundedOutwardAndHolds)
{
    struct Case {
        const char* name;
        int yRange;
        double x0, dx;
        std::vector<double> ys;
        double held[4];     // x0, x1, y0, y1 while receiving
        double inside[2];   // a sample (dx after the last) inside the held range
        double outside[2];  // and one outside it
        double exact[4];    // once the transfer ended (with `inside` and `outside`)
    } cases[] = {
        {"around 10 MHz", GraphAxis::YFromData, 0.0, 9.25, {1e7 - 50, 1e7 + 50, 1e7, 1e7 + 10, 1e7 - 10},
         {0.0, 38.0, 9999940, 10000060}, {37.5, 1e7 + 52}, {39.0, 1e7}, {0.0, 39.0, 9999944.9, 10000057.1}},
        {"late start", GraphAxis::YFromData, 1000.0, 0.25, {10, 20, 15, 12, 18, 11, 19, 13, 17, 14},
         {1000.0, 1002.4, 9, 21}, {1002.3, 20.3}, {1002.65, 10}, {1000.0, 1002.65, 9.485, 20.815}},
        {"bars from zero", GraphAxis::YFromZero, 0.0, 7.25, {2, 4},
         {0.0, 7.5, 0, 4.5}, {7.4, 4.05}, {7.75, 4.6}, {0.0, 7.75, 0, 4.6 * 1.1}},
    };
    for (const Case& c : cases) {
        SourceData s;
        s.InitDataTransfer(false);
        std::size_t i = 0;
        for (; i < c.ys.size(); ++i)
            s.Add(c.x0 + c.dx * double(i), c.ys[i], false);
        GraphAxis axis(c.yRange == GraphAxis::YFromZero ? 10 : 5, true, c.yRange, false);
        AxisData x, y;
        auto compute = [&] {
            s.SetIntervalParams();
            axis.Compute(&s, s.GetnSamples(), x, y);
            return std::vector<double>{x.GetMin(), x.GetMax(), y.GetMin(), y.GetMax()};
        };
        const std::vector<double> held(std::begin(c.held), std::end(c.held));
        const std::vector<double> first = compute();
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(first[std::size_t(k)], held[std::size_t(k)], 1e-9 * std::fabs(held[std::size_t(k)]) + 1e-12)
                << c.name << " end " << k;
        s.Add(c.inside[0], c.inside[1], false);
        EXPECT_EQ(compute(), first) << c.name << ": a sample inside moved the range";
        s.Add(c.outside[0], c.outside[1], false);
        const std::vector<double> grown = compute();
        EXPECT_EQ(grown[0], first[0]) << c.name;
        EXPECT_GE(grown[1], c.outside[0]) << c.name;
        EXPECT_GT(grown[1] - grown[0] + grown[3] - grown[2], first[1] - first[0] + first[3] - first[2]) << c.name;
        EXPECT_LE(grown[2], std::min(c.outside[1], first[2])) << c.name;
        EXPECT_GE(grown[3], std::max(c.outside[1], first[3])) << c.name;
        ASSERT_TRUE(s.TermDataTransfer());
        const std::vector<double> exact = compute();
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(exact[std::size_t(k)], c.exact[k], 1e-9 * std::fabs(c.exact[k]) + 1e-12) << c.name << " end " << k;
    }
}

// A computed series (one with a parent), a logarithmic axis and a zoomed x axis keep
// the exact range while receiving.
TEST(GraphAxis, OnlyALinearSourceSeriesIsRounded)
{
    SourceData parent, derived;
    derived.Init("derived", &parent);
    derived.SetReceiving(true);
    derived.Add(0.0, 10, false);
    derived.Add(0.25, 20, false);
    derived.SetIntervalParams();
    AxisData x, y;
    GraphAxis axis(5, true, GraphAxis::YFromData, false);
    axis.Compute(&derived, 2, x, y);
    EXPECT_EQ(x.GetMax(), 0.25);
    EXPECT_DOUBLE_EQ(y.GetMax(), 20.5);

    SourceData source;
    source.InitDataTransfer(false);
    source.Add(1.0, 10, false);
    source.Add(1.25, 20, false);
    source.SetIntervalParams();
    GraphAxis logs(5, true, GraphAxis::YFromData, true);
    logs.SetScaleFlags(true, true);
    logs.Compute(&source, 2, x, y);
    EXPECT_EQ(x.GetMax(), 1.25);
    EXPECT_EQ(y.GetMax(), 20);
    axis.Zoom(1.0, 1.2);
    axis.Compute(&source, 2, x, y);
    EXPECT_EQ(x.GetMin(), 1.0);
    EXPECT_EQ(x.GetMax(), 1.2);
}

TEST(GraphAxis, PresetAndFixedRangesTakePrecedence)
{
    SourceData s;
    s.SetUnits("Hz");
    s.Add(0, 1, false);
    s.Add(1, 3, false);
    s.SetIntervalParams();
    GraphAxis axis(5, true, 1, false);
    AxisData x, y;

    axis.Preset(0, 10, -5, 5);
    axis.Compute(&s, 2, x, y);
    EXPECT_EQ(x.GetMin(), 0);
    EXPECT_EQ(x.GetMax(), 10);
    EXPECT_EQ(y.GetMin(), -5);
    EXPECT_EQ(y.GetMax(), 5);
    axis.PresetDisable();
    axis.Compute(&s, 2, x, y);
    EXPECT_EQ(x.GetMax(), 1);
    EXPECT_DOUBLE_EQ(y.GetMax(), 3.1);

    axis.SetYRange(100, 200);
    axis.Compute(&s, 2, x, y);
    EXPECT_EQ(y.GetMin(), 100);
    EXPECT_EQ(x.GetMax(), 1);   // x still automatic
    axis.SetAutoScale(true);
    axis.Compute(&s, 2, x, y);
    EXPECT_DOUBLE_EQ(y.GetMin(), 0.9);

    // Units: the series' own unless the axes have some.
    EXPECT_EQ(x.GetUnits(), "s");
    EXPECT_EQ(y.GetUnits(), "Hz");
    axis.SetUnits("s", "V");
    axis.Compute(&s, 2, x, y);
    EXPECT_EQ(y.GetUnits(), "V");
}

TEST(AxisData, MapsValuesToPixelsAndBack)
{
    AxisData a;
    a.SetRange(-1, 3);
    a.SetPixels(400, 0);   // a y axis: minimum at the bottom
    EXPECT_DOUBLE_EQ(a.GetPos(-1), 400);
    EXPECT_DOUBLE_EQ(a.GetPos(1), 200);
    EXPECT_DOUBLE_EQ(a.GetPosInv(100), 2);
    a.SetLogarithmic(true);
    a.SetRange(1, 1000);
    EXPECT_DOUBLE_EQ(a.GetPos(10), 400 - 400.0 / 3);
}

TEST(FormatUnitValue, ScalesToPrefixes)
{
    struct Case {
        double in;
        const char* unit;
        double out;
        const char* unitOut;
    } cases[] = {
        {10e6, "Hz", 10, "MHz"}, {1000, "Hz", 1, "kHz"}, {999.5, "Hz", 999.5, "Hz"},
        {-2.5e-9, "s", -2.5, "ns"}, {0, "V", 0, "V"}, {3e-15, "s", 3e-3, "ps"},
        {5e15, "Hz", 5000, "THz"}, {0.25, "", 0.25, ""},
    };
    for (const Case& c : cases) {
        double v = c.in;
        std::string u;
        FormatUnitValue(v, u, c.unit);
        EXPECT_DOUBLE_EQ(v, c.out) << c.in;
        EXPECT_EQ(u, c.unitOut) << c.in;
    }
}

TEST(AxisTicks, NiceStepsSharePrefix)
{
    AxisData a;
    a.SetUnits("s");
    a.SetRange(0, 0.01);
    AxisTicks t = MakeAxisTicks(a, 6);
    ASSERT_EQ(t.values.size(), 6u);
    EXPECT_EQ(t.unit, "ms");
    EXPECT_EQ(t.labels.front(), "0");
    EXPECT_EQ(t.labels.back(), "10");

    a.SetUnits("Hz");
    a.SetRange(9999999.5, 10000001.5);   // a small deviation on a large value
    t = MakeAxisTicks(a, 5);
    EXPECT_EQ(t.unit, "MHz");
    ASSERT_FALSE(t.labels.empty());
    EXPECT_EQ(t.labels.front(), "9.9999995");
    EXPECT_EQ(t.labels.back(), "10.0000015");

    a.SetRange(-3, 3);
    a.SetUnits("");
    t = MakeAxisTicks(a, 7);
    EXPECT_EQ(t.labels.front(), "-3");
    EXPECT_EQ(t.labels.back(), "3");
}

} // namespace
