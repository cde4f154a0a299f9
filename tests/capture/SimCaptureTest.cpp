// Connection, programming and a free-running capture against the virtual RT-21 through
// the real VISA loader, UsbInterface and InterfaceManager.

#include "SimCaptureFixture.h"

#include "counter/CaptureType.h"

namespace {

class SimCaptureTest : public SimCaptureFixture {};

const std::vector<std::string> kDefaultRt21Settings = {
    "*RST; *PSC 0; *CLS; *ESE 1", ":DISP:ENAB OFF", ":FUNC 'FREQ 1'", ":ACQ:APER 1e-04", ":ACQ:APER?",
    ":TRIG:SOUR IMM", ":ROSC:SOUR AUTO", ":FREQ:RANG:LOW 1.000000e+02; *WAI; :FREQ:RANG:LOW?",
    ":FREQ:REGR AUTO", ":TINT:AUTO OFF", ":CAL:INT:AUTO ON", ":SYST:LANG NATIVE", ":OUTP:TYPE OFF",
    ":SOUR:PULS:PER 1e-07", ":SOUR:PULS:WIDT 5e-08", ":SENS:TIE:FREQ:AUTO ON",
    ":SENS:TIE:FREQ 1.000000e+00", "FORM:SMAX 10000", ":INP:ATT 1", ":INP:SLOP POS", ":INP:IMP 1e6",
    ":INP:COUP AC", ":INP:LEV:AUTO ON", ":INP:FILT OFF", ":INP2:ATT 1", ":INP2:SLOP POS", ":INP2:IMP 1e6",
    ":INP2:COUP DC", ":INP2:LEV:AUTO ON", ":INP2:FILT OFF", ":ARM:SOUR IMM", ":ARM:SLOP POS", ":ARM:DEL 0",
    ":ARM:STOP:SOUR IMM", ":ARM:STOP:SLOP POS", ":ARM:STOP:TIM 1", ":ACQ:HOFF OFF",
    ":CALC:AVER:STAT OFF", ":INT:FORM PACK", ":FORM PACK;:FORMAT:TINF ON",
};

} // namespace

TEST_F(SimCaptureTest, ConnectProgramsCaptureAndDisconnect)
{
    LoadSimulator("usb:rt21,serial=210007,a.freq=1e7;accel=1000");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(ConnectCounter(manager)) << (boxes.Boxes().empty() ? "" : boxes.Boxes()[0].text);
    ASSERT_NE(CurrentCounter, nullptr);
    EXPECT_EQ(CurrentCounter->ModelName(), "RT-21");
    EXPECT_EQ(CurrentCounter->SerialNumber(), 210007);
    EXPECT_EQ(manager.CurrentKind(), InterfaceManager::kUsb);

    std::vector<std::string> log = Log();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "*IDN?");
    EXPECT_EQ(log[1], "*OPT?");
    const auto start = std::find(log.begin(), log.end(), "*RST; *PSC 0; *CLS; *ESE 1");
    ASSERT_NE(start, log.end());
    EXPECT_EQ(std::vector<std::string>(start, log.end()), kDefaultRt21Settings);
    EXPECT_NEAR(CurrentCounter->Settings().measurementTime, 1e-4, 1e-12);   // read back

    // A free-running capture of the default block.
    RecordingHost host;
    ClearLog();
    ASSERT_TRUE(CurrentCounter->StartCapture(CaptureFreeRunning));
    ASSERT_TRUE(host.WaitFinished(60000));
    CurrentCounter->Procedure(CounterModel::SlotFreeRunning)->WaitFinished();
    const auto samples = host.Samples();
    ASSERT_EQ(samples.size(), 128u) << (host.Texts().empty() ? "" : host.Texts().back());
    EXPECT_DOUBLE_EQ(samples[0].x, 0.0);
    for (std::size_t i = 1; i < samples.size(); ++i) {
        EXPECT_GT(samples[i].x, samples[i - 1].x) << i;
        EXPECT_NEAR(samples[i].y, 1e7, 1e4) << i;
    }
    EXPECT_EQ(host.OutsideBlock(), 0);
    EXPECT_EQ(host.Texts().back(), "Capturing finished");
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(Log().back(), "*PSC 0;*CLS;*ESE 1;:ABORT");

    // An abort right after the start still ends with the clean-up command.
    RecordingHost second;
    ASSERT_TRUE(CurrentCounter->StartCapture(CaptureFreeRunning));
    CurrentCounter->StopCapture();
    ASSERT_TRUE(second.WaitFinished(10000));
    CurrentCounter->Procedure(CounterModel::SlotFreeRunning)->WaitFinished();
    EXPECT_EQ(second.Texts().back(), "Capturing was aborted");
    EXPECT_EQ(Log().back(), "*PSC 0;*CLS;*ESE 1;:ABORT");

    DisconnectCounter(manager, false);
    EXPECT_EQ(CurrentCounter, nullptr);
    EXPECT_EQ(Log().back(), "*RST; *PSC 0; *CLS; *ESE 1");
    EXPECT_EQ(manager.CurrentKind(), 0);
}

namespace {

class SentSettingsTest : public SimCaptureFixture {
protected:
    // The messages of one free-running capture of the default block.
    std::vector<std::string> Capture()
    {
        RecordingHost host;
        ClearLog();
        EXPECT_TRUE(CurrentCounter->StartCapture(CaptureFreeRunning));
        EXPECT_TRUE(host.WaitFinished(60000));
        CurrentCounter->Procedure(CounterModel::SlotFreeRunning)->WaitFinished();
        EXPECT_EQ(host.Samples().size(), 128u);
        return Log();
    }
    static bool Has(const std::vector<std::string>& log, const std::string& message)
    {
        return std::find(log.begin(), log.end(), message) != log.end();
    }
};

const char* const kRst = "*RST; *PSC 0; *CLS; *ESE 1";

} // namespace

TEST_F(SentSettingsTest, ACaptureSendsOnlyWhatChangedSinceTheLastCompleteSend)
{
    onlyWhatChanged = true;
    Connect("usb:rt21,a.freq=1e7;accel=1000");
    // The connection sent everything; the signal check of a capture changes the input,
    // acquisition, arming and function settings, which the capture sends again.
    const std::vector<std::string> first = Capture();
    EXPECT_FALSE(Has(first, kRst));
    EXPECT_FALSE(Has(first, ":ROSC:SOUR AUTO"));
    EXPECT_TRUE(Has(first, ":INP:ATT 1"));
    const std::vector<std::string> second = Capture();
    EXPECT_EQ(second, first) << "the same settings again: the same messages";

    CurrentCounter->Settings().misc.referenceOscillator = 0;
    const std::vector<std::string> changed = Capture();
    EXPECT_FALSE(Has(changed, kRst));
    EXPECT_TRUE(Has(changed, ":ROSC:SOUR INT"));
    EXPECT_FALSE(Has(Capture(), ":ROSC:SOUR INT"));

    // Settings from a file, and a new connection, send everything.
    ASSERT_TRUE(SaveCounterSettingsFile(*CurrentCounter));
    ASSERT_TRUE(LoadCounterSettingsFile(*CurrentCounter));
    const std::vector<std::string> loaded = Capture();
    EXPECT_TRUE(Has(loaded, kRst));
    EXPECT_TRUE(Has(loaded, ":ROSC:SOUR INT"));
    DisconnectCounter(manager, false);
    ClearLog();
    ASSERT_TRUE(ConnectCounter(manager));
    EXPECT_TRUE(Has(Log(), kRst));
    EXPECT_TRUE(Has(Log(), ":ROSC:SOUR INT"));
    EXPECT_FALSE(Has(Capture(), ":ROSC:SOUR INT"));
}

TEST_F(SentSettingsTest, ACounterChangedOutsideTheSendIsSentEverything)
{
    onlyWhatChanged = true;
    Connect("usb:rt21,a.freq=1e7;accel=1000");
    Capture();
    // A setting the send does not make (the measurement time-out) and *RST: either may
    // have changed what the send relies on.
    for (const char* outside : {":SYST:TOUT ON", "*RST"}) {
        SCOPED_TRACE(outside);
        Session().Send(outside);
        EXPECT_TRUE(Has(Capture(), kRst));
        EXPECT_FALSE(Has(Capture(), kRst));
    }
}
