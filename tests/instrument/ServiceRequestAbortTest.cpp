// A capture waiting for a service request that never comes ends when it is aborted, on
// every interface, however long the GPIB time-out.

#include "GpibStandIn.h"
#include "InstrumentTestSupport.h"

#include "capture/CaptureType.h"
#include "capture/RecordingHost.h"
#include "counter/CounterConnection.h"
#include "counter/CounterModel.h"
#include "counter/CounterSettingsFile.h"
#include "instrument/InterfaceManager.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using testsupport::GpibKind;
using testsupport::GpibStandIn;

struct Link {
    const char* name;
    bool usb;
    GpibKind board;   // when not usb
};

void PrintTo(const Link& link, std::ostream* out) { *out << link.name; }

const Link kLinks[] = {
    {"Ni", false, GpibKind::Ni},
    {"Keithley", false, GpibKind::Keithley},
    {"Agilent", false, GpibKind::Agilent},
    {"Usb", true, GpibKind::Ni},
};

// An RT-21 with signals on A and B and none on the arming input E: an armed measurement
// never completes, so its operation-complete request never comes.
constexpr const char* kSilentArming = "rt21,a.freq=1e7,a.jitter=0,e=off";

class ServiceRequestAbort : public ::testing::TestWithParam<Link> {
protected:
    void SetUp() override
    {
        SetCounterSettingsFolder(folder_.path().toStdString());
        std::vector<InterfaceManager::GpibFactory> gpib;
        InterfaceManager::UsbFactory usb;
        if (GetParam().usb) {
            ASSERT_TRUE(testsupport::ConfigureSimVisa(std::string("usb:") + kSilentArming));
            usb = [] { return std::make_unique<UsbInterface>(); };
        } else {
            standIn_ = GpibStandIn::Get(GetParam().board);
            if (!standIn_)
                GTEST_SKIP() << "stand-in not built";
            ASSERT_TRUE(standIn_->Configure(std::string("gpib:") + kSilentArming + ",address=5"));
            gpib.push_back([this] { return standIn_->NewInterface(); });
        }
        manager_ = std::make_unique<InterfaceManager>(std::move(gpib), std::move(usb));
        ASSERT_TRUE(manager_->CreateInterfaces());
        const int kind = GetParam().usb ? InterfaceManager::kUsb : InterfaceManager::kGpib;
        manager_->SetInterfaceTimeout(kind, 100000);   // "100s"
        if (GetParam().usb)
            ASSERT_TRUE(manager_->AcquireUsbLock() && manager_->OpenFirstUsb());
        else
            ASSERT_TRUE(manager_->AcquireGpibLock() && manager_->OpenGpib(5));
        ASSERT_TRUE(IdentifyCounter());
    }
    void TearDown() override
    {
        if (manager_)
            DisconnectCounter(*manager_, false);
        manager_.reset();
        SetCounterSettingsFolder("");
    }
    std::string Log() const { return standIn_ ? standIn_->CommandLog(0) : testsupport::SimVisaCommandLog(0); }

    GpibStandIn* standIn_ = nullptr;
    std::unique_ptr<InterfaceManager> manager_;
    QTemporaryDir folder_;
    platform::ScriptedMessageBoxes boxes_;
};

TEST_P(ServiceRequestAbort, AbortEndsTheWaitForARequestThatNeverComes)
{
    CounterSettings& s = CurrentCounter->Settings();
    s.arming.useArming = 1;
    s.arming.armChannel = counter_channel::E;
    s.arming.stopSource = counter_channel::Immediate;
    s.measurementTime = 5e-7;
    CaptureSettings& c = CurrentCounter->Capture();
    c.repCalculated = 0;
    c.repAutoStop = 0;
    c.repStopTime = 2e-5;
    c.repStartTime = 0.0;
    c.repTimeStep = 2e-6;

    RecordingHost host;
    ASSERT_TRUE(CurrentCounter->StartCapture(CaptureRepetitive));
    const std::string armed = "*ESE 1;*SRE 32;:INIT;*OPC\n";
    bool waiting = false;
    for (int i = 0; i < 1000 && !waiting; ++i) {
        waiting = Log().find(armed) != std::string::npos;
        if (!waiting)
            platform::SleepMs(10);
    }
    if (waiting)
        platform::SleepMs(300);   // well inside the wait for its request
    CurrentCounter->StopCapture();
    EXPECT_TRUE(waiting) << "the first step was never armed; the counter received:\n" << Log();
    EXPECT_TRUE(host.WaitFinished(3000)) << "the abort waited for the interface's time-out";
    CurrentCounter->Procedure(CounterModel::SlotOfType(CaptureRepetitive))->WaitFinished();
    ASSERT_FALSE(host.Texts().empty());
    EXPECT_EQ(host.Texts().back(), "Capturing was aborted");
    EXPECT_TRUE(host.Samples().empty());
}

INSTANTIATE_TEST_SUITE_P(Links, ServiceRequestAbort, ::testing::ValuesIn(kLinks),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
