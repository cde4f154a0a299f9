// A data file whose values reach the ends of the double range opens and draws: every
// pane computes its positions without overflow, the source pane shows the trace, and
// the statistics are numbers.

#include <QImage>
#include <cmath>
#include <QtTest/QTest>

#include "LoadedDataFixture.h"
#include "app/PaneLayout.h"
#include "app/ui/CTabView.h"
#include "plotcore/ui/CSingleGraphView.h"

namespace {

struct Extremes {
    const char* name;
    double x0, x1;   // the first and the last x
    double y0, y1;   // y swings between these
};

void PrintTo(const Extremes& e, std::ostream* os) { *os << e.name; }

class ExtremeValuesFile : public LoadedDataFixture, public ::testing::TestWithParam<Extremes> {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(SetUpProgram()); }
    void TearDown() override { TearDownProgram(); }

    // 101 samples with x evenly from x0 to x1, y alternating between y0 and y1.
    std::string WriteFile(const Extremes& e)
    {
        const std::string path = folder_.filePath("extremes.ssd").toStdString();
        std::ofstream out(path, std::ios::binary);
        out << Header("Frequency A");
        char line[80];
        for (int i = 0; i <= 100; ++i) {
            const double x = e.x0 * (1 - i / 100.0) + e.x1 * (i / 100.0);
            std::snprintf(line, sizeof line, "%.17g %.17g\n", x, i % 2 ? e.y1 : e.y0);
            out << line;
        }
        return path;
    }
};

int TracePixels(const QImage& image, const QRect& plot, const QColor& colour)
{
    int n = 0;
    for (int y = plot.top() + 1; y < plot.bottom(); ++y)
        for (int x = plot.left() + 1; x < plot.right(); ++x)
            n += image.pixelColor(x, y) == colour;
    return n;
}

TEST_P(ExtremeValuesFile, PanesDrawTheTraceAndStatisticsAreNumbers)
{
    const std::string path = WriteFile(GetParam());
    CMainFrame& frame = Start({QString::fromStdString(path)});
    ASSERT_TRUE(Loaded(frame));
    ASSERT_TRUE(boxes_.Boxes().empty()) << boxes_.Boxes()[0].text;
    ASSERT_EQ(DataSet::Instance().SampleCount(), 101u);
    // The information pane's statistics are numbers.
    ASSERT_TRUE(RunUntil([&] { return frame.InfoPane().State().StatisticsCopy().valid; }));
    const StatisticParameters statistics = frame.InfoPane().State().StatisticsCopy();
    EXPECT_TRUE(std::isfinite(statistics.Mean)) << statistics.Mean;
    EXPECT_TRUE(std::isfinite(statistics.SDev)) << statistics.SDev;
    EXPECT_TRUE(std::isfinite(statistics.ADev)) << statistics.ADev;

    for (GraphKind kind : {GraphSource, GraphSpectrum, GraphSmooth, GraphHistogram}) {
        auto* view = qobject_cast<CSingleGraphView*>(frame.Panes().ViewOfKind(kind));
        ASSERT_NE(view, nullptr) << "pane kind " << kind;
        const int frames = view->FramesDrawn();
        view->UpdateGraph(true);
        ASSERT_TRUE(RunUntil([&] { return view->FramesDrawn() > frames; })) << "pane kind " << kind;
        QImage image(view->size(), QImage::Format_RGB32);
        view->render(&image);
        if (kind == GraphSource) {
            ASSERT_TRUE(view->DataValid());
            // The tick labels leave room for the plot; lines from bottom to top fill it.
            EXPECT_GT(view->PlotRect().width(), view->width() / 2);
            EXPECT_GT(TracePixels(image, view->PlotRect(), view->TraceColor()), view->PlotRect().width());
        }
    }
}

// Spans that overflow the double range, and values whose product with a pixel count does.
INSTANTIATE_TEST_SUITE_P(Spans, ExtremeValuesFile,
                         ::testing::Values(Extremes{"WholeRange", -1e308, 1e308, -1e308, 1e308},
                                           Extremes{"UpToLargest", 0, 1e308, 0, 1.7e308},
                                           Extremes{"LargePositive", 1e307, 1e308, 1e307, 1e308}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
