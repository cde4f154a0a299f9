// A counter that falls silent in the middle of a capture (it still listens, but takes
// no command and sends nothing): the capture ends at the interface's time-out with the
// interface's time-out error, on every interface, and the samples delivered before stay.
// A counter that only measures longer than the time-out is waited for.

#include "CaptureOnLink.h"

#include "counter/CaptureType.h"
#include "capture/RecordingHost.h"

#include <functional>
#include <ostream>
#include <string>
#include <tuple>

namespace {

using testsupport::CaptureOnLink;
using testsupport::Link;

struct Silence {
    const char* name;
    const char* instrument;   // silent after a number of transfers inside the capture
    CaptureType type;
    std::function<void(CounterModel&)> setup;
};

void PrintTo(const Silence& c, std::ostream* out) { *out << c.name; }

const Silence kSilences[] = {
    {"Rt20FreeRunning", "rt20,disconnect=203", CaptureFreeRunning,
     [](CounterModel& m) {
         m.Capture().blockSize = 10;
         m.Capture().blocksNumber = 100000;
     }},
    {"Rt21Repetitive", "rt21,disconnect=204", CaptureRepetitive,
     [](CounterModel& m) {
         m.Settings().arming.useArming = 1;   // on the sync pulse of B
         m.Settings().arming.armChannel = counter_channel::B;
         CaptureSettings& c = m.Capture();
         c.repCalculated = 4;   // stop time from the samples
         c.repAutoStop = 0;
         c.repSamples = 100000;
         c.repStartTime = 0.0;
         c.repTimeStep = 1e-6;
     }},
    {"Rt21RawTimestamp", "rt21,disconnect=160", CaptureRawTimestamp,
     [](CounterModel& m) {
         m.Settings().function = 23;
         m.Capture().rawTimestampSamples = 400000;
     }},
    {"Rt21Totalize", "rt21,disconnect=201", CaptureTotalize,
     [](CounterModel& m) {
         m.Settings().function = 28;
         m.Capture().totalizeSamples = 400000;
     }},
};

// What each interface reports when the counter no longer answers: the GPIB boards their
// time-out; the VISA stand-in has lost the connection; the network interfaces their
// time-out with the address.
std::string SilenceText(const Link& link, const VisaAddress& address)
{
    if (link.wire == testsupport::Wire::Socket || link.wire == testsupport::Wire::Adapter ||
        link.wire == testsupport::Wire::AdapterPty)
        return "Timeout: " + address.Text() + " sent no reply within 1000 ms";
    if (link.wire != testsupport::Wire::None)
        return "Timeout: " + address.Text() + ": I/O timeout (VXI-11 error 15)";
    if (link.usb)
        return "VI_ERROR_CONN_LOST: The connection for the given session has been lost.";
    switch (link.board) {
    case testsupport::GpibKind::Ni: return "I/O operation aborted (timeout)";
    case testsupport::GpibKind::Keithley: return "Timeout or no device listening\n";
    case testsupport::GpibKind::Agilent: return "Timeout occurred";
    }
    return "";
}

class SilentCounter : public CaptureOnLink, public ::testing::WithParamInterface<std::tuple<Link, Silence>> {};

} // namespace

TEST_P(SilentCounter, CaptureEndsAtTheTimeOutAndKeepsTheSamplesBefore)
{
    const auto& [link, silence] = GetParam();
    if (link.wire == testsupport::Wire::Socket && silence.type == CaptureRawTimestamp)
        GTEST_SKIP() << "on a raw socket the \"*STB?\" polls of the level readout before the measurement are "
                        "transfers too, as many as its real time allows: no count of 70 falls reliably into the "
                        "fetches (the other silences and NetworkCapture cover the socket)";
    ASSERT_NO_FATAL_FAILURE(Open(link, silence.instrument, 1000, ";accel=100"));   // "1s"
    silence.setup(*CurrentCounter);

    RecordingHost host;
    ASSERT_TRUE(CurrentCounter->StartCapture(silence.type));
    const bool ended = host.WaitFinished(10000);
    if (!ended)
        CurrentCounter->StopCapture();   // do not leave the thread waiting
    CurrentCounter->Procedure(CounterModel::SlotOfType(silence.type))->WaitFinished();
    ASSERT_TRUE(ended) << "the capture waited for a counter that no longer answers";
    EXPECT_TRUE(CurrentInterface->HasFailed());
    EXPECT_EQ(CurrentInterface->ErrorText(), SilenceText(link, address_));
    EXPECT_GT(host.Samples().size(), 0u) << "the samples before the silence stay";
    ASSERT_FALSE(host.Texts().empty());
    EXPECT_EQ(host.Texts().back(), "Capturing was aborted");
}

INSTANTIATE_TEST_SUITE_P(Links, SilentCounter,
                         ::testing::Combine(::testing::ValuesIn(testsupport::kLinks), ::testing::ValuesIn(kSilences)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

// A counter that still measures when the interface's time-out has passed is waited for:
// a block that takes longer than the time-out comes whole, without an error.
class LongAcquisition : public CaptureOnLink, public ::testing::WithParamInterface<Link> {};

TEST_P(LongAcquisition, BlockLongerThanTheTimeOutComesWhole)
{
    ASSERT_NO_FATAL_FAILURE(Open(GetParam(), "rt20,a.freq=1e6,a.fmdev=0", 1000));   // "1s", real time
    CurrentCounter->Settings().measurementTime = 0.1;
    CurrentCounter->Capture().blockSize = 25;   // 2.5 s
    CurrentCounter->Capture().blocksNumber = 1;

    RecordingHost host;
    ASSERT_TRUE(CurrentCounter->StartCapture(CaptureFreeRunning));
    const bool ended = host.WaitFinished(20000);
    if (!ended)
        CurrentCounter->StopCapture();
    CurrentCounter->Procedure(CounterModel::SlotOfType(CaptureFreeRunning))->WaitFinished();
    ASSERT_TRUE(ended);
    EXPECT_FALSE(CurrentInterface->HasFailed()) << CurrentInterface->ErrorText();
    EXPECT_EQ(host.Samples().size(), 25u);
    ASSERT_FALSE(host.Texts().empty());
    EXPECT_EQ(host.Texts().back(), "Capturing finished");
}

INSTANTIATE_TEST_SUITE_P(Links, LongAcquisition, ::testing::ValuesIn(testsupport::kLinks),
                         [](const auto& info) { return std::string(info.param.name); });
