// libFuzzer target: any bytes as a free-running chunk of "#18" values (no time stamps):
// items of "#18", 8 bytes and a separator.

#include "ItemCountCheck.h"

#include "capture/FreeRunningProcedure.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FreeRunningProcedure procedure;
    std::vector<SampleRecord> records(3);
    const std::size_t count = procedure.ParseBlock(0, data, size, records);
    if (count != records.size())
        __builtin_trap();
    CheckItemCount(count, size, 12, 11, FreeRunningProcedure::kChunkSamples);
    return 0;
}
