#include "capture/Rt20FreeRunningProcedure.h"

#include "capture/BlockDecoders.h"
#include "capture/CaptureHost.h"
#include "capture/CaptureIo.h"
#include "instrument/InstrumentInterface.h"

#include <array>
#include <cstring>

namespace {
constexpr std::size_t kPairItem = 23;       // "#18" value, separator, "#18" stamp (s)
} // namespace

Rt20FreeRunningProcedure::~Rt20FreeRunningProcedure()
{
    Abort();
    WaitFinished();
}

void Rt20FreeRunningProcedure::ResetStatus()
{
    InstrumentInterface* io = CurrentInterface;
    if (io == nullptr)
        return;
    char reply[128];
    io->Query("*ESR?", reply, nullptr, sizeof reply);
    io->Pause(50);
    io->Write("*SRE 0");
    io->Pause(50);
}

void Rt20FreeRunningProcedure::Measure()
{
    ResetStatus();
    FreeRunningProcedure::Measure();
}

void Rt20FreeRunningProcedure::FetchStatistics()
{
    Host().Msg("Fetching Data");
    std::array<char, 256> reply{};
    int count = 0;
    if (InstrumentInterface* io = CurrentInterface)
        io->Query(":CALC:DATA?", reply.data(), &count, static_cast<int>(reply.size()));
    // "#18" and the 8 bytes of a big-endian double (the terminator follows).
    if (count < 11 || std::memcmp(reply.data(), "#18", 3) != 0) {
        StopOnFetchFault(0, 1);
        return;
    }
    const double value = BigEndianDouble(reinterpret_cast<const unsigned char*>(reply.data()) + 3);
    const SampleRecord record{blockStart_ - captureStart_, value};
    StoreSamples(1, &record);
    fetched_ += blockSize_;
    ShowProgress();
}

std::size_t Rt20FreeRunningProcedure::ParseBlock(std::uint32_t, const unsigned char* reply, std::size_t length,
                                                 std::vector<SampleRecord>& records)
{
    return ParseRecords(reply, length, kChunkSamples, records).value_or(0);
}

std::optional<std::size_t> Rt20FreeRunningProcedure::ParseRecords(const unsigned char* reply, std::size_t length,
                                                                  std::size_t maxPairs,
                                                                  std::vector<SampleRecord>& records)
{
    records.clear();
    if (reply == nullptr)
        return std::nullopt;
    if (length < 3 || std::memcmp(reply, "#18", 3) != 0)
        return DecodeTimestampBlock(reply, length, records);
    // Items of "#18", value, separator, "#18", stamp in seconds, back to back; an item
    // cut short is not decoded.
    std::size_t pos = 0;
    while (records.size() < maxPairs && pos + kPairItem <= length && std::memcmp(reply + pos, "#18", 3) == 0 &&
           std::memcmp(reply + pos + 12, "#18", 3) == 0) {
        const double value = BigEndianDouble(reply + pos + 3);
        const double stamp = BigEndianDouble(reply + pos + 15);
        records.push_back({stamp, value});
        pos += kPairItem;
    }
    return records.size();
}

double Rt20FreeRunningProcedure::WrapPeriod() const
{
    return 9223372.036854776;
}
