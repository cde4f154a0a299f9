#include "capture/FreeRunningProcedure.h"

#include "capture/CaptureHost.h"
#include "capture/CaptureIo.h"
#include "capture/ReplyCursor.h"
#include "counter/SettingsAccessor.h"
#include "counter/CounterModel.h"
#include "platform/Clock.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <optional>

FreeRunningProcedure::~FreeRunningProcedure()
{
    Abort();
    WaitFinished();
}

bool FreeRunningProcedure::PrepareParameters()
{
    SettingsAccessor settings(model_);
    settings.BlockSize(&blockSize_, false);
    settings.BlocksNumber(&blocksNumber_, false);
    settings.BlockDelay(&blockDelay_, false);
    settings.UseStatistics(&statistics_, false);
    // A stored 0 blocks is shown to the user as 1; a block holds 1 to MaxSamples samples.
    blocksNumber_ = std::max<std::uint32_t>(blocksNumber_, 1);
    blockSize_ = std::max<std::uint32_t>(blockSize_, 1);
    const int maxSamples = model_->MaxSamples();
    if (maxSamples > 0)
        blockSize_ = std::min<std::uint32_t>(blockSize_, static_cast<std::uint32_t>(maxSamples));
    if (!std::isfinite(blockDelay_) || blockDelay_ < 0)
        blockDelay_ = 0.0;
    if (statistics_) {
        std::uint32_t size = blockSize_;
        settings.StatisticsSize(&size, true);
    }
    captureStart_ = blockStart_ = blockEnd_ = firstStamp_ = lastX_ = -1.0;
    haveFirstStamp_ = false;
    fetched_ = 0;
    wraps_ = 0;
    return true;
}

void FreeRunningProcedure::MarkBlockStart()
{
    blockStart_ = ClockSeconds();
    if (captureStart_ == -1.0)
        captureStart_ = blockStart_;
    haveFirstStamp_ = false;
    firstStamp_ = -1.0;
    wraps_ = 0;
}

void FreeRunningProcedure::ShowProgress()
{
    Host().ProgressSetPos(static_cast<int>(std::min<std::uint32_t>(fetched_, INT_MAX)));
}

void FreeRunningProcedure::Measure()
{
    MeasureBlocks(true);
}

void FreeRunningProcedure::MeasureBlocks(bool bracket)
{
    PrepareMemory();
    const std::uint64_t total = std::uint64_t(blockSize_) * blocksNumber_;
    Host().ProgressSetRange(0, static_cast<int>(std::min<std::uint64_t>(total, INT_MAX)));
    for (std::uint32_t block = 0; block < blocksNumber_; ++block) {
        if (abortRequested_)
            return;
        if (block > 0)
            WaitBlockDelay(block);
        if (!StartBlock())
            continue;
        if (bracket)
            Host().SetDataUpdated(true);
        if (statistics_)
            FetchStatistics();
        else
            FetchBlock();
        if (bracket)
            Host().SetDataUpdated(false);
    }
}

void FreeRunningProcedure::PrepareMemory() {}

void FreeRunningProcedure::WaitBlockDelay(std::uint32_t block)
{
    const auto elapsed = static_cast<std::int64_t>((ClockSeconds() - captureStart_) * 1000.0);
    const auto target = static_cast<std::int64_t>(block * blockDelay_ * 1000.0);
    if (target <= elapsed)
        return;
    std::int64_t remaining = target - elapsed;
    while (!abortRequested_ && remaining > 0) {
        Host().Msg("Measuring Wait Delay: %0.3f sec", remaining / 1000.0);
        // Sleep at most a second per status text, in steps short enough for abort.
        std::int64_t slice = std::min<std::int64_t>(remaining, 1000);
        remaining -= slice;
        while (slice > 0 && !abortRequested_) {
            const std::int64_t step = std::min<std::int64_t>(slice, 100);
            platform::SleepMs(static_cast<int>(step));
            slice -= step;
        }
    }
}

bool FreeRunningProcedure::StartBlock()
{
    if (abortRequested_)
        return false;
    Host().Msg("Measuring Data");
    scpi_.SendFormatted(":ARM:COUN 1;:TRIG:COUN %d;*ESE 1;*SRE 32;", static_cast<int>(blockSize_));
    scpi_.SendFormatted(":INIT;*OPC");
    scpi_.EnableServiceRequest();
    MarkBlockStart();
    AwaitCompletion();
    blockEnd_ = ClockSeconds();
    scpi_.SendFormatted("*SRE 0");
    return !abortRequested_;
}

void FreeRunningProcedure::FetchBlock()
{
    Host().Msg("Fetching Data");
    std::vector<SampleRecord> records;
    records.reserve(kChunkSamples);
    const std::uint32_t chunks = (blockSize_ + kChunkSamples - 1) / kChunkSamples;
    for (std::uint32_t chunk = 0; chunk < chunks; ++chunk) {
        if (abortRequested_)
            return;
        const std::uint32_t n = std::min(kChunkSamples, blockSize_ - kChunkSamples * chunk);
        // A chunk that failed leaves in records the samples it did hold.
        const std::size_t usable = FetchChunk(chunk, n, records) ? n : std::min<std::size_t>(records.size(), n);
        if (usable > 0) {
            StoreSamples(usable, records.data());
            fetched_ += static_cast<std::uint32_t>(usable);
            ShowProgress();
        }
    }
}

bool FreeRunningProcedure::FetchChunk(std::uint32_t chunk, std::uint32_t count, std::vector<SampleRecord>& records)
{
    scpi_.SendFormatted(":FETC:ARR? %d", static_cast<int>(count));
    std::vector<char> buffer(kChunkBufferSize, '\0');
    int received = 0;
    records.clear();
    std::size_t k = 0;
    if (scpi_.ReadBlock(buffer.data(), kChunkBufferSize, abortRequested_, &received))
        k = ParseBlock(chunk, reinterpret_cast<const unsigned char*>(buffer.data()),
                       static_cast<std::size_t>(received), records);
    if (k == count)
        return true;
    StopOnFetchFault(k, count);
    return false;
}

std::size_t FreeRunningProcedure::ParseBlock(std::uint32_t chunk, const unsigned char* reply, std::size_t length,
                                             std::vector<SampleRecord>& records)
{
    // Items of a "#18" value and a separator; the last one's may be the terminator, which
    // is not part of the reply.
    records.clear();
    if (chunk == 0)
        interpolatedX_ = blockStart_;
    const double step = blockSize_ > 0 ? (blockEnd_ - blockStart_) / blockSize_ : 0.0;
    ReplyCursor cursor(reply, length);
    while (records.size() < kChunkSamples) {
        const std::optional<double> value = cursor.TakeHash18();
        if (!value)
            break;
        cursor.TakeSeparator();
        interpolatedX_ += step;
        records.push_back({interpolatedX_, *value});
    }
    return records.size();
}

void FreeRunningProcedure::FetchStatistics()
{
    Host().Msg("Fetching Data");
    std::array<char, 256> reply{};
    scpi_.QueryInto(":CALC:DATA?", reply.data(), static_cast<int>(reply.size()));
    reply.back() = '\0';
    double value = 0.0;
    if (!ParseReplyValue(reply.data(), value)) {
        StopOnFetchFault(0, 1);
        return;
    }
    const SampleRecord record{blockStart_ - captureStart_, value};
    StoreSamples(1, &record);
    fetched_ += blockSize_;
    ShowProgress();
}

void FreeRunningProcedure::StoreSamples(std::size_t count, const SampleRecord* records)
{
    if (count == 0 || records == nullptr)
        return;
    const double offset = blockStart_ - captureStart_;
    std::size_t i = 0;
    columns_.Clear();
    if (!haveFirstStamp_) {
        haveFirstStamp_ = true;
        wraps_ = 0;
        firstStamp_ = records[0].x;
        lastX_ = offset;
        columns_.Push(offset, records[0].y);
        i = 1;
    }
    for (; i < count; ++i) {
        SampleRecord r = records[i];
        ApplyWraps(r);
        double x = r.x - firstStamp_ + offset;
        if (x < lastX_)
            OnWrap(x);
        lastX_ = x;
        columns_.Push(x, r.y);
    }
    columns_.AddTo(Host(), false);
}

double FreeRunningProcedure::ClockSeconds()
{
    return platform::ClockSeconds();
}

void FreeRunningProcedure::ApplyWraps(SampleRecord& record)
{
    record.x += wraps_ * WrapPeriod();
}

void FreeRunningProcedure::OnWrap(double& x)
{
    ++wraps_;
    x += WrapPeriod();
}

double FreeRunningProcedure::WrapPeriod() const
{
    return 0.0;
}
