#include "capture/Rt2xRepetitiveProcedure.h"

#include "capture/CaptureHost.h"
#include "capture/CaptureIo.h"
#include "instrument/InstrumentInterface.h"
#include "instrument/ScpiNumber.h"

#include <algorithm>
#include <climits>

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
    WriteFormatted(":ARM:SOUR IMM");
    WriteFormatted(":ACQ:APER MIN");
}

void Rt2xRepetitiveProcedure::Measure()
{
    InstrumentInterface* io = CurrentInterface;
    if (io == nullptr)
        return;
    char status[256];
    io->Pause(kPause);
    io->EnableServiceRequest();
    WriteFormatted(":TRIG:COUN 1");
    io->Pause(kPause);
    WriteFormatted(":ARM:COUN 1");
    io->Pause(kPause);
    WriteFormatted(":FORMAT REAL");
    io->Pause(kPause);
    io->Query("*ESR?", status, nullptr, sizeof status);
    io->Pause(kPause);
    WriteFormatted("*SRE 0");

    Host().ProgressSetRange(0, static_cast<int>(std::min<std::uint32_t>(samples_, INT_MAX)));
    double delay = startTime_;
    for (std::uint32_t i = 0; i < samples_ && !abortRequested_; ++i) {
        io->Pause(kPause);
        const ArmDelay sent = DelayToSend(delay);
        WriteFormatted(":ARM:DEL %s", sent.text.c_str());
        io->Pause(kPause);
        WriteFormatted("*ESE 1;*SRE 32;:INIT;*OPC");
        if (AwaitCompletion() && !FetchAndStore(sent.value)) {
            abortRequested_ = true;   // the counter answered nothing
            break;
        }
        delay += timeStep_;
        ShowDelay(delay);
        Host().ProgressSetPos(static_cast<int>(std::min<std::uint32_t>(i + 1, INT_MAX)));
        io->Query("*ESR?", status, nullptr, sizeof status);
    }
    WriteFormatted("*SRE 0");
}
