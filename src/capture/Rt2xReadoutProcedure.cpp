#include "capture/Rt2xReadoutProcedure.h"

#include "capture/CaptureIo.h"
#include "counter/CounterModel.h"
#include "instrument/InstrumentInterface.h"

namespace {
constexpr int kPause = 50;
} // namespace

Rt2xReadoutProcedure::~Rt2xReadoutProcedure()
{
    Abort();
    WaitFinished();
}

void Rt2xReadoutProcedure::Measure()
{
    InstrumentInterface* io = CurrentInterface;
    if (io == nullptr)
        return;
    char status[128];
    io->Query("*ESR?", status, nullptr, sizeof status);
    io->Pause(kPause);
    WriteFormatted("*SRE 0");
    io->Pause(kPause);

    OpenDialog();
    const std::string unit = model_->FunctionUnit();
    WriteFormatted("*ESE 1;*SRE 32;:ARM:COUN 1;:TRIG:COUN 1;:FORMAT ASC;:FORMAT:TINF OFF");
    io->EnableServiceRequest();
    io->Pause(kPause);
    while (panel_.IsOpen() && !abortRequested_) {
        WriteFormatted(":INIT;*OPC");
        if (AwaitCompletion()) {
            WriteFormatted("FETC?");
            ShowReply(unit);
        }
    }
    WriteFormatted("*SRE 0");
}
