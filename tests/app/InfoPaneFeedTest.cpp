// The information pane of the running program, fed from the loaded data: the limits
// in the statistics title as the cursors set them, and the dy/dx and dx/dy rows for
// raw timestamps.

#include <QTableWidget>
#include <QtTest/QTest>
#include <regex>

#include "LoadedDataFixture.h"
#include "analysis/ui/AnalysisCommands.h"
#include "analysis/ui/CDataGraphView.h"
#include "analysis/ui/CHistogramGraphView.h"
#include "app/PaneLayout.h"
#include "app/ui/CTabView.h"
#include "plotcore/ViewData.h"

namespace {

class InfoPaneFeed : public LoadedDataFixture, public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(SetUpProgram()); }
    void TearDown() override { TearDownProgram(); }

    // Starts the program with the file of the extension and waits until it is shown.
    CMainFrame& StartWith(const char* extension)
    {
        CMainFrame& frame = Start({QString::fromStdString(WriteDataFile(extension))});
        EXPECT_TRUE(Loaded(frame));
        EXPECT_TRUE(Drawn(*frame.SourceView()));
        return frame;
    }
    // Whether the view shows the data set's series, computed and drawn (which places
    // the cursors). Re-analyses are queued on the UI thread, so a worker idle here
    // stays idle until the next event.
    static bool ShowsItsData(CSingleGraphView& view)
    {
        auto* source = qobject_cast<CDataGraphView*>(&view);
        auto* series = dynamic_cast<ViewData*>(view.GetViewData());
        const bool current = !source || (!source->FunctionPending() && series == DataSet::Instance().ViewSeries());
        return current && !DataSet::Instance().BackgroundBusy() && series && series->GetnSamples() > 0 &&
               series->ValidCursor();
    }
    static bool Drawn(CSingleGraphView& view)
    {
        return RunUntil([&] { return ShowsItsData(view); });
    }
    static QString Cell(CMainFrame& frame, int row)
    {
        return frame.InfoPane().ReadoutList()->item(row, 1)->text();
    }
};

TEST_F(InfoPaneFeed, StatisticsTitleShowsTheLimitsTheCursorsSet)
{
    CMainFrame& frame = StartWith(".ssd");
    CDataGraphView* source = frame.SourceView();
    auto* histogram = qobject_cast<CHistogramGraphView*>(frame.Panes().ViewOfKind(GraphHistogram));
    ASSERT_NE(histogram, nullptr);
    ASSERT_TRUE(Drawn(*histogram));
    const HistogramAnalysis& counts = DataSet::Instance().Histogram();
    const std::int64_t allSamples = counts.dnCursorGet();
    const QString title = "Statistic Parameters ";
    EXPECT_EQ(frame.InfoPane().StatisticsTitle(), title);

    // The left cursor two samples on (0.2 ms), the right one on the last (12.7 ms).
    QTest::keyClick(source, Qt::Key_Right);
    QTest::keyClick(source, Qt::Key_Right);
    source->ExecuteCommand(ID_LIMIT_TO_CURSORS);   // "Limit Tools to Data between cursors"
    const QString interval = title + "(Limited)\nSource interval:\t200.000000 us - 12.700000 ms";
    EXPECT_TRUE(RunUntil([&] { return frame.InfoPane().StatisticsTitle() == interval; }))
        << frame.InfoPane().StatisticsTitle().toStdString();
    // The histogram is computed again over the interval's samples and drawn.
    ASSERT_TRUE(RunUntil([&] { return ShowsItsData(*histogram) && counts.dnCursorGet() < allSamples; }));

    histogram->ExecuteCommand(ID_LIMIT_TO_CURSORS);   // "Limit Statistics to data between cursors"
    const std::regex both(R"(Statistic Parameters \(Limited\)\nSource interval:\t200\.000000 us - 12\.700000 ms)"
                          R"(\nY range:\t\d+\.\d{6} MHz - \d+\.\d{6} MHz)");
    EXPECT_TRUE(RunUntil([&] { return std::regex_match(frame.InfoPane().StatisticsTitle().toStdString(), both); }))
        << frame.InfoPane().StatisticsTitle().toStdString();

    source->ExecuteCommand(ID_RESET_LIMITS);
    EXPECT_TRUE(RunUntil([&] { return frame.InfoPane().StatisticsTitle() == title; }))
        << frame.InfoPane().StatisticsTitle().toStdString();
}

struct SlopeRowsCase {
    const char* name;
    const char* extension;
    int function;   // -1: as loaded; else chosen from the source view's popup (0 the raw events)
    bool filled;
};

class InfoPaneSlopeRows : public InfoPaneFeed, public ::testing::WithParamInterface<SlopeRowsCase> {};

TEST_P(InfoPaneSlopeRows, FilledOnlyForRawEventsAndTheEventCount)
{
    const SlopeRowsCase c = GetParam();
    CMainFrame& frame = StartWith(c.extension);
    CDataGraphView* source = frame.SourceView();
    if (c.function >= 0) {
        source->ExecuteCommand(ID_FUNCTION_FIRST + c.function);
        ASSERT_TRUE(Drawn(*source));
    }
    QTest::keyClick(source, Qt::Key_Right);   // the readout follows the cursor
    const double dx = Cell(frame, 7).toDouble(), dy = Cell(frame, 8).toDouble();
    ASSERT_FALSE(Cell(frame, 7).isEmpty());
    ASSERT_NE(dx, 0.0);
    ASSERT_NE(dy, 0.0);
    if (!c.filled) {
        EXPECT_EQ(Cell(frame, 12), "");
        EXPECT_EQ(Cell(frame, 13), "");
        return;
    }
    EXPECT_NEAR(Cell(frame, 12).toDouble(), dy / dx, 1e-9 * std::abs(dy / dx));
    EXPECT_NEAR(Cell(frame, 13).toDouble(), dx / dy, 1e-9 * std::abs(dx / dy));
}

INSTANTIATE_TEST_SUITE_P(Kinds, InfoPaneSlopeRows,
                         ::testing::Values(SlopeRowsCase{"Plain", ".ssd", -1, false},
                                           SlopeRowsCase{"RawEvents", ".tsd", 0, true},
                                           SlopeRowsCase{"EventCount", ".tsd", 1, true},
                                           SlopeRowsCase{"Period", ".tsd", 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
