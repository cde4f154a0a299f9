#include "capture/RawTimestampProcedure.h"

#include "capture/CaptureHost.h"
#include "capture/CaptureIo.h"
#include "counter/SettingsAccessor.h"

RawTimestampProcedure::~RawTimestampProcedure()
{
    Abort();
    WaitFinished();
}

bool RawTimestampProcedure::PrepareParameters()
{
    SettingsAccessor(model_).RawTimestampSamples(&samples_, false);
    haveFirst_ = false;
    firstStamp_ = 0.0;
    return true;
}

void RawTimestampProcedure::Measure()
{
    SetupFormat();
    if (StartAcquisition())
        FetchEvents();
}

void RawTimestampProcedure::SetupFormat()
{
    scpi_.SendFormatted(":FORM:TINF ON");
}

void RawTimestampProcedure::DeliverEvents(const std::vector<SampleRecord>& records)
{
    if (records.empty())
        return;
    if (!haveFirst_) {
        haveFirst_ = true;
        firstStamp_ = records.front().x;
    }
    columns_.Clear();
    for (const SampleRecord& r : records)
        columns_.Push(r.x - firstStamp_, r.y);
    columns_.AddTo(Host(), false);
}
