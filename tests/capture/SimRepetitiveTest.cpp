// Repetitive sampling on the virtual RT-21: one frequency measurement per arm delay step
// after an edge of input B, against the FM of input A that B's edges are locked to.

#include "SimCaptureFixture.h"

#include "counter/CaptureType.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <ostream>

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

namespace {

// The default bench: A carries 10 MHz with 1 kHz sine FM of 1 kHz deviation, and the arming
// inputs a sync pulse at the modulation rate whose rising edges mark the modulation's zero
// phase. External arming on, everything else as the defaults.
struct Bench {
    const char* name;
    const char* config;
    int stopSource;        // RT-2x stop arming; the older families have none
    bool gateToNextSync;   // the stop arming edge of B ends the gate, else the measurement time
};

const Bench kBenches[] = {
    {"StopArmingAtTheNextSyncPulse", "accel=1000", counter_channel::B, true},   // the default stop source
    {"GateOfTheMeasurementTime", "accel=1000", counter_channel::Immediate, false},
    {"ArmedByInputE", "usb:rt15;accel=1000", counter_channel::Immediate, false},
};

class DefaultBenchRepetitiveTest : public SimCaptureFixture, public ::testing::WithParamInterface<Bench> {};

// A's mean frequency over [t1, t2]: its phase advance over the time.
double MeanFrequency(double t1, double t2)
{
    constexpr double kDefaultRate = 1e3, kDefaultDeviation = 1e3;
    auto phase = [](double t) {
        return kCarrier * t + kDefaultDeviation / (2 * std::numbers::pi * kDefaultRate) *
                                  (1 - std::cos(2 * std::numbers::pi * kDefaultRate * t));
    };
    return (phase(t2) - phase(t1)) / (t2 - t1);
}

} // namespace

TEST_P(DefaultBenchRepetitiveTest, ArmedStepsShowTheModulationOfA)
{
    Connect(GetParam().config);
    CounterSettings& s = CurrentCounter->Settings();
    s.arming.useArming = 1;
    s.arming.stopSource = GetParam().stopSource;
    CaptureSettings& c = CurrentCounter->Capture();
    c.repCalculated = 0;
    c.repAutoStop = 1;
    c.repStartTime = 0.0;
    c.repTimeStep = 1.1e-4;
    RecordingHost host;
    RunCapture(host, CaptureRepetitive);
    EXPECT_EQ(host.Texts().back(), "Capturing finished");
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes()[0].text;

    // Auto stop: two periods of the sync pulse, 19 steps.
    constexpr double kPeriod = 1e-3;
    EXPECT_NEAR(CurrentCounter->Capture().repStopTime, 2 * kPeriod, 1e-7);
    const auto samples = host.Samples();
    ASSERT_EQ(samples.size(), 19u);
    double lowest = kCarrier, highest = kCarrier;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double delay = 1.1e-4 * static_cast<double>(i);
        EXPECT_NEAR(samples[i].x, delay, 1e-12);
        const double end = GetParam().gateToNextSync ? kPeriod * (std::floor(delay / kPeriod) + 1) : delay + 1e-4;
        // Within A's 20 ps of jitter at both ends of the gate.
        EXPECT_NEAR(samples[i].y, MeanFrequency(delay, end), 5 + 1.5e-3 / (end - delay)) << i;
        lowest = std::min(lowest, samples[i].y);
        highest = std::max(highest, samples[i].y);
    }
    EXPECT_GT(highest - lowest, 600);   // of the 1 kHz deviation
}

INSTANTIATE_TEST_SUITE_P(Benches, DefaultBenchRepetitiveTest, ::testing::ValuesIn(kBenches),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimRepetitiveTest, AbortStopsTheSteps)
{
    Connect(kConfig);
    ArmOnInputB();
    // Paced by the counter, the 50 steps to the automatic stop end within milliseconds: so many
    // that the abort comes first.
    CurrentCounter->Capture().repAutoStop = 0;
    CurrentCounter->Capture().repStopTime = 0.1;
    ExpectPromptAbort(CaptureRepetitive, "*ESE 1;*SRE 32;:INIT;*OPC");
}

namespace {

// A time step derived from the window and the number of samples, on a counter whose arm
// delay grid (10 ns on RT-2x, 100 ns on RT-1x) is a tenth of that step.
struct DerivedStepCase {
    const char* family;
    double start, stop;
    std::uint32_t samples;
    double resolution;
};

void PrintTo(const DerivedStepCase& c, std::ostream* out)
{
    *out << c.family << " start " << c.start << " stop " << c.stop << " samples " << c.samples;
}

class SimDerivedStepTest : public SimRepetitiveTest, public ::testing::WithParamInterface<DerivedStepCase> {};

} // namespace

// Every delay the counter receives lies within the window, the last one at the grid point
// nearest below the stop, and each sample's x is the delay the counter received for it.
TEST_P(SimDerivedStepTest, DelaysStayWithinTheStopAndXIsTheDelaySent)
{
    const DerivedStepCase& c = GetParam();
    Connect(std::string("usb:") + c.family + ",a.freq=1e7,a.jitter=0,b.freq=1e5,b.jitter=0;accel=1000");
    ArmOnInputB();
    CaptureSettings& capture = CurrentCounter->Capture();
    capture.repCalculated = 3;
    capture.repAutoStop = 0;
    capture.repStartTime = c.start;
    capture.repStopTime = c.stop;
    capture.repSamples = c.samples;
    RecordingHost host;
    RunCapture(host, CaptureRepetitive);
    EXPECT_EQ(host.Texts().back(), "Capturing finished");

    std::vector<double> sent;
    for (const std::string& line : LogFrom(":FORMAT REAL"))
        if (line.rfind(":ARM:DEL ", 0) == 0)
            sent.push_back(std::strtod(line.c_str() + 9, nullptr));
    ASSERT_EQ(sent.size(), c.samples);
    const auto samples = host.Samples();
    ASSERT_EQ(samples.size(), c.samples);
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_LE(sent[i], c.stop) << i;
        EXPECT_EQ(samples[i].x, sent[i]) << i;
    }
    EXPECT_GT(sent.back(), c.stop - c.resolution);
    EXPECT_NEAR(sent.front(), c.start, c.resolution / 2);
}

INSTANTIATE_TEST_SUITE_P(Families, SimDerivedStepTest,
                         ::testing::Values(DerivedStepCase{"rt21", 0.0, 1e-6, 11, 1e-8},
                                           DerivedStepCase{"rt20", 3.6e-8, 1.036e-6, 11, 1e-8},
                                           DerivedStepCase{"rt10", 0.0, 1e-5, 11, 1e-7},
                                           DerivedStepCase{"rt10", 3.6e-7, 1.036e-5, 11, 1e-7}));

namespace {

// An arm delay takes 100 simulated seconds to settle (0.1 s in real time), longer than the
// fixed pause of 50 ms: only a program that waits for the counter samples each new delay.
const char* const kSlowDelay =
    "usb:rt21,a.freq=1e7,a.fmdev=1e5,a.fmrate=1e5,a.jitter=0,b.freq=1e5,b.jitter=0,timersettle=100;accel=1000";

struct Pacing {
    const char* name;
    ScpiSession::Pacing pacing;
    bool sampledAtEachDelay;
};

class SettlingRepetitiveTest : public SimRepetitiveTest, public ::testing::WithParamInterface<Pacing> {};

} // namespace

TEST_P(SettlingRepetitiveTest, OnlyAProgramThatWaitsForTheDelaySamplesIt)
{
    Connect(kSlowDelay);
    Session().SetPacing(GetParam().pacing);
    ArmOnInputB();
    RecordingHost host;
    RunCapture(host, CaptureRepetitive);
    EXPECT_EQ(host.Texts().back(), "Capturing finished");
    const auto samples = host.Samples();
    ASSERT_EQ(samples.size(), 11u);
    std::size_t off = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double expected = kCarrier + kDeviation * std::sin(2 * std::numbers::pi * kRate * (samples[i].x + 3e-7));
        off += std::abs(samples[i].y - expected) > 8e3 ? 1 : 0;
    }
    if (GetParam().sampledAtEachDelay)
        EXPECT_EQ(off, 0u);
    else
        EXPECT_GE(off, 5u) << "a fixed pause shorter than the settling samples the delay of before";
    EXPECT_EQ(Session().CurrentPacing(), GetParam().pacing);
}

INSTANTIATE_TEST_SUITE_P(Pacings, SettlingRepetitiveTest,
                         ::testing::Values(Pacing{"OperationComplete", ScpiSession::Pacing::OperationComplete, true},
                                           Pacing{"FixedPause", ScpiSession::Pacing::FixedPause, false}),
                         [](const auto& info) { return std::string(info.param.name); });
