// A data file loaded by any way the program offers brings every visible pane and the
// information pane up to date, as the end of a capture does: the Measurement Data page,
// the source-data pane bound to the data's series, the spectrum, smooth and histogram
// panes computed for analysable data.

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QtTest/QTest>

#include "LoadedDataFixture.h"
#include "app/InfoPaneSources.h"
#include "app/PaneLayout.h"
#include "app/ui/CTabView.h"
#include "plotcore/ui/CSingleGraphView.h"

namespace {

enum class LoadPath { CommandLine, FileOpen, RecentList, AfterMaximise };

const char* Name(LoadPath path)
{
    switch (path) {
    case LoadPath::CommandLine: return "CommandLine";
    case LoadPath::FileOpen: return "FileOpen";
    case LoadPath::RecentList: return "RecentList";
    default: return "AfterMaximise";
    }
}

QAction* ActionNamed(CMainFrame& frame, const QString& prefix)
{
    for (QAction* action : frame.findChildren<QAction*>())
        if (action->isVisible() && action->text().startsWith(prefix))
            return action;
    return nullptr;
}

// Types path into the Open dialog's file name field whenever the dialog is shown and,
// once the dialog reads it as its choice, presses Open; for at most ten seconds: a dialog
// still open then is cancelled, so that no test waits for ever. (selectFile() would leave
// the field alone once it has the focus, and select nothing in a list still loading.)
void AcceptOpenDialogWith(const std::string& path)
{
    auto* timer = new QTimer(qApp);
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, ticks, path] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        const bool last = ++*ticks >= 500;
        const QString wanted = QString::fromStdString(path);
        if (dialog && !last) {
            if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit"); name && name->text() != wanted)
                name->setText(wanted);
            if (dialog->selectedFiles() == QStringList{wanted})
                static_cast<QDialog*>(dialog)->accept();   // as the Open button does
        } else if (dialog) {
            dialog->reject();
        }
        if (last || (dialog && !dialog->isVisible()))
            timer->deleteLater();
    });
    timer->start(20);
}

class LoadedDataPanes : public LoadedDataFixture,
                        public ::testing::TestWithParam<std::tuple<LoadPath, const char*>> {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(SetUpProgram()); }
    void TearDown() override { TearDownProgram(); }

    // Starts the program and loads path the way of the case.
    CMainFrame& StartAndLoad(LoadPath way, const std::string& path)
    {
        if (way == LoadPath::CommandLine)
            return Start({QString::fromStdString(path)});
        if (way == LoadPath::RecentList) {
            RecentFiles recent;
            recent.Add(path);
            recent.Store();
        }
        CMainFrame& frame = Start();
        switch (way) {
        case LoadPath::FileOpen: {
            // A disabled command ignores trigger(): wait, as a user would, until it is offered.
            QAction* open = ActionNamed(frame, "&Open...");
            EXPECT_TRUE(RunUntil([&] {
                frame.RefreshCommands();
                return open->isEnabled();
            })) << "File > Open stays disabled after the start";
            AcceptOpenDialogWith(path);
            open->trigger();
            break;
        }
        case LoadPath::RecentList:
            frame.RefreshCommands();
            ActionNamed(frame, "&1 " + QString::fromStdString(path))->trigger();
            break;
        default: {
            QWidget* active = frame.Panes().ActiveView();
            QTest::mouseDClick(active, Qt::LeftButton);
            EXPECT_TRUE(RunUntil([&] { return frame.Panes().Count() == 0; }));
            frame.OpenPath(path, 0);
            break;
        }
        }
        return frame;
    }
};

TEST_P(LoadedDataPanes, EveryVisiblePaneAndTheInformationPaneShowTheFile)
{
    const auto [way, extension] = GetParam();
    const std::string path = WriteDataFile(extension);
    CMainFrame& frame = StartAndLoad(way, path);
    ASSERT_TRUE(Loaded(frame));
    ASSERT_TRUE(boxes_.Boxes().empty()) << boxes_.Boxes()[0].text;
    DataSet& data = DataSet::Instance();
    EXPECT_EQ(data.FilePath(), path);

    // The Measurement Data page describes the file's data.
    EXPECT_TRUE(RunUntil([&] { return !frame.InfoPane().MeasurementText().isEmpty(); }));
    EXPECT_EQ(frame.InfoPane().MeasurementText().toStdString(), MeasurementDataText());
    EXPECT_NE(MeasurementDataText().find("Fri Dec 18 14:58:58 2026"), std::string::npos);
    EXPECT_EQ(frame.InfoPane().State().StatisticsCopy().valid, data.ViewSeries()->HasStatistics());

    // Each visible pane shows the data: the source pane its series, the analyses
    // computed when the data is analysable.
    int visible = 0;
    for (GraphKind kind : {GraphSource, GraphSpectrum, GraphSmooth, GraphHistogram}) {
        auto* view = qobject_cast<CSingleGraphView*>(frame.Panes().ViewOfKind(kind));
        if (!view)
            continue;
        ++visible;
        if (kind == GraphSource) {
            EXPECT_TRUE(RunUntil([&] { return view->GetViewData() == data.ViewSeries(); }));
            EXPECT_TRUE(view->DataValid());
        } else if (data.IsAnalyzable()) {
            EXPECT_TRUE(RunUntil([&] { return view->DataValid(); })) << "pane kind " << kind;
        }
    }
    EXPECT_EQ(visible, way == LoadPath::AfterMaximise ? 1 : 4);
}

INSTANTIATE_TEST_SUITE_P(
    PathsAndKinds, LoadedDataPanes,
    ::testing::Combine(::testing::Values(LoadPath::CommandLine, LoadPath::FileOpen, LoadPath::RecentList,
                                         LoadPath::AfterMaximise),
                       ::testing::Values(".ssd", ".tsd", ".tot")),
    [](const auto& info) {
        return std::string(Name(std::get<0>(info.param))) + "_" + (std::get<1>(info.param) + 1);
    });

} // namespace
