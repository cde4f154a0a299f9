#pragma once
// The property every decoder of definite-length blocks of 16-byte records keeps: it
// decodes exactly the blocks ParseDefiniteBlock accepts, one record per whole 16 bytes
// of the payload, and leaves no records behind for any other reply.

#include "capture/CaptureIo.h"
#include "capture/SampleRecord.h"

#include <cstddef>
#include <optional>
#include <vector>

template <class Decode>
void CheckRecordBlock(Decode decode, const unsigned char* data, std::size_t size)
{
    std::vector<SampleRecord> records(3);   // left from an earlier reply
    const std::optional<std::size_t> count = decode(data, size, records);
    const DefiniteBlock block = ParseDefiniteBlock(data, size);
    if (count.has_value() != block.valid)
        __builtin_trap();
    if (!count) {
        if (!records.empty())
            __builtin_trap();
        return;
    }
    if (*count != block.length / 16 || records.size() != *count)
        __builtin_trap();
}
