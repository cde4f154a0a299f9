// Repetitive sampling on the virtual RT-21: one frequency measurement per arm delay step
// after an edge of input B, against the FM of input A that B's edges are locked to.

#include "SimCaptureFixture.h"

#include "capture/CaptureType.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kCarrier = 1e7;
constexpr double kRate = 1e5;       // FM rate of A = frequency of B
constexpr double kDeviation = 1e5;

class SimRepetitiveTest : public SimCaptureFixture {
protected:
    void ArmOnInputB()
    {
        CounterSettings& s = CurrentCounter->Settings();
        s.arming.useArming = 1;
        s.arming.armChannel = counter_channel::B;
        s.arming.stopSource = counter_channel::Immediate;   // the aperture ends each measurement
        s.measurementTime = 5e-7;
        CaptureSettings& c = CurrentCounter->Capture();
        c.repCalculated = 0;
        c.repAutoStop = 1;
        c.repStartTime = 0.0;
        c.repTimeStep = 2e-6;
    }
};

const char* const kConfig = "usb:rt21,a.freq=1e7,a.fmdev=1e5,a.fmrate=1e5,a.jitter=0,b.freq=1e5,b.jitter=0;accel=1000";

} // namespace

TEST_F(SimRepetitiveTest, DelayStepsSampleTheModulation)
{
    Connect(kConfig);
    ArmOnInputB();
    RecordingHost host;
    RunCapture(host, CaptureRepetitive);
    EXPECT_EQ(host.Texts().back(), "Capturing finished");
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes()[0].text;

    // Auto stop: two periods of B plus half the 10 ns delay resolution; 2 us steps, 11 samples.
    EXPECT_NEAR(CurrentCounter->Capture().repStopTime, 2e-5 + 5e-9, 1e-12);
    const auto samples = host.Samples();
    ASSERT_EQ(samples.size(), 11u);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double delay = 2e-6 * static_cast<double>(i);
        EXPECT_NEAR(samples[i].x, delay, 1e-12);
        // The gate opens at the first edge of A after the delay and lasts 0.5 us.
        const double expected = kCarrier + kDeviation * std::sin(2 * std::numbers::pi * kRate * (delay + 3e-7));
        EXPECT_NEAR(samples[i].y, expected, 8e3) << i;
    }

    const std::vector<std::string> log = Log();
    const std::vector<std::string> step = {":ARM:DEL 4e-06", "*ESE 1;*SRE 32;:INIT;*OPC", "*ESR?", ":FETC?",
                                           "*ESR?"};
    auto at = std::search(log.begin(), log.end(), step.begin(), step.end());
    EXPECT_NE(at, log.end()) << "no arm delay step of 4 us";
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "*SRE 0");
    EXPECT_EQ(log.back(), "*PSC 0;*CLS;*ESE 1;:ABORT");
}

TEST_F(SimRepetitiveTest, AbortStopsTheSteps)
{
    Connect(kConfig);
    ArmOnInputB();
    ExpectPromptAbort(CaptureRepetitive, "*ESE 1;*SRE 32;:INIT;*OPC");
}
