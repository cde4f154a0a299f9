// The stability view on a data set: its series and axes from the worker's result (whole
// decades, every decade labelled, minor ticks), and the live update while a capture runs.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <cmath>

#include "ViewTestFrame.h"
#include "analysis/DataSet.h"
#include "analysis/ui/CStabilityGraphView.h"
#include "analysis/ui/CStabilityOptionsDialog.h"
#include "analysis/ui/StabilityGraph.h"
#include "counter/CaptureType.h"
#include "plotcore/AxisTicks.h"

namespace {

using stability::DeviationKind;

bool IsDecade(double v)
{
    const double e = std::log10(v);
    return std::fabs(e - std::round(e)) < 1e-9;
}

class StabilityViewFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ShowView(view));
        set.SetStabilityView(view.Handle());
    }

    // Waits until the worker's result has points and the view has drawn it.
    void WaitForResult()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return set.Stability().GetnSamples() > 0 && !set.BackgroundBusy(); }, 20000))
            << set.Stability().Current()->error;
        const int frames = view.FramesDrawn();
        view.UpdateGraph(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.FramesDrawn() > frames; }, 5000));
    }

    DataSet set;
    ViewTestFrame frame{set};
    CStabilityGraphView view{set};
};

// Free-running frequencies with a linear drift: ADEV(m) = c m / sqrt(2) exactly, so the
// octave taus 1, 2, 4 lie within the decade [1e-11, 1e-10).
TEST_F(StabilityViewFixture, PointsWithinOneDecadeGetWholeDecadeAxesWithEveryDecadeLabelled)
{
    StabilityViewOptions options;
    options.kinds = {DeviationKind::Adev, DeviationKind::Oadev};
    view.ApplyOptions(options);
    FileSettingsRecord record;
    record.captureType = CaptureFreeRunning;
    set.BeginLoad(record, "", "", CaptureFreeRunning);
    const double c = 2e-11 * std::sqrt(2.0);
    for (int i = 0; i < 12; ++i)
        set.AddSample(i * 1e-3, 10e6 * (1 + c * i), false);
    set.EndTransfer();
    ASSERT_NO_FATAL_FAILURE(WaitForResult());

    const auto result = set.Stability().Current();
    ASSERT_EQ(result->curves.size(), 2u);
    const auto& adev = result->curves[0].points;
    ASSERT_GE(adev.size(), 3u);
    for (const auto& p : adev) {
        EXPECT_NEAR(p.deviation, 2e-11 * p.m, 1e-14) << p.m;
        EXPECT_GE(p.deviation, 1e-11);
        EXPECT_LT(p.deviation, 1e-10);
    }
    // The cursors' series is the first curve: (tau, deviation).
    ASSERT_EQ(set.Stability().GetnSamples(), adev.size());
    EXPECT_DOUBLE_EQ(set.Stability().xGet(1), adev[1].tau);
    EXPECT_DOUBLE_EQ(set.Stability().yGet(1), adev[1].deviation);

    for (const AxisData* axis : {&view.XAxis(), &view.YAxis()}) {
        ASSERT_TRUE(axis->IsLogarithmic());
        EXPECT_TRUE(IsDecade(axis->GetMin()) && IsDecade(axis->GetMax())) << axis->GetMin() << " " << axis->GetMax();
        EXPECT_GT(axis->GetMax(), axis->GetMin());
        const AxisTicks ticks = MakeAxisTicks(*axis, 8);
        for (double e = std::round(std::log10(axis->GetMin())); e <= std::round(std::log10(axis->GetMax())); ++e) {
            char label[16];
            std::snprintf(label, sizeof label, "1e%d", int(e));
            EXPECT_NE(std::find(ticks.labels.begin(), ticks.labels.end(), label), ticks.labels.end()) << label;
        }
        // 1 to 9 times each decade, labelled or minor, and the top decade.
        EXPECT_EQ(ticks.values.size() + ticks.minor.size(),
                  std::size_t(9 * std::round(std::log10(axis->GetMax() / axis->GetMin())) + 1));
    }
    EXPECT_LE(view.YAxis().GetMin(), 1e-11);
    EXPECT_GE(view.YAxis().GetMax(), 1e-10);
}

TEST_F(StabilityViewFixture, SpectrumModesUseLogFrequencyAndDbForL)
{
    FileSettingsRecord record;
    record.captureType = CaptureFreeRunning;
    set.BeginLoad(record, "", "", CaptureFreeRunning);
    for (int i = 0; i < 256; ++i)
        set.AddSample(i * 1e-3, 10e6 + 1e-3 * std::sin(i * 0.7) + 2e-4 * ((i * 37) % 11 - 5), false);
    set.EndTransfer();
    ASSERT_NO_FATAL_FAILURE(WaitForResult());

    StabilityViewOptions options;
    options.mode = StabilityMode::SsbPhaseNoise;
    options.carrier = 10e6;
    view.ApplyOptions(options);
    ASSERT_TRUE(QTest::qWaitFor([&] { return set.Stability().Current()->options.mode == StabilityMode::SsbPhaseNoise
                                             && !set.BackgroundBusy(); }, 20000));
    ASSERT_NO_FATAL_FAILURE(WaitForResult());
    const auto result = set.Stability().Current();
    ASSERT_FALSE(result->spectrum.points.empty());
    EXPECT_EQ(set.Stability().GetyUnits(), "dBc/Hz");
    EXPECT_DOUBLE_EQ(set.Stability().yGet(0), stability::SsbPhaseNoise(result->spectrum.points[0].sx, 10e6));
    // The view takes the mode's axes from the result's update message, which the worker
    // posts after it has finished.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !view.YAxis().IsLogarithmic(); }, 5000));
    EXPECT_TRUE(view.XAxis().IsLogarithmic());
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.YAxis().GetMin() < 0; }, 5000)) << view.YAxis().GetMin();
}

// Raw timestamps arriving block by block: the worker computes the curve while the pass
// is still open, and again at its end.
TEST_F(StabilityViewFixture, ACaptureOfRawTimestampsUpdatesTheViewWhileItRuns)
{
    set.BeginPass(CaptureRawTimestamp);
    int event = 0;
    std::uint64_t seed = 1;
    auto block = [&](int groups) {
        ASSERT_TRUE(set.BeginBlock());
        for (int g = 0; g < groups; ++g, ++event) {
            const int n = event;
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            const double jitter = 1e-9 * (double(seed >> 11) / 9007199254740992.0 - 0.5);
            set.AddSample(n * 1e-3 + jitter, 1 + 1000.0 * n, false);
            set.AddSample(n * 1e-3 + 5e-4, 0, false);
        }
        set.EndBlock();
    };
    for (int b = 0; b < 3; ++b)
        ASSERT_NO_FATAL_FAILURE(block(60));
    ASSERT_TRUE(QTest::qWaitFor([&] { return set.Stability().GetnSamples() > 0; }, 20000))
        << set.Stability().Current()->error;
    const std::size_t during = set.Stability().Current()->samples;
    EXPECT_GT(during, 0u);
    ASSERT_NO_FATAL_FAILURE(block(200));
    set.EndPass();
    ASSERT_TRUE(QTest::qWaitFor([&] { return set.Stability().Current()->samples > during && !set.BackgroundBusy(); },
                                20000));
    const auto result = set.Stability().Current();
    ASSERT_EQ(result->curves.size(), 1u);
    EXPECT_EQ(result->curves[0].kind, DeviationKind::Oadev);
    int bounded = 0;
    for (const auto& p : result->curves[0].points)
        if (std::isfinite(p.lower) && std::isfinite(p.upper)) {
            ++bounded;
            EXPECT_TRUE(p.lower <= p.deviation && p.deviation <= p.upper) << p.m;
        }
    EXPECT_GT(bounded, 0);

    // Another function of the events shown: the stability series comes back as it was.
    const std::size_t points = set.Stability().GetnSamples();
    set.SelectFunction(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return set.Stability().GetnSamples() == points && !set.BackgroundBusy(); },
                                20000));
}

// The guides' names: all four drawn, inside the plot (not clipped at its edges), clear of
// each other, of the legend and of every point and error bar; on falling curves (white PM
// of raw events: the first point top left, the last bottom right), on rising ones (a
// frequency drift), several kinds at once, every tau, in a large and a small pane.
TEST_F(StabilityViewFixture, GuideNamesStayInsideThePlotClearOfPointsLegendAndEachOther)
{
    const struct {
        const char* what;
        bool events;
        std::vector<DeviationKind> kinds;
        QSize size;
        stability::TauSpacing spacing = stability::TauSpacing::Octave;
    } cases[] = {
        {"white PM events", true, {DeviationKind::Oadev}, {1200, 800}},
        {"white PM events, small pane", true, {DeviationKind::Oadev}, {500, 300}},
        {"three kinds", true, {DeviationKind::Adev, DeviationKind::Mdev, DeviationKind::Tdev}, {900, 600}},
        {"drift", false, {DeviationKind::Oadev, DeviationKind::Hdev}, {700, 420}},
        {"every tau", true, {DeviationKind::Oadev}, {900, 600}, stability::TauSpacing::All},
    };
    for (const auto& c : cases) {
        StabilityViewOptions options;
        options.kinds = c.kinds;
        options.spacing = c.spacing;
        view.ApplyOptions(options);
        view.resize(c.size);
        if (c.events) {
            set.BeginPass(CaptureRawTimestamp);
            ASSERT_TRUE(set.BeginBlock());
            std::uint64_t seed = 3;
            for (int n = 0; n < 4000; ++n) {
                seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
                const double jitter = 1e-9 * (double(seed >> 11) / 9007199254740992.0 - 0.5);
                set.AddSample(n * 1e-5 + jitter, 1 + 2.0 * n, false);
                set.AddSample(n * 1e-5 + 5e-6, 0, false);
            }
            set.EndBlock();
            set.EndPass();
        } else {
            FileSettingsRecord record;
            record.captureType = CaptureFreeRunning;
            set.BeginLoad(record, "", "", CaptureFreeRunning);
            for (int i = 0; i < 2000; ++i)
                set.AddSample(i * 1e-3, 10e6 * (1 + 1e-10 * i) + 1e-4 * ((i * 37) % 11 - 5), false);
            set.EndTransfer();
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return set.Stability().Current()->options == options
                                                 && set.Stability().GetnSamples() > 0 && !set.BackgroundBusy(); },
                                    20000)) << c.what;
        const int frames = view.FramesDrawn();
        view.UpdateGraph(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.FramesDrawn() > frames; }, 5000)) << c.what;

        const auto& layout = static_cast<const StabilityGraph&>(view.GetGraph()).LastGuideLabels();
        ASSERT_EQ(layout.rects.size(), std::size(StabilityPlot::kGuideHalfSlopes)) << c.what;
        ASSERT_FALSE(layout.scene.points.empty()) << c.what;
        EXPECT_EQ(layout.scene.plot, QRectF(view.PlotRect())) << c.what;
        for (std::size_t i = 0; i < layout.rects.size(); ++i) {
            const QRectF& r = layout.rects[i];
            EXPECT_TRUE(layout.scene.plot.contains(r)) << c.what << " name " << i;
            EXPECT_FALSE(r.intersects(layout.scene.legend)) << c.what << " name " << i;
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_FALSE(r.intersects(layout.rects[j])) << c.what << " names " << j << ", " << i;
            for (const QRectF& p : layout.scene.points)
                EXPECT_FALSE(r.intersects(p)) << c.what << " name " << i << " on a point at " << p.x() << ", " << p.y();
        }
    }
}

TEST(StabilityOptionsDialog, ShowsTheOptionsAndRefusesWhatCannotBeComputed)
{
    StabilityViewOptions options;
    options.kinds = {DeviationKind::Mdev, DeviationKind::Tdev};
    options.spacing = stability::TauSpacing::Decade;
    options.confidence = 0.95;
    options.nominal = 10e6;
    options.mode = StabilityMode::SsbPhaseNoise;
    options.carrier = 5e6;
    {
        CStabilityOptionsDialog dialog(options);
        EXPECT_EQ(dialog.Options(), options);
        EXPECT_TRUE(dialog.Problem().isEmpty());
    }
    const struct {
        const char* what;
        std::function<void(CStabilityOptionsDialog&)> change;
    } refused[] = {
        {"no deviation", [](CStabilityOptionsDialog& d) {
             d.ModeBox()->setCurrentIndex(int(StabilityMode::Deviations));
             d.KindBox(DeviationKind::Mdev)->setChecked(false);
             d.KindBox(DeviationKind::Tdev)->setChecked(false);
         }},
        {"nominal 0", [](CStabilityOptionsDialog& d) { d.NominalEdit()->setText("0"); }},
        {"nominal not a number", [](CStabilityOptionsDialog& d) { d.NominalEdit()->setText("ten"); }},
        {"carrier below 0", [](CStabilityOptionsDialog& d) { d.CarrierEdit()->setText("-1e6"); }},
    };
    for (const auto& c : refused) {
        CStabilityOptionsDialog dialog(options);
        c.change(dialog);
        EXPECT_FALSE(dialog.Problem().isEmpty()) << c.what;
        dialog.accept();
        EXPECT_NE(dialog.result(), QDialog::Accepted) << c.what;
    }
}

} // namespace
