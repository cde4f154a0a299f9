#include "capture/TotalizeProcedure.h"

#include "capture/BlockDecoders.h"
#include "capture/CaptureHost.h"
#include "capture/CaptureIo.h"
#include "counter/SettingsAccessor.h"
#include "capture/StreamingFetch.h"

#include <algorithm>
#include <climits>

TotalizeProcedure::~TotalizeProcedure()
{
    Abort();
    WaitFinished();
}

bool TotalizeProcedure::PrepareParameters()
{
    SettingsAccessor(model_).TotalizeSamples(&samples_, false);
    return true;
}

void TotalizeProcedure::Measure()
{
    Host().ProgressSetRange(0, static_cast<int>(std::min<std::uint32_t>(samples_, INT_MAX)));
    if (abortRequested_)
        return;
    Host().Msg("Measuring Data");
    scpi_.SendFormatted(":ARM:COUN %u;:TRIG:COUN 1;:INIT;", samples_);
    if (abortRequested_)
        return;
    std::uint64_t got = 0;
    const auto deliver = [&](const unsigned char* reply, std::size_t length) -> std::optional<std::size_t> {
        const auto k = DecodeValuePairBlock(reply, length, records_);
        if (k && *k > 0) {
            Host().SetDataUpdated(true);
            columns_.Clear();
            for (const SampleRecord& r : records_)
                columns_.Push(r.x, r.y);
            columns_.AddTo(Host(), false);
            Host().SetDataUpdated(false);
            got += *k;
            Host().ProgressSetPos(static_cast<int>(std::min<std::uint64_t>(got, INT_MAX)));
        }
        return k;
    };
    const StreamResult result = StreamFetches(samples_, abortRequested_, buffer_, kBlockBufferSize, deliver);
    if (result.badReply)
        StopOnFetchFault(result.delivered, samples_);
}
