#include "capture/ReadoutProcedure.h"

#include "capture/CaptureHost.h"
#include "capture/CaptureIo.h"
#include "capture/ReadoutDialogs.h"
#include "counter/CounterModel.h"
#include "instrument/InstrumentInterface.h"

#include <algorithm>

ReadoutProcedure::~ReadoutProcedure()
{
    Abort();
    WaitFinished();
}

void ReadoutProcedure::CallOnUi(WPARAM)
{
    if (ReadoutDialogs* dialogs = InstalledReadoutDialogs())
        dialogs->ShowMeasurementReadout(*this);
    else
        Abort();   // nothing can show the value
}

void ReadoutProcedure::Run()
{
    if (PrepareCapture() && !abortRequested_) {
        Host().Msg("Measurement \"Readout\"");
        Measure();
    }
    WriteFormatted(":ABORT; *PSC 0; *CLS; *ESE 1");
    Host().Msg("Done");
    Host().PostToFrame(UM_CAPTURE_FINISHED, 0, 0);
}

bool ReadoutProcedure::OpenDialog()
{
    panel_.Reset({{kValueControl, "Starting..."}});
    Host().PostToFrame(UM_CALL_ON_UI, 0, AsMessageParameter());
    return panel_.WaitOpen(abortRequested_);
}

void ReadoutProcedure::ShowReply(const std::string& unit)
{
    InstrumentInterface* io = CurrentInterface;
    if (io == nullptr)
        return;
    char reply[128] = {};
    int count = 0;
    io->Read(reply, &count, sizeof reply);
    reply[sizeof reply - 1] = '\0';
    double value = 0.0;
    if (count > 1 && ParseReplyValue(reply, value))
        panel_.SetText(kValueControl, CounterModel::FormatWithUnit(value, unit));
}

void ReadoutProcedure::Measure()
{
    const bool open = OpenDialog();
    const std::string unit = model_->FunctionUnit();
    WriteFormatted("*ESE 1;*SRE 32;:ARM:COUN 1;:TRIG:COUN 1;:FORMAT ASC;:FORMAT:TINF OFF");
    if (InstrumentInterface* io = CurrentInterface)
        io->EnableServiceRequest();
    while (open && !abortRequested_) {
        WriteFormatted(":INIT;*OPC");
        if (AwaitCompletion()) {
            WriteFormatted("FETC?");
            ShowReply(unit);
        }
    }
    WriteFormatted("*SRE 0");
}
