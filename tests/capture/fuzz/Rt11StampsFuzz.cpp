// libFuzzer target: any bytes as an RT-11 free-running chunk: items of a "#18" value, a
// separator, a "#14" 32-bit time stamp and a separator.

#include "ItemCountCheck.h"

#include "capture/Rt11FreeRunningProcedure.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CheckParseBlock<Rt11FreeRunningProcedure>(data, size, 20, 19);
    return 0;
}
