// The stability pane in the program: Tools > Stability puts it in the active pane and the
// profile brings it back; a loaded raw-timestamp file is computed on the analyses' worker,
// its values fill the information pane's Stability page, and the pane prints and exports.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include "LoadedDataFixture.h"
#include "analysis/ui/CStabilityGraphView.h"
#include "analysis/ui/CStabilityOptionsDialog.h"
#include "app/PaneLayout.h"
#include "app/StabilityPreferences.h"
#include "app/ui/CTabView.h"
#include "app/ui/GraphPrinter.h"
#include "app/ui/InfoPaneExport.h"

namespace {

QAction* ActionNamed(CMainFrame& frame, const QString& text)
{
    for (QAction* action : frame.findChildren<QAction*>())
        if (action->text() == text)
            return action;
    return nullptr;
}

using stability::DeviationKind;

// Runs the dialog's change once the stability options dialog is up, then presses OK.
void ChangeStabilityOptionsWhenShown(std::function<void(CStabilityOptionsDialog&)> change)
{
    auto* timer = new QTimer(qApp);
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, ticks, change] {
        auto* dialog = qobject_cast<CStabilityOptionsDialog*>(QApplication::activeModalWidget());
        if (dialog)
            change(*dialog);
        if (dialog || ++*ticks >= 500) {
            if (dialog)
                dialog->accept();
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
}

class StabilityPane : public LoadedDataFixture, public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(SetUpProgram()); }
    void TearDown() override { TearDownProgram(); }

    // 400 raw events in pairs (rising with a count, falling with 0), 1 ms apart with a
    // jitter of the rising edges.
    std::string WriteTimestamps()
    {
        const std::string path = folder_.filePath("events.tsd").toStdString();
        std::ofstream out(path, std::ios::binary);
        out << Header("Time Stamp A");
        std::uint64_t seed = 7;
        char line[80];
        for (int n = 0; n < 200; ++n) {
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            const double jitter = 2e-9 * (double(seed >> 11) / 9007199254740992.0 - 0.5);
            std::snprintf(line, sizeof line, "%.16lg %d\n", n * 1e-3 + jitter, 1 + 1000 * n);
            out << line;
            std::snprintf(line, sizeof line, "%.16lg %d\n", n * 1e-3 + 5e-4, 0);
            out << line;
        }
        return path;
    }
};

TEST_F(StabilityPane, ToolsStabilityShowsTheKindAndTheProfileKeepsIt)
{
    CMainFrame& frame = Start();
    QAction* stability = ActionNamed(frame, "S&tability");
    ASSERT_NE(stability, nullptr);
    frame.RefreshCommands();
    stability->trigger();
    EXPECT_EQ(frame.Panes().ActiveKind(), GraphStability);
    EXPECT_NE(qobject_cast<CStabilityGraphView*>(frame.Panes().ViewOfKind(GraphStability)), nullptr);
    EXPECT_TRUE(stability->isChecked());
    const auto kinds = frame.Panes().Kinds();
    TearDownProgram();
    // The four panes' kinds as they were, the stability one among them.
    platform::Profile::SetFileForTesting(folder_.filePath("profile.ini").toStdString());
    EXPECT_EQ(PaneLayout::KindsFromOrder(GetPrefInt(PREF_GRAPHS_ORDER)), kinds);
    CMainFrame& again = Start();
    EXPECT_EQ(again.Panes().Kinds(), kinds);
    EXPECT_EQ(again.Panes().ActiveKind(), GraphStability);
    EXPECT_NE(qobject_cast<CStabilityGraphView*>(again.Panes().ViewOfKind(GraphStability)), nullptr);
}

// Options set through Graph > Stability Options... are back after a restart.
TEST_F(StabilityPane, TheOptionsSetInTheDialogAreBackAfterARestart)
{
    CMainFrame& frame = Start();
    frame.ShowKind(GraphStability);
    QAction* options = ActionNamed(frame, "Stabilit&y Options...");
    ASSERT_NE(options, nullptr);
    frame.RefreshCommands();
    ChangeStabilityOptionsWhenShown([](CStabilityOptionsDialog& d) {
        d.ModeBox()->setCurrentIndex(int(StabilityMode::SsbPhaseNoise));
        d.KindBox(DeviationKind::Oadev)->setChecked(false);
        d.KindBox(DeviationKind::Mdev)->setChecked(true);
        d.KindBox(DeviationKind::Tdev)->setChecked(true);
        d.SpacingBox()->setCurrentIndex(int(stability::TauSpacing::Decade));
        d.ConfidenceBox()->setValue(95);
        d.GivenNominal()->setChecked(true);
        d.NominalEdit()->setText("10.000001e6");
        d.CarrierEdit()->setText("5e6");
    });
    options->trigger();
    const StabilityViewOptions wanted{.kinds = {DeviationKind::Mdev, DeviationKind::Tdev},
                                      .spacing = stability::TauSpacing::Decade,
                                      .confidence = 0.95,
                                      .nominal = 10.000001e6,
                                      .mode = StabilityMode::SsbPhaseNoise,
                                      .carrier = 5e6};
    ASSERT_EQ(DataSet::Instance().Stability().Options(), wanted);
    TearDownProgram();

    DataSet::Instance().Stability().SetOptions({});   // the data set outlives the frame
    platform::Profile::SetFileForTesting(folder_.filePath("profile.ini").toStdString());
    Start();
    EXPECT_EQ(DataSet::Instance().Stability().Options(), wanted);
}

// Each damaged entry gives that option's default; the others are read as stored.
TEST_F(StabilityPane, ADamagedOptionInTheProfileGivesItsDefault)
{
    const struct {
        const char* key;
        const char* text;
    } cases[] = {
        {"Mode", "spectrum"},     {"Mode", "2"},         {"Deviations", "oadev bogus"}, {"Deviations", "mdev mdev"},
        {"Deviations", "adev,mdev"}, {"Deviations", ""}, {"Tau Set", "weekly"},       {"Confidence", "0.5x"},
        {"Confidence", "1.5"},    {"Confidence", "nan"}, {"Nominal", "ten"},          {"Nominal", "0"},
        {"Nominal", "inf"},       {"Carrier", "-1e6"},   {"Carrier", "1e6 Hz"},
    };
    const StabilityViewOptions defaults;
    const StabilityViewOptions stored{.kinds = {DeviationKind::Hdev, DeviationKind::Mtie},
                                      .spacing = stability::TauSpacing::All,
                                      .confidence = 0.9,
                                      .nominal = 5e6,
                                      .mode = StabilityMode::PhaseNoise,
                                      .carrier = 1e9};
    for (const auto& c : cases) {
        WriteStabilityOptions(stored);
        SetPrefString("Stability", c.key, c.text);
        DataSet::Instance().Stability().SetOptions(stored);
        Start();
        StabilityViewOptions wanted = stored;
        const std::string key = c.key;
        if (key == "Mode")
            wanted.mode = defaults.mode;
        else if (key == "Deviations")
            wanted.kinds = defaults.kinds;
        else if (key == "Tau Set")
            wanted.spacing = defaults.spacing;
        else if (key == "Confidence")
            wanted.confidence = defaults.confidence;
        else if (key == "Nominal")
            wanted.nominal = defaults.nominal;
        else
            wanted.carrier = defaults.carrier;
        EXPECT_EQ(DataSet::Instance().Stability().Options(), wanted) << c.key << " = " << c.text;
        TearDownProgram();
        platform::Profile::SetFileForTesting(folder_.filePath("profile.ini").toStdString());
    }
}

TEST_F(StabilityPane, LoadedTimestampsFillThePaneAndTheTableAndPrintAndExport)
{
    CMainFrame& frame = Start();
    frame.ShowKind(GraphStability);
    ASSERT_TRUE(frame.OpenPath(WriteTimestamps(), 0));
    ASSERT_TRUE(Loaded(frame));
    ASSERT_TRUE(boxes_.Boxes().empty()) << boxes_.Boxes()[0].text;
    DataSet& data = DataSet::Instance();
    ASSERT_TRUE(RunUntil([&] { return data.Stability().GetnSamples() > 0 && !data.BackgroundBusy(); }))
        << data.Stability().Current()->error;
    const auto result = data.Stability().Current();
    ASSERT_EQ(result->curves.size(), 1u);
    const auto& points = result->curves[0].points;
    ASSERT_GE(points.size(), 5u);   // octave taus of 200 events

    // The information pane's Stability page: one row per point, as the engine gave it.
    QTableWidget* table = frame.InfoPane().StabilityList();
    ASSERT_TRUE(RunUntil([&] { return table->rowCount() == int(points.size()); })) << table->rowCount();
    ASSERT_EQ(table->columnCount(), 8);
    EXPECT_EQ(table->horizontalHeaderItem(1)->text(), "Tau (s)");
    EXPECT_EQ(table->horizontalHeaderItem(7)->text(), "Noise");
    for (int r = 0; r < table->rowCount(); ++r) {
        EXPECT_EQ(table->item(r, 0)->text(), "oadev");
        EXPECT_NEAR(table->item(r, 1)->text().toDouble(), points[r].tau, points[r].tau * 1e-5);
        EXPECT_EQ(table->item(r, 2)->text().toULongLong(), points[r].terms);
        EXPECT_NEAR(table->item(r, 3)->text().toDouble(), points[r].deviation, points[r].deviation * 1e-4);
    }
    EXPECT_NE(frame.InfoPane().StabilityTitle().indexOf("phase of the events"), -1);
    const QString csv = InfoTablesText(frame.InfoPane(), true);
    EXPECT_NE(csv.indexOf("Kind,Tau (s),Terms,Deviation,Lower,Upper,EDF,Noise"), -1) << csv.toStdString();
    frame.InfoPane().SelectPage(CTabView::kStabilityPage);
    EXPECT_NE(frame.InfoPane().PrintText().find("oadev\t"), std::string::npos);

    // Export of the active pane (the stability one) and the printout with it.
    QTemporaryDir dir;
    ASSERT_TRUE(frame.ExportPicture(false, false, dir.filePath("stability.png")));
    const QImage picture(dir.filePath("stability.png"));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), frame.Panes().ActiveView()->size());
    ASSERT_TRUE(frame.ExportPicture(false, true, dir.filePath("stability.svg")));
    QFile svg(dir.filePath("stability.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    EXPECT_NE(svg.readAll().indexOf("OADEV"), -1);   // the legend is in the picture

    const PrintContent content = GraphPrinter::Collect(frame.Panes(), &frame.InfoPane());
    ASSERT_FALSE(content.panes.empty());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("page.pdf"));
    GraphPrinter::MakeA4Landscape(printer);
    PageSetup setup;
    ASSERT_TRUE(GraphPrinter::PrintTo(printer, content, setup));
    EXPECT_GT(QFile(dir.filePath("page.pdf")).size(), 1000);
}

} // namespace
