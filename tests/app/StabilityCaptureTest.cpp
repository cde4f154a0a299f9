// The stability pane during a raw-timestamp capture on the virtual RT-21, run through the
// frame: the worker's result and the information pane's Stability page fill while the
// capture runs and hold all its events once it has ended.

#include <QTableWidget>

#include "ConnectedFrameFixture.h"
#include "app/PaneLayout.h"
#include "app/ui/CTabView.h"
#include "capture/ui/ToolBarSet.h"
#include "counter/CaptureType.h"

namespace {

constexpr int kTimeStamp = 23;                 // the time-stamp function
constexpr std::uint32_t kEvents = 80000;       // 0.4 s of a 100 kHz signal's edges
constexpr std::uint32_t kGroups = kEvents / 4;  // two periods each

class StabilityCapture : public ConnectedFrameFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpenFrame("usb:rt21,a.freq=1e5,a.fmdev=0,a.jitter=1e-9,b=off"));
    }
    void TearDown() override { CloseFrame(); }
};

TEST_F(StabilityCapture, ThePaneAndItsTableFillWhileTheCaptureRuns)
{
    CMainFrame& frame = *frame_;
    frame.ShowKind(GraphStability);
    ASSERT_EQ(frame.Panes().ActiveKind(), GraphStability);
    CurrentCounter->Settings().function = kTimeStamp;
    CurrentCounter->Capture().rawTimestampSamples = kEvents;
    frame.Bars().UpdateData(false);

    DataSet& data = DataSet::Instance();
    QTableWidget* table = frame.InfoPane().StabilityList();
    std::size_t during = 0;   // events in a result shown while the capture ran
    int rowsDuring = 0;
    frame.StartCapture(CaptureRawTimestamp);
    ASSERT_TRUE(RunUntil([&] {
        if (frame.IsBusy() && data.Stability().GetnSamples() > 0 && table->rowCount() > 0 && during == 0) {
            during = data.Stability().Current()->samples;
            rowsDuring = table->rowCount();
        }
        return !frame.IsBusy();
    }, 60000));
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes()[0].text;
    ASSERT_EQ(data.SampleCount(), kEvents);
    EXPECT_GT(during, 0u);
    EXPECT_LT(during, kGroups);   // the groups of a part of the capture
    EXPECT_GT(rowsDuring, 0);

    // After the end: every group in the result, one table row per point.
    ASSERT_TRUE(RunUntil([&] { return data.Stability().Current()->samples == kGroups && !data.BackgroundBusy(); },
                         60000))
        << data.Stability().Current()->samples << " " << data.Stability().Current()->error;
    const auto result = data.Stability().Current();
    ASSERT_EQ(result->curves.size(), 1u);
    const auto& points = result->curves[0].points;
    ASSERT_GE(points.size(), 10u);
    EXPECT_NEAR(result->tau0, 2e-5, 1e-9);
    EXPECT_EQ(data.Stability().GetnSamples(), points.size());
    ASSERT_TRUE(RunUntil([&] { return table->rowCount() == int(points.size()); })) << table->rowCount();
    EXPECT_NEAR(table->item(0, 1)->text().toDouble(), points[0].tau, points[0].tau * 1e-5);
    EXPECT_NEAR(table->item(0, 3)->text().toDouble(), points[0].deviation, points[0].deviation * 1e-4);
}

} // namespace
