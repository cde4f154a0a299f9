// The main window on the virtual counter, used as a user would: keys, the Standard
// toolbar and the panes, with the counter answering, silent or gone.

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QRegularExpression>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "FrameCommand.h"
#include "support/RunEvents.h"
#include "analysis/DataSet.h"
#include "app/CMainFrame.h"
#include "app/CModuscanApp.h"
#include "app/PaneLayout.h"
#include "app/Preferences.h"
#include "app/ui/InstrumentLogDock.h"
#include "counter/CaptureType.h"
#include "capture/ui/ToolBarSet.h"
#include "controls/CComboEx.h"
#include "controls/CStatusBarEx.h"
#include "counter/ui/CounterSettingsPanel.h"
#include "support/SimCounterFixture.h"

namespace {

using platform::BoxAnswer;

class MainFrameOnCounter : public SimCounterFixture {
protected:
    void SetUp() override
    {
        qunsetenv("MODUSCAN_SIM");
        DataSet::Instance().Clear();
    }
    void TearDown() override
    {
        if (frame_) {
            frame_->OnAbort();
            RunUntil([&] { return !frame_->IsBusy(); });
            frame_->Disconnect();
        }
        frame_.reset();
        app_.reset();
        if (sim.IsLoaded())
            Reconfigure("");   // the default counter for the tests that follow
        SimCounterFixture::TearDown();
    }

    // The frame on the virtual counter described by config, shown and active so that its
    // keys reach it; connected unless told otherwise.
    void Open(const std::string& config, bool connect = true)
    {
        ASSERT_NO_FATAL_FAILURE(LoadSimulator(config));
        app_ = std::make_unique<CModuscanApp>();
        frame_ = std::make_unique<CMainFrame>(*app_);
        frame_->show();
        frame_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame_.get()));
        if (connect) {
            ASSERT_TRUE(frame_->Connect());
        }
    }

    CMainFrame& Frame() { return *frame_; }

    QAction* Command(const QString& text) const { return FrameCommand(*frame_, text); }

    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(frame_.get(), key, modifiers);
    }

    // Lets the event loop fall idle once, as it does between the user's actions.
    static void Idle()
    {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }

    // Builds the virtual counter anew from config, which closes every session to it: to
    // the program, the counter went away.
    void Reconfigure(const std::string& config)
    {
        const auto configure = sim.Function<ModuscanSimConfigureFn>("moduscan_sim_configure");
        ASSERT_TRUE(configure);
        ASSERT_EQ(configure(config.c_str()), 0);
    }

    int Count(const std::string& prefix)
    {
        int n = 0;
        for (const std::string& line : Log())
            n += line.rfind(prefix, 0) == 0;
        return n;
    }

    std::unique_ptr<CModuscanApp> app_;
    std::unique_ptr<CMainFrame> frame_;
};

TEST_F(MainFrameOnCounter, ContinuousIsOneStateAndACaptureRepeatsUntilAborted)
{
    ASSERT_NO_FATAL_FAILURE(Open("usb:rt21"));
    QAction* continuous = Command("&Continuous");
    QCheckBox* box = Frame().Bars().ContinuousBox();
    ASSERT_TRUE(continuous && box);

    Press(Qt::Key_F2);
    EXPECT_TRUE(continuous->isChecked());
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(GetPrefInt(PREF_CONTINUOUS), 1);

    QTest::mouseClick(box, Qt::LeftButton);   // the toolbar's box clears it again
    Idle();
    EXPECT_FALSE(continuous->isChecked());
    EXPECT_EQ(GetPrefInt(PREF_CONTINUOUS), 0);

    Press(Qt::Key_F2);
    ASSERT_EQ(GetPrefInt(PREF_CONTINUOUS), 1);
    ClearLog();
    Press(Qt::Key_F3);
    ASSERT_TRUE(Frame().IsBusy());
    ASSERT_TRUE(RunUntil([&] { return Count(":ARM:COUN 1;:TRIG:COUN") >= 3; }));
    EXPECT_TRUE(Frame().IsBusy());
    Press(Qt::Key_Escape);
    ASSERT_TRUE(RunUntil([&] { return !Frame().IsBusy(); }));
    EXPECT_EQ(Frame().StatusBar().MessageText().toStdString(), "Capturing was aborted");
    EXPECT_TRUE(boxes.Boxes().empty());
}

// A change of what a command's rule depends on shows at once on its menu item and
// toolbar button, and a command whose rule became false does not run from its key.
struct StateCase {
    const char* change;
    std::function<void(CMainFrame&)> make;
    const char* command;
    bool enabled;
    bool checked;
    Qt::Key key;   // pressed afterwards; Qt::Key_unknown: none
};

void PrintTo(const StateCase& c, std::ostream* os) { *os << c.change; }

class CommandStates : public MainFrameOnCounter, public ::testing::WithParamInterface<StateCase> {};

TEST_P(CommandStates, FollowTheChange)
{
    const StateCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Open("usb:rt21"));
    Press(Qt::Key_2, Qt::ControlModifier);   // two panes: source data above the spectrum
    ASSERT_EQ(Frame().Panes().Count(), 1);
    QAction* command = Command(c.command);
    ASSERT_TRUE(command);

    c.make(Frame());
    Idle();
    EXPECT_EQ(command->isEnabled(), c.enabled) << c.change;
    EXPECT_EQ(command->isChecked(), c.checked) << c.change;

    if (c.key != Qt::Key_unknown) {
        const int ranBefore = CurrentCounter->CaptureType();
        Press(c.key);
        EXPECT_FALSE(Frame().IsBusy()) << c.change;
        EXPECT_EQ(CurrentCounter->CaptureType(), ranBefore) << c.change;
    }
}

void ChooseInCombo(QComboBox* combo, int index)
{
    ASSERT_GE(index, 0);
    combo->setCurrentIndex(index);
    emit combo->activated(index);   // what a choice in the list raises
}

INSTANTIATE_TEST_SUITE_P(MainFrameOnCounter, CommandStates, ::testing::Values(
    StateCase{"capture type Repetitive chosen in the selector",
              [](CMainFrame& f) { QTest::keyClick(f.Bars().TypeSelector(), Qt::Key_Down); },
              "&Measurement Readout...", false, false, Qt::Key_F10},
    StateCase{"function TIE chosen on the Counter toolbar",
              [](CMainFrame& f) {
                  auto* combo = f.Bars().ToolBar(ToolBarSet::BarCounter)->findChild<QComboBox*>(
                      QString::number(CounterSettingsPanel::IdFunction));
                  ASSERT_TRUE(combo);
                  ChooseInCombo(combo, combo->findText(QStringLiteral("TIE")));
              },
              "&Measurement Readout...", false, false, Qt::Key_F10},
    StateCase{"the spectrum pane activated",
              [](CMainFrame& f) {
                  platform::SendMessageTo(f.Handle(), UM_PANE_ACTIVATE, reinterpret_cast<WPARAM>(f.Panes().View(1)));
              },
              "S&pectrum", true, true, Qt::Key_unknown},
    StateCase{"the source pane no longer active",
              [](CMainFrame& f) {
                  platform::SendMessageTo(f.Handle(), UM_PANE_ACTIVATE, reinterpret_cast<WPARAM>(f.Panes().View(1)));
              },
              "&Source Data", true, false, Qt::Key_unknown},
    StateCase{"the active pane maximised",
              [](CMainFrame& f) { platform::SendMessageTo(f.Handle(), UM_PANE_MAXIMIZE); },
              "&1 Graph", true, true, Qt::Key_unknown}));

// A capture that loses the counter: the notice about rejected samples is the one of the
// capture that ran, and the program is off-line afterwards.
struct LostCase {
    Qt::Key key;   // starts the capture
    CaptureType type;
    const char* config;   // the counter falls silent during the capture
    const char* notice;   // with the count
};

void PrintTo(const LostCase& c, std::ostream* os) { *os << "capture type " << c.type << " on " << c.config; }

class LostDuringCapture : public MainFrameOnCounter, public ::testing::WithParamInterface<LostCase> {};

TEST_P(LostDuringCapture, NoticeFollowsTheCaptureThatRan)
{
    const LostCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Open(c.config));
    CurrentCounter->Capture().totalizeSamples = 100000;   // long enough to be cut off
    CurrentCounter->Capture().blocksNumber = 100000;
    Frame().Bars().UpdateData(false);
    if (c.key == Qt::Key_unknown)
        Command("Totalize")->trigger();   // no key of its own
    else
        Press(c.key);
    ASSERT_TRUE(Frame().IsBusy());
    ASSERT_TRUE(RunUntil([&] { return !Frame().IsBusy(); }));
    EXPECT_GT(Frame().Skipped(), 0u);

    EXPECT_EQ(CurrentCounter, nullptr);
    EXPECT_EQ(Frame().StatusBar().StateText().toStdString(), "Off-line");
    const auto shown = boxes.Boxes();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, "Moduscan: Connection has been lost");
    EXPECT_EQ(shown[1].caption, "Moduscan: Notification");
    char notice[80];
    std::snprintf(notice, sizeof notice, c.notice, Frame().Skipped());
    EXPECT_EQ(shown[1].text, notice);
}

INSTANTIATE_TEST_SUITE_P(MainFrameOnCounter, LostDuringCapture, ::testing::Values(
    // Silent after the reply to the third fetch of values; every third value is not a number.
    LostCase{Qt::Key_unknown, CaptureTotalize, "usb:rt21,nonfinite=3,disconnect=200",
             "Overflow occurred. %u samples skipped"},
    // Silent after some blocks.
    LostCase{Qt::Key_F3, CaptureFreeRunning, "usb:rt21,nonfinite=3,disconnect=300", "%u invalid samples skipped"}));

TEST_F(MainFrameOnCounter, AnErrorWhileIdleGoesOffLine)
{
    const std::string config = "usb:rt21";
    ASSERT_NO_FATAL_FAILURE(Open(config));
    ASSERT_NO_FATAL_FAILURE(Reconfigure(config));
    boxes.Answer(BoxAnswer::Yes);   // "Are you sure ...?"
    Press(Qt::Key_D, Qt::ControlModifier);   // "&Load &Defaults" talks to the counter
    ASSERT_TRUE(RunUntil([&] { return boxes.Boxes().size() >= 2; }));
    Idle();

    const auto shown = boxes.Boxes();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].caption, "Moduscan: Connection has been lost");
    EXPECT_NE(shown[1].text.find("\nCounter has been disconnected, please reconnect it."), std::string::npos);
    EXPECT_EQ(CurrentCounter, nullptr);
    EXPECT_EQ(Frame().StatusBar().StateText().toStdString(), "Off-line");
    ASSERT_TRUE(Command("Connect"));
    EXPECT_FALSE(Command("&Free Running")->isEnabled());
}

TEST_F(MainFrameOnCounter, ACounterThatNeverAnswersGivesOneMessage)
{
    ASSERT_NO_FATAL_FAILURE(Open("usb:rt21,fault=noreply", false));
    boxes.Answer(BoxAnswer::Cancel);   // "Counter not found."
    EXPECT_FALSE(Frame().Connect());
    for (int i = 0; i < 5; ++i)
        Idle();   // what the interfaces posted arrives

    const auto shown = boxes.Boxes();
    ASSERT_EQ(shown.size(), 1u) << shown.back().caption;
    EXPECT_EQ(shown[0].text, "Counter not found.");
    EXPECT_EQ(CurrentCounter, nullptr);
    EXPECT_EQ(Frame().StatusBar().StateText().toStdString(), "Off-line");
}

TEST_F(MainFrameOnCounter, InstrumentLogWindowShowsTheCommandsOfACapture)
{
    ASSERT_NO_FATAL_FAILURE(Open("usb:rt21;accel=1000"));
    InstrumentLogDock& dock = Frame().InstrumentLog();
    EXPECT_TRUE(dock.isHidden());
    QAction* command = Command("Instrument &Log");
    ASSERT_TRUE(command);
    Idle();
    EXPECT_FALSE(command->isChecked());
    command->trigger();
    Idle();
    EXPECT_TRUE(dock.isVisible());
    EXPECT_TRUE(command->isChecked());
    // The connection's identification is in it already, with interface and address.
    EXPECT_TRUE(dock.Text().contains(QRegularExpression("\tUSB\tUSB[^\t]*\t> \\*IDN\\?\n")))
        << dock.Text().left(400).toStdString();

    ClearLog();
    CurrentCounter->Capture().blockSize = 10;
    CurrentCounter->Capture().blocksNumber = 1;
    Press(Qt::Key_F3);   // "&Free Running"
    ASSERT_TRUE(RunUntil([&] { return Count(":ARM:COUN 1;:TRIG:COUN") >= 1 && !Frame().IsBusy(); }));
    ASSERT_TRUE(RunUntil([&] { return dock.Text().endsWith(QString::fromStdString(Log().back())); }))
        << dock.Text().right(400).toStdString();
    const QStringList shown = dock.Text().split('\n');
    for (const std::string& received : Log())
        EXPECT_TRUE(shown.filter(QRegularExpression("\t> " + QRegularExpression::escape(QString::fromStdString(received)) + "$")).size() >= 1)
            << received;

    const QString path = dir.filePath("instrument.log");
    ASSERT_TRUE(dock.SaveTo(path));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(saved.readAll()).contains(QString::fromStdString("> " + Log().back())));
    command->trigger();
    Idle();
    EXPECT_TRUE(dock.isHidden());
}

} // namespace
