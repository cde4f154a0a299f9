// libFuzzer target: any bytes as a free-running chunk of "#18" values (no time stamps):
// items of "#18", 8 bytes and a separator.

#include "ItemCountCheck.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CheckParseBlock<FreeRunningProcedure>(data, size, 12, 11);
    return 0;
}
