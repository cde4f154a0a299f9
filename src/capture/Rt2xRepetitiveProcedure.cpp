#include "capture/Rt2xRepetitiveProcedure.h"

#include "capture/CaptureHost.h"
#include "capture/CaptureIo.h"
#include "instrument/ScpiNumber.h"

#include <algorithm>
#include <climits>
#include <string>

namespace {
constexpr int kPause = 50;
} // namespace

Rt2xRepetitiveProcedure::~Rt2xRepetitiveProcedure()
{
    Abort();
    WaitFinished();
}

void Rt2xRepetitiveProcedure::SetupPeriodMeasurement()
{
    scpi_.SendFormatted(":ARM:SOUR IMM");
    scpi_.SendFormatted(":ACQ:APER MIN");
}

void Rt2xRepetitiveProcedure::Measure()
{
    if (!scpi_.IsOpen())
        return;
    scpi_.Settle(kPause);
    scpi_.EnableServiceRequest();
    scpi_.SendFormatted(":TRIG:COUN 1");
    scpi_.Settle(kPause);
    scpi_.SendFormatted(":ARM:COUN 1");
    scpi_.Settle(kPause);
    scpi_.SendFormatted(":FORMAT REAL");
    scpi_.Settle(kPause);
    scpi_.QueryEventStatus();
    scpi_.Settle(kPause);
    scpi_.SendFormatted("*SRE 0");

    Host().ProgressSetRange(0, static_cast<int>(std::min<std::uint32_t>(samples_, INT_MAX)));
    double delay = startTime_;
    std::string last;   // the delay in force
    for (std::uint32_t i = 0; i < samples_ && !abortRequested_; ++i) {
        scpi_.Settle(kPause);
        const ArmDelay sent = DelayToSend(delay);
        if (sent.text != last) {
            scpi_.SendFormatted(":ARM:DEL %s", sent.text.c_str());
            scpi_.Settle(kPause);
            last = sent.text;
        }
        scpi_.SendFormatted("*ESE 1;*SRE 32;:INIT;*OPC");
        if (AwaitCompletion() && !FetchAndStore(sent.value)) {
            abortRequested_ = true;   // the counter answered nothing
            break;
        }
        delay += timeStep_;
        ShowDelay(delay);
        Host().ProgressSetPos(static_cast<int>(std::min<std::uint32_t>(i + 1, INT_MAX)));
        scpi_.QueryEventStatus();
    }
    scpi_.SendFormatted("*SRE 0");
}
