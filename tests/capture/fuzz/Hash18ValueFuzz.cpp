// libFuzzer target: any bytes as a "#18" value reply. Anything but "#18" and 8 bytes
// gives NaN; otherwise the value is those 8 bytes, big-endian.

#include "capture/BlockDecoders.h"
#include "capture/CaptureIo.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const double value = DecodeHash18Value(data, size);
    if (size < 11 || std::memcmp(data, "#18", 3) != 0) {
        if (!std::isnan(value))
            __builtin_trap();
        return 0;
    }
    const double expected = BigEndianDouble(data + 3);
    if (std::memcmp(&value, &expected, sizeof value) != 0)
        __builtin_trap();
    return 0;
}
