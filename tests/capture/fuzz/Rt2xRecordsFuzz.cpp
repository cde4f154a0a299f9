// libFuzzer target: any bytes as an RT-20/RT-21 free-running reply: a definite-length
// block of packed records, or pairs of a "#18" value, a separator and a "#18" time stamp.

#include "ItemCountCheck.h"
#include "RecordBlockCheck.h"

#include "capture/Rt20FreeRunningProcedure.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace {
constexpr std::size_t kMost = FreeRunningProcedure::kChunkSamples;

std::optional<std::size_t> Parse(const unsigned char* reply, std::size_t length, std::vector<SampleRecord>& records)
{
    return Rt20FreeRunningProcedure::ParseRecords(reply, length, kMost, records);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3 || std::memcmp(data, "#18", 3) != 0) {
        CheckRecordBlock(Parse, data, size);
        return 0;
    }
    std::vector<SampleRecord> records(3);
    const std::optional<std::size_t> count = Parse(data, size, records);
    if (!count || *count != records.size())
        __builtin_trap();
    CheckItemCount(*count, size, 23, 23, kMost);
    return 0;
}
