#include <gtest/gtest.h>

#include <cmath>
#include <atomic>
#include <chrono>
#include <limits>
#include <thread>
#include <memory>
#include <tuple>
#include <vector>

#include "MessageRecorder.h"
#include "analysis/DataSet.h"
#include "datafiles/BackupTarget.h"
#include "counter/CaptureType.h"
#include "counter/CounterModel.h"
#include "plotcore/SourceData.h"
#include "support/OverlappingReaders.h"
#include "support/RunEvents.h"

namespace {

class TestCounter : public CounterModel {
public:
    TestCounter() : CounterModel(Identity(), Procedures{})
    {
        modelName_ = "RT-21";
        typeTag_ = "RT21";
    }
    void SetCaptureType(int type) { captureType_ = static_cast<::CaptureType>(type); }
    void SendInternalFormat(int, int) override {}
    void SendTransferFormat() override {}
    double Limit(int) const override { return 0; }

private:
    static CounterIdentity Identity()
    {
        CounterIdentity id;
        id.family = FamilyRt21;
        return id;
    }
};

class DataSetFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        set.SetViewWindows(info.Handle(), view.Handle(), 0, 0, 0);
        counter.SetCaptureType(CaptureFreeRunning);
        CurrentCounter = &counter;
    }
    void TearDown() override { CurrentCounter = nullptr; }

    void Block(int samples, double x0)
    {
        ASSERT_TRUE(set.BeginBlock());
        for (int i = 0; i < samples; ++i)
            ASSERT_TRUE(set.AddSample(x0 + i, 1e7 + i, false));
        set.EndBlock();
    }

    MessageRecorder info;
    MessageRecorder view;
    TestCounter counter;
    DataSet set;
};

TEST_F(DataSetFixture, PassKeepsBlocksRecordAndTellsTheViews)
{
    set.BeginPass(CaptureFreeRunning);
    EXPECT_FALSE(set.HasSettingsRecord());   // the record comes with the first block
    Block(60, 0);
    EXPECT_TRUE(set.HasSettingsRecord());
    EXPECT_EQ(set.MeasurementDescription(), "Frequency A");
    EXPECT_EQ(set.MeasurementName(), "Frequency");
    EXPECT_EQ(set.Source()->GetyUnits(), "Hz");
    EXPECT_FALSE(set.DateTimeText().empty());
    EXPECT_FALSE(set.UpdateDue());           // 60 samples: not yet
    Block(60, 60);
    EXPECT_TRUE(set.UpdateDue());            // 120 samples in all
    Block(10, 120);
    EXPECT_FALSE(set.UpdateDue());           // the count restarted: cleared at the next block
    set.EndPass();

    EXPECT_EQ(set.SampleCount(), 130u);
    EXPECT_TRUE(set.Source()->IsComplete());
    FileSettingsRecord r;
    ASSERT_TRUE(set.GetSettingsRecord(r));
    EXPECT_EQ(r.modelName, "RT-21");
    EXPECT_EQ(r.captureType, CaptureFreeRunning);
    double x[3], y[3];
    bool slope[3];
    ASSERT_EQ(set.CopySamples(128, 3, x, y, slope), 2u);   // two left at the end
    EXPECT_EQ(x[1], 129.0);
    EXPECT_EQ(y[0], 1e7 + 8);

    view.Drain();
    info.Drain();
    // BeginPass, the first block, three block ends and the final redraw.
    EXPECT_EQ(view.Count(UM_GRAPH_UPDATE), 6);
    EXPECT_EQ(info.Count(UM_MEASUREMENT_TEXT), 1);
    EXPECT_FALSE(set.RedrawPending());
}

TEST_F(DataSetFixture, BeginPassClearsTheOldData)
{
    set.BeginPass(CaptureFreeRunning);
    Block(5, 0);
    set.EndPass();
    set.SetFilePath("/tmp/old.ssd");
    ASSERT_EQ(set.SampleCount(), 5u);

    set.BeginPass(CaptureFreeRunning);
    EXPECT_EQ(set.SampleCount(), 0u);
    EXPECT_FALSE(set.HasSettingsRecord());
    EXPECT_EQ(set.FilePath(), "");
    EXPECT_EQ(set.DateTimeText(), "");
    Block(3, 0);
    EXPECT_EQ(set.SampleCount(), 3u);   // later blocks add, the first one starts afresh
    set.EndPass();
}

TEST_F(DataSetFixture, NonFiniteSamplesAreRejected)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    set.BeginPass(CaptureFreeRunning);
    ASSERT_TRUE(set.BeginBlock());
    struct Case {
        double x, y;
        bool accepted;
    } cases[] = {{0, 1, true}, {nan, 1, false}, {1, nan, false}, {inf, 1, false},
                 {1, -inf, false}, {1, -1e308, true}};
    for (const Case& c : cases)
        EXPECT_EQ(set.AddSample(c.x, c.y, false), c.accepted) << c.x << " " << c.y;
    set.EndBlock();
    EXPECT_EQ(set.SampleCount(), 2u);
    set.EndPass();
}

// What the data set backs up, in order.
class RecordingBackup : public BackupTarget {
public:
    void BeginBackup() override {}
    void EndBackup() override {}
    void BackupSample(double x, double y, int, bool notSlope) override { lines.push_back({x, y, notSlope}); }
    struct Line {
        double x, y;
        bool notSlope;
        bool operator==(const Line&) const = default;
    };
    std::vector<Line> lines;
};

TEST_F(DataSetFixture, SamplesInBlocksGiveTheDataSetOfSamplesOneByOne)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<double> x, y;
        bool slope;
    } cases[] = {
        {"all finite", {0, 1, 2, 3, 4}, {5, 6, 7, 8, 9}, false},
        {"not finite inside", {0, nan, 2, 3, inf, 5}, {1, 1, 1, -inf, 1, 1}, true},
        {"not finite at both ends", {inf, 1, 2, 3}, {0, 1, 2, nan}, false},
        {"not finite in a row", {0, 1, 2, 3, 4}, {0, nan, nan, nan, 4}, false},
        {"none finite", {nan, nan}, {1, 2}, false},
        {"empty", {}, {}, false},
    };
    RecordingBackup backup;
    BackupTarget::SetCurrent(&backup);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t n = c.x.size();
        auto pass = [&](bool blocks) {
            backup.lines.clear();
            set.BeginPass(CaptureFreeRunning);
            std::size_t stored = 0;
            for (int b = 0; b < 2; ++b) { // two blocks of the pass, the second shifted in x
                std::vector<double> x = c.x;
                for (double& v : x)
                    v += 10.0 * b;
                EXPECT_TRUE(set.BeginBlock());
                if (blocks)
                    stored += set.AddSamples(x.data(), c.y.data(), n, c.slope);
                else
                    for (std::size_t i = 0; i < n; ++i)
                        stored += set.AddSample(x[i], c.y[i], c.slope) ? 1 : 0;
                set.EndBlock();
            }
            set.EndPass();
            std::vector<double> x(set.SampleCount()), y(x.size());
            std::unique_ptr<bool[]> slope(new bool[x.size() + 1]);
            EXPECT_EQ(set.CopySamples(0, x.size(), x.data(), y.data(), slope.get()), x.size());
            std::vector<bool> slopes(slope.get(), slope.get() + x.size());
            return std::make_tuple(stored, x, y, slopes, backup.lines, set.BlockStarts(), set.Source()->xGlobalMinGet(),
                                   set.Source()->xGlobalMaxGet(), set.Source()->IsAscending());
        };
        const auto single = pass(false);
        const auto block = pass(true);
        EXPECT_EQ(block, single);
        std::size_t finite = 0;
        for (std::size_t i = 0; i < n; ++i)
            finite += std::isfinite(c.x[i]) && std::isfinite(c.y[i]) ? 1 : 0;
        EXPECT_EQ(std::get<0>(block), 2 * finite);
    }
    BackupTarget::SetCurrent(nullptr);
}

TEST_F(DataSetFixture, PresetHoldsUntilACompletePassEnds)
{
    set.BeginPass(CaptureWaveform);
    counter.SetCaptureType(CaptureWaveform);
    set.PresetAxes(0.0, 2e-6, -1.5, 2.5);
    Block(4, 0);
    EXPECT_EQ(set.Source()->GetyUnits(), "V");
    EXPECT_EQ(set.MeasurementDescription(), "Voltage A");
    EXPECT_TRUE(set.Source()->IsWaveform());
    AxisData x, y;
    set.SourceAxes().Compute(set.Source(), set.SampleCount(), x, y);
    EXPECT_EQ(x.GetMin(), 0.0);       // x is the time axis, y the voltage axis
    EXPECT_EQ(x.GetMax(), 2e-6);
    EXPECT_EQ(y.GetMin(), -1.5);
    EXPECT_EQ(y.GetMax(), 2.5);
    EXPECT_EQ(x.GetUnits(), "s");
    EXPECT_EQ(y.GetUnits(), "V");
    set.EndPass();
    EXPECT_FALSE(set.SourceAxes().IsPreset());

    // A pass that ends without samples keeps no preset into the next one.
    set.BeginPass(CaptureWaveform);
    set.PresetAxes(0.0, 1.0, 0.0, 1.0);
    set.EndPass();
    counter.SetCaptureType(CaptureFreeRunning);
    set.BeginPass(CaptureFreeRunning);
    EXPECT_FALSE(set.SourceAxes().IsPreset());
    Block(2, 0);
    set.SourceAxes().Compute(set.Source(), set.SampleCount(), x, y);
    EXPECT_EQ(y.GetUnits(), "Hz");
    set.EndPass();
}

TEST_F(DataSetFixture, LoadKeepsTheFileRecordAndMarksRedrawWithoutView)
{
    set.SetViewWindows(0, 0, 0, 0, 0);
    FileSettingsRecord r;
    r.modelName = "RT-20";
    r.captureType = CaptureTotalize;
    r.settings.function = 28;   // "Totalize", no unit
    set.BeginLoad(r, "/data/run.tot", "Mon Jan 6 10:00:00 2025", CaptureTotalize);
    EXPECT_EQ(set.Kind(), SeriesKind::Totalize);
    EXPECT_TRUE(set.AddSample(1, 10, false));
    EXPECT_TRUE(set.AddSample(2, 20, false));
    set.EndTransfer();
    EXPECT_TRUE(set.RedrawPending());
    EXPECT_EQ(set.SampleCount(), 2u);
    EXPECT_EQ(set.FilePath(), "/data/run.tot");
    EXPECT_EQ(set.DateTimeText(), "Mon Jan 6 10:00:00 2025");
    EXPECT_EQ(set.Source()->GetyUnits(), "");
    FileSettingsRecord back;
    ASSERT_TRUE(set.GetSettingsRecord(back));
    EXPECT_EQ(back.modelName, "RT-20");

    set.Clear();
    EXPECT_FALSE(set.HasData());
    EXPECT_FALSE(set.HasSettingsRecord());
    EXPECT_EQ(set.FilePath(), "");

    set.BeginPass(CaptureFreeRunning);   // back to plain data
    EXPECT_EQ(set.Kind(), SeriesKind::Plain);
    set.EndPass();
}

TEST_F(DataSetFixture, MeasuringThreadAppendsWhileUiReads)
{
    set.BeginPass(CaptureFreeRunning);
    std::atomic<bool> done{false};
    std::thread measuring([&] {
        for (int b = 0; b < 40; ++b)
            Block(500, b * 500.0);
        done = true;
    });
    for (bool last = false; !last;) {
        last = done.load();
        SourceData* s = set.Source();
        s->StartRead();
        const std::size_t n = s->GetnSamples();
        if (n > 0) {
            ASSERT_EQ(s->xGet(n - 1), double(n - 1));
            ASSERT_EQ(s->yGet(n - 1), 1e7 + double((n - 1) % 500));
        }
        s->StopRead();
    }
    measuring.join();
    set.EndPass();
    EXPECT_EQ(set.SampleCount(), 20000u);
}

// A new pass clears the old data on the measuring thread while graphs keep reading it
// without a gap: the clearing gets its turn, and no read sees it happen.
TEST_F(DataSetFixture, NewPassClearsDataThatGraphsKeepReading)
{
    set.BeginPass(CaptureFreeRunning);
    Block(500, 0);
    set.EndPass();
    OverlappingReaders graphs(*set.Source(), 4, true);
    ASSERT_TRUE(RunUntil([&] { return graphs.Reads() >= 20; }, 5000));

    std::atomic<bool> started{false};
    std::thread measuring([&] {
        set.BeginPass(CaptureFreeRunning);
        Block(3, 0);
        started = true;
    });
    const bool inTime = RunUntil([&] { return started.load(); }, 5000);
    graphs.Stop();   // lets a starved pass through
    measuring.join();
    set.EndPass();

    EXPECT_TRUE(inTime) << "the new pass waited more than 5 s for the graphs' reads";
    EXPECT_FALSE(graphs.SawRewrite());
    EXPECT_EQ(set.SampleCount(), 3u);
}

// Choosing another function of raw timestamps while the capture runs: the analysis
// threads go on, on the new function's series.
TEST_F(DataSetFixture, FunctionChangeDuringARawTimestampCaptureKeepsTheAnalysesLive)
{
    // Popup items: 0 the raw events, 2 "Zero dead-time period", 3 "Continuous positive
    // pulse width".
    struct Case {
        int before, after;
    } cases[] = {{2, 3}, {0, 2}};
    MessageRecorder histogram;
    set.SetViewWindows(info.Handle(), view.Handle(), 0, 0, histogram.Handle());
    // The edges of a square wave 1 ms apart: rising ones with their count, falling ones
    // without.
    int next = 0;
    auto events = [&](int n) {
        ASSERT_TRUE(set.BeginBlock());
        for (int i = 0; i < n; ++i, ++next)
            ASSERT_TRUE(set.AddSample(next * 1e-3, next % 2 == 0 ? next / 2 + 1 : 0, false));
        set.EndBlock();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        set.BeginPass(CaptureRawTimestamp);
        set.SelectFunction(c.before);
        set.EndPass();
        next = 0;

        set.BeginPass(CaptureRawTimestamp);
        events(200);
        set.SelectFunction(c.after);
        ASSERT_TRUE(set.Source()->Analyze());   // as the view does after a choice
        histogram.Drain();
        const int updates = histogram.Count(UM_GRAPH_UPDATE);
        events(200);
        bool updated = false;
        for (int i = 0; i < 500 && !updated; ++i) {
            histogram.Drain();
            updated = histogram.Count(UM_GRAPH_UPDATE) > updates;
            if (!updated)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(updated) << "no analysis thread after the change";
        ViewData* shown = set.ViewSeries();
        EXPECT_EQ(shown->GetName(), set.FunctionName(c.after));
        EXPECT_EQ(set.Histogram().GetParent(), shown);
        EXPECT_GT(shown->GetnSamples(), 0u);
        EXPECT_EQ(set.Histogram().Counted(), shown->GetnSamples());
        set.EndPass();
    }
}

TEST(DataSetText, DateAndTimeFormat)
{
    struct Case {
        int wday, mon, mday, hour, min, sec, year;
        const char* text;
    } cases[] = {
        {0, 5, 1, 9, 7, 3, 2025, "Sun June 1 9:07:03 2025"},
        {3, 6, 31, 23, 59, 0, 2024, "Wed July 31 23:59:00 2024"},
        {6, 8, 13, 0, 0, 59, 1999, "Sat Sep 13 0:00:59 1999"},
    };
    for (const Case& c : cases) {
        std::tm t{};
        t.tm_wday = c.wday;
        t.tm_mon = c.mon;
        t.tm_mday = c.mday;
        t.tm_hour = c.hour;
        t.tm_min = c.min;
        t.tm_sec = c.sec;
        t.tm_year = c.year - 1900;
        EXPECT_EQ(DataSet::FormatDateTime(t), c.text);
    }
}

TEST(DataSetText, KindOfCaptureType)
{
    EXPECT_EQ(SeriesKindOfCaptureType(CaptureRawTimestamp), SeriesKind::Timestamp);
    EXPECT_EQ(SeriesKindOfCaptureType(CaptureTotalize), SeriesKind::Totalize);
    for (int t : {0, 1, 2, 3, 4, 5, 8})
        EXPECT_EQ(SeriesKindOfCaptureType(t), SeriesKind::Plain) << t;
}

TEST(DataSetText, InstanceIsTheCurrentPort)
{
    DataSet& set = DataSet::Instance();
    EXPECT_EQ(DataSetPort::Current(), &set);
}

} // namespace
