// libFuzzer target: any bytes as a ":FETC:ARR?" reply of totalize value pairs.

#include "RecordBlockCheck.h"

#include "capture/BlockDecoders.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CheckRecordBlock(DecodeValuePairBlock, data, size);
    return 0;
}
