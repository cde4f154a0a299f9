// libFuzzer target: any bytes as an RT-11 free-running chunk: items of a "#18" value, a
// separator, a "#14" 32-bit time stamp and a separator.

#include "ItemCountCheck.h"

#include "capture/Rt11FreeRunningProcedure.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Rt11FreeRunningProcedure procedure;
    std::vector<SampleRecord> records(3);
    const std::size_t count = procedure.ParseBlock(0, data, size, records);
    if (count != records.size())
        __builtin_trap();
    CheckItemCount(count, size, 20, 19, FreeRunningProcedure::kChunkSamples);
    return 0;
}
