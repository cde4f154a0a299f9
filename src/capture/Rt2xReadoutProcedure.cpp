#include "capture/Rt2xReadoutProcedure.h"

#include "capture/CaptureIo.h"
#include "counter/CounterModel.h"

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
    if (!scpi_.IsOpen())
        return;
    scpi_.ClearServiceRequests(kPause);

    OpenDialog();
    const std::string unit = model_->FunctionUnit();
    scpi_.SendFormatted("*ESE 1;*SRE 32;:ARM:COUN 1;:TRIG:COUN 1;:FORMAT ASC;:FORMAT:TINF OFF");
    scpi_.EnableServiceRequest();
    scpi_.Settle(kPause);
    while (panel_.IsOpen() && !abortRequested_) {
        scpi_.SendFormatted(":INIT;*OPC");
        if (AwaitCompletion()) {
            scpi_.SendFormatted("FETC?");
            ShowReply(unit);
        }
    }
    scpi_.SendFormatted("*SRE 0");
}
