// libFuzzer target: any bytes as an IEEE 488.2 definite-length block. A valid block's
// payload starts right after its header and ends within the bytes.

#include "capture/CaptureIo.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const DefiniteBlock block = ParseDefiniteBlock(data, size);
    if (!block.valid) {
        if (block.payload != nullptr || block.length != 0)
            __builtin_trap();
        return 0;
    }
    const std::size_t header = 2 + static_cast<std::size_t>(data[1] - '0');
    if (block.payload != data + header || block.length > size - header)
        __builtin_trap();
    return 0;
}
